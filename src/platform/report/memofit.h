#pragma once
// Whether a memo's text fits the memo: the one rule that preparation, the design canvas and the
// pre-flight check share, so that a memo marked as cut is the memo that prints cut.

#include "platform/report/preparedreport.h"

#include <functional>
#include <memory>

class QTextLayout;

namespace report {

class MemoView;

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

    bool isCut() const { return printedLines < totalLines || clippedSideways; }
    bool isShrunk() const { return fontPixelSize < designedPixelSize; }
};

// The layout of an item's text; preparation passes its shared cache, others PagePainter::layoutText.
using TextLayouter = std::function<std::shared_ptr<const QTextLayout>(const TextItem&)>;

// Fits the item's text into the item's rectangle as the memo asks (grows the rectangle of a stretching
// memo, makes the font smaller for a memo that shrinks to fit) and records the lines that print.
MemoFit fitMemoItem(const MemoView& memo, TextItem& item, const TextLayouter& layouter);

// The fit of `text` (as it prints, values inserted) in the memo at the memo's own size and font.
MemoFit fitMemoText(const MemoView& memo, const QString& text);

// The memo's settings as a text item of its own size at `topLeft`, without text.
TextItem memoTextItem(const MemoView& memo, const QFont& font, QPointF topLeft = {});

} // namespace report
