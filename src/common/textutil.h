#pragma once

#include <QString>

#include <type_traits>

namespace common {

// True when every character is U+0020; the empty text counts as blank.
bool IsAllSpaces(const QString& text);
// A new GUID as 36 upper-case characters, 8-4-4-4-12, without braces.
QString NewGuidText();

// Mixed-direction text. A name, a value or a cause put into a sentence of the other direction
// would otherwise take part in the sentence's order: a path's leading "/" ends up at its end, a
// quoted ")" turns round. These wrap what is put in so that it keeps its own order.

// `text` as a first-strong isolate (U+2068 ... U+2069): it reads in the direction of its own first
// letter, whatever surrounds it. For names, values, causes.
QString isolated(const QString& text);
// `text` as a left-to-right isolate (U+2066 ... U+2069): paths, key sequences and expressions, which
// read left to right as a whole even when they begin with an Arabic name or a punctuation mark.
QString leftToRight(const QString& text);
// `text` without the isolates and direction marks the two above and the engine put in.
QString withoutDirectionMarks(QString text);

// Whether the texts of the installed translation read right to left: the translation says so for
// the toolkit's key "QT_LAYOUT_DIRECTION" (context "QGuiApplication"), as Qt itself reads it.
bool translationReadsRightToLeft();
// `text` isolated when the translation reads right to left, and as it is otherwise: for what the
// report engine puts into its messages, which morvenda-cli writes out in English as they are.
QString isolatedWhenRightToLeft(const QString& text);
QString isolatedWhenRightToLeft(QChar character);
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
QString isolatedWhenRightToLeft(Number number)
{
    return isolatedWhenRightToLeft(QString::number(number));
}
// Likewise a left-to-right isolate: expressions quoted in a message.
QString leftToRightWhenRightToLeft(const QString& text);

} // namespace common
