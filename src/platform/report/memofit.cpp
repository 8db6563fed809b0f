/*
 * Measures how a memo's text sits in the memo. fitMemoItem lays the text out through the given
 * layouter, grows the rectangle of a stretching memo or steps the font down for one that shrinks
 * to fit, and then records the lines that print and whether a line runs past the sides.
 * memoTextItem copies the memo's settings into a text item without text. fitMemoText builds such
 * an item with the memo's font and fits the text at the memo's own size, using
 * PagePainter::layoutText.
 */
#include "platform/report/memofit.h"

#include "platform/report/memoview.h"
#include "platform/report/pagepainter.h"
#include "platform/report/textfont.h"

#include <QTextLayout>

#include <algorithm>

namespace report {

MemoFit fitMemoItem(const MemoView& memo, TextItem& item, const TextLayouter& layouter)
{
    MemoFit fit;
    fit.designedPixelSize = item.font.pixelSize();
    auto layout = layouter(item);
    double needed = PagePainter::linesHeight(*layout, layout->lineCount());
    // A hundredth of a unit of slack keeps rounding in the line heights from treating text that
    // exactly fills the memo as overflowing.
    if (needed > item.rect.height() + 0.01) {
        // Stretch takes precedence over shrink to fit when both are set.
        if (memo.stretch()) {
            item.rect.setHeight(needed + 2 * PagePainter::kTextGapY);
        } else if (memo.shrinkToFit()) {
            // The font steps down one pixel at a time. A memo of height -13 with no minimum tries
            // 12 down to 8. If even the minimum does not fit, the font and layout stay at the
            // minimum, and the lines that still overflow are left out.
            for (int size = item.font.pixelSize() - 1; size >= memo.effectiveMinFontHeight(); --size) {
                item.font.setPixelSize(size);
                layout = layouter(item);
                needed = PagePainter::linesHeight(*layout, layout->lineCount());
                if (needed <= item.rect.height() + 0.01) {
                    break;
                }
            }
        }
    }
    item.totalLines = layout->lineCount();
    item.lineCount = PagePainter::linesThatFit(*layout, item.rect.height());
    double widest = 0;
    // Only lines that print count for the sideways clip, and the min keeps the index inside the
    // layout.
    for (int i = 0; i < std::min(item.lineCount, layout->lineCount()); ++i) {
        widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
    }
    item.layout = std::move(layout);
    fit.totalLines = item.totalLines;
    fit.printedLines = std::min(item.lineCount, item.totalLines);
    fit.fontPixelSize = item.font.pixelSize();
    fit.height = item.rect.height();
    // The same tolerance as the painter's decision to clip a line at the memo's sides.
    fit.clippedSideways = widest > item.rect.width() - 2 * PagePainter::kTextGapX + 0.5;
    return fit;
}

TextItem memoTextItem(const MemoView& memo, const QFont& font, QPointF topLeft)
{
    TextItem item;
    item.name = memo.name();
    item.rect = QRectF(topLeft, QSizeF(memo.width(), memo.height()));
    item.font = font;
    item.color = memo.textColor();
    item.hAlign = memo.hAlign();
    item.vAlign = memo.vAlign();
    item.wordWrap = memo.wordWrap();
    item.direction = memo.direction();
    return item;
}

MemoFit fitMemoText(const MemoView& memo, const QString& text)
{
    TextItem item = memoTextItem(memo, memoFont(memo));
    item.text = text;
    // Empty text skips layout. Nothing is cut, the font is the designed one, and the memo keeps
    // its height.
    if (text.isEmpty()) {
        MemoFit fit;
        fit.designedPixelSize = fit.fontPixelSize = item.font.pixelSize();
        fit.height = memo.height();
        return fit;
    }
    return fitMemoItem(memo, item, &PagePainter::layoutText);
}

} // namespace report
