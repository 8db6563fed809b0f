#pragma once
// How views turn into drawing: the frame style of a view and the size and encoding of a QR
// symbol. Preparation and the design canvas share these, so a template looks the same in both.

#include "platform/report/page.h"
#include "platform/report/preparedreport.h"
#include "platform/report/qrview.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>
#include <limits>

namespace report {

// Height of the human-readable line under a QR symbol, in 1/96 inch.
inline constexpr double kQrTextHeight = 16;

FrameStyle frameStyleOf(const View& view);

QrSymbol::Level qrLevel(QrView::ErrorLevel level);
// The object's mode, or the one the text needs when the object leaves it automatic.
QrSymbol::Mode qrMode(const QrView& qr, const QString& text);
// The symbol of a text as the object encodes it.
QrSymbol encodeQr(const QrView& qr, const QString& text);
// The area a symbol takes with the given module size: the modules with their quiet zone, the text
// line when it is shown, turned with the object.
QSizeF qrExtent(const QrView& qr, const QrSymbol& symbol, double moduleSize);

// A printed module smaller than this does not scan on an office printer.
inline constexpr double kQrMinModule = 0.25 * kUnitsPerMm;
// Printers leave this band along every sheet edge blank; a symbol must stay clear of it.
inline constexpr double kPrintableMargin = 4.2 * kUnitsPerMm;

// Where a QR symbol may print on a sheet of the page: inside the margins and clear of the blank edge,
// in the sheet's coordinates.
QRectF qrRoom(const ReportPage& page);

// Where and how big a QR symbol prints, and what it holds.
struct QrPlacement {
    QrSymbol symbol;
    // The text, or its longest prefix of whole ";key;value" entries (whole characters when the text
    // is not made of entries) that fits the symbol.
    QString encoded;
    double moduleSize = 0;
    QRectF rect;
    int entries = 0;
    int keptEntries = 0;
    bool cut = false;
    // The module is smaller than the object asks, so that the symbol stays inside the room.
    bool shrunk = false;
};

using QrEncoder = std::function<QrSymbol(const QString&)>;

// Places the symbol of `text` with its top left corner at `at` (moved into `room` when it starts
// outside it). The object's module size is kept when the symbol fits the room; otherwise the module
// shrinks, down to kQrMinModule, and only then is the text cut to fewer entries. An empty room means
// no bound (the design canvas). Print and design canvas both place symbols here.
// `softBottom`, when given, is where the symbol should end: its modules shrink towards it, but never
// below kQrMinModule, and the text is never cut for it (only for `room`).
QrPlacement placeQr(const QrView& qr, const QString& text, QPointF at, const QRectF& room, const QrEncoder& encode,
                    double softBottom = std::numeric_limits<double>::infinity());

class ReportObject;

// Where a view of a band (or a page) printed.
struct PlacedView {
    const View* view;
    // How far the view moved down because views above it grew.
    double shift = 0;
    QRectF printed;
};

struct ViewLayout {
    std::vector<PlacedView> views;
    // How much taller than designed the container prints.
    double growth = 0;
};

// Prints a view with its top left corner at `at` and returns the area it took (a null rectangle: the
// view's own box).
using ViewPrinter = std::function<QRectF(const View& view, QPointF at)>;

// Lays the views of a container out from `origin`, top to bottom: a view that prints taller than
// designed pushes down the views that start below its designed bottom (those that shift always, or
// when they overlap it sideways). Preparation and the design canvas's data views both lay out here.
ViewLayout placeViews(const ReportObject& container, QPointF origin, const ViewPrinter& print);

} // namespace report
