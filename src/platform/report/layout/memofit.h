#pragma once
// Whether a memo's text fits the memo: the one rule that preparation, the design canvas and the
// pre-flight check share, so that a memo marked as cut is the memo that prints cut.

#include "platform/report/layout/preparedreport.h"

#include <functional>
#include <memory>

class QTextLayout;

namespace report {

class MemoView;

// The smallest character height (1/96 inch) a memo's font is made before its text is cut: letters of
// that size still come out whole on a 203 dpi thermal head (see fitMemoItem).
inline constexpr int kMinPrintedFontHeight = 11;

// How a text sits in a memo once the memo has grown (stretch) or made its font smaller (shrink to fit).
struct MemoFit {
    int totalLines = 0;
    // Whole lines printed from the first one.
    int printedLines = 0;
    int designedPixelSize = 0;
    int fontPixelSize = 0;
    // The memo's printed height: taller than designed when it stretches.
    double height = 0;
    // A printed line is wider than the memo (no word wrap) and loses its ends at the memo's sides.
    bool clippedSideways = false;
    // Even at its smallest size the text did not fit: it prints cut, ending with an ellipsis.
    bool cut = false;
    // With a line that ran past the sides: its width before the cut.
    double widestLine = 0;

    bool isCut() const { return cut || printedLines < totalLines || clippedSideways; }
    bool isShrunk() const { return fontPixelSize < designedPixelSize; }
};

// The layout of an item's text; preparation passes its shared cache, others PagePainter::layoutText.
using TextLayouter = std::function<std::shared_ptr<const QTextLayout>(const TextItem&)>;

// Fits the item's text into the item's rectangle: a stretching memo grows; a text that still does not
// fit prints smaller, down to the memo's own limit when it is marked to shrink and otherwise down to
// kMinPrintedFontHeight; a text that does not fit even then is cut after the last word that does and
// ends with an ellipsis, in the item's text as in what prints. Records the lines that print.
MemoFit fitMemoItem(const MemoView& memo, TextItem& item, const TextLayouter& layouter);

// Cuts an item's text, at its present size, to the item's rectangle, ending with an ellipsis.
void cutToRect(TextItem& item, const TextLayouter& layouter);

// The fit of `text` (as it prints, values inserted) in the memo at the memo's own size and font.
MemoFit fitMemoText(const MemoView& memo, const QString& text);

// The memo's settings as a text item of its own size at `topLeft`, without text.
TextItem memoTextItem(const MemoView& memo, const QFont& font, QPointF topLeft = {});

} // namespace report
