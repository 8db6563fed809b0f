/*
 * Text helpers: a blank test, GUID text, and wrappers that put Unicode direction isolates around
 * text. The "WhenRightToLeft" variants wrap only when the installed translation declares a
 * right-to-left layout, and return the text unchanged otherwise. withoutDirectionMarks undoes the
 * wrapping.
 */
#include "common/textutil.h"

#include <QCoreApplication>
#include <QUuid>

namespace common {

namespace {
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopIsolate(0x2069);
// The translator writes "RTL" here for a language that reads right to left (Qt's own convention).
const char* const kLayoutDirectionKey = QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");
} // namespace

bool IsAllSpaces(const QString& text)
{
    for (const QChar c : text) {
        // Only U+0020 counts: a tab or a no-break space makes the text non-blank.
        if (c != QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

QString NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString isolated(const QString& text)
{
    return kFirstStrongIsolate + text + kPopIsolate;
}

QString leftToRight(const QString& text)
{
    return kLeftToRightIsolate + text + kPopIsolate;
}

QString withoutDirectionMarks(QString text)
{
    // Removes the marks U+200E, U+200F and U+061C, the embeddings and overrides U+202A–U+202E and
    // the isolates U+2066–U+2069, so wrapped text comes back as it was.
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    });
    return text;
}

bool translationReadsRightToLeft()
{
    // With no translation for the key, translate returns the key itself, which is not "RTL", so
    // the answer is left to right.
    return QCoreApplication::translate("QGuiApplication", kLayoutDirectionKey) == QLatin1String("RTL");
}

QString isolatedWhenRightToLeft(const QString& text)
{
    return translationReadsRightToLeft() ? isolated(text) : text;
}

QString isolatedWhenRightToLeft(QChar character)
{
    return isolatedWhenRightToLeft(QString(character));
}

QString leftToRightWhenRightToLeft(const QString& text)
{
    return translationReadsRightToLeft() ? leftToRight(text) : text;
}

} // namespace common
