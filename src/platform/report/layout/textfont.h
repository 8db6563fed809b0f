#pragma once
// The font a memo prints with, the same on the design canvas, on screen and on paper.

#include <QFont>

namespace report {

class MemoView;

// The memo's family (as the system resolves it: Liberation Sans for Arial) followed by installed
// faces that carry Arabic, at the memo's pixel height and style, laid out unhinted.
QFont memoFont(const MemoView& memo);

// Whether a character puts ink on paper (no control, format character, separator or blank), that is
// whether a font must have a glyph for it.
bool isDrawnCharacter(char32_t code);

} // namespace report
