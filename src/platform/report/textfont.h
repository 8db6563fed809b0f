#pragma once
// The font a memo prints with, the same on the design canvas, on screen and on paper.

#include <QFont>

namespace report {

class MemoView;

// The memo's family (as the system resolves it: Liberation Sans for Arial) followed by installed
// faces that carry Arabic, at the memo's pixel height and style, laid out unhinted.
QFont memoFont(const MemoView& memo);

} // namespace report
