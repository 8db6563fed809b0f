#pragma once
// Draws a prepared page with a QPainter whose coordinates are 1/96 inch (the caller scales the
// painter to its device). PDF, PNG, printer and an on-screen preview all go through here.

#include "platform/report/layout/preparedreport.h"

class QPainter;

namespace report {

class PdfTextLayer;

class PagePainter {
public:
    // `textLayer`, when given, records what each drawn text line stands for (PDF output).
    static void paint(QPainter& painter, const PreparedPage& page, PdfTextLayer* textLayer = nullptr);

    static void paintText(QPainter& painter, const TextItem& item, PdfTextLayer* textLayer = nullptr);
    static void paintImage(QPainter& painter, const ImageItem& item);
    static void paintQr(QPainter& painter, const QrItem& item);
    static void paintFrame(QPainter& painter, const QRectF& rect, const FrameStyle& frame);

    // Inner spacing between a memo's edge and its text.
    static constexpr double kTextGapX = 2;
    static constexpr double kTextGapY = 1;

    // The memo's text broken into lines at the item's width with its font, alignment and direction.
    static std::shared_ptr<const QTextLayout> layoutText(const TextItem& item);
    // Height of the first `lines` lines of a layout.
    static double linesHeight(const QTextLayout& layout, int lines);
    // How many whole lines, from the first, fit in a memo of that height; at least one, so that a
    // memo lower than a line still shows the beginning of its text.
    static int linesThatFit(const QTextLayout& layout, double memoHeight);
    // Where each drawn line of a text item lies on the page.
    static std::vector<QRectF> textLineRects(const TextItem& item);
};

} // namespace report
