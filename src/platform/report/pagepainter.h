#pragma once
// Draws a prepared page with a QPainter whose coordinates are 1/96 inch (the caller scales the
// painter to its device). PDF, PNG, printer and an on-screen preview all go through here.

#include "platform/report/preparedreport.h"

class QPainter;

namespace report {

class PagePainter {
public:
    static void paint(QPainter& painter, const PreparedPage& page);

    static void paintText(QPainter& painter, const TextItem& item);
    static void paintImage(QPainter& painter, const ImageItem& item);
    static void paintQr(QPainter& painter, const QrItem& item);
    static void paintFrame(QPainter& painter, const QRectF& rect, const FrameStyle& frame);
};

} // namespace report
