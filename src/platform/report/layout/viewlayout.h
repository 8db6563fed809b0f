#pragma once
// How views turn into drawing: the frame style of a view and the size and encoding of a QR
// symbol. Preparation and the design canvas share these, so a template looks the same in both.

#include "platform/report/model/page.h"
#include "platform/report/layout/preparedreport.h"
#include "platform/report/model/qrview.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <unordered_map>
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

// The longest a roll page grows (PDF viewers and print systems refuse longer pages); a roll that
// would print longer goes on on a second page.
inline constexpr double kMaxRollLength = 5000 * kUnitsPerMm;
// The sheet height that laying out a page works with: the paper's, or the longest roll.
double layoutSheetHeight(const ReportPage& page);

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
    // The module is the smallest that scans (or the object's own, when that is smaller still).
    bool smallest = false;
};

using QrEncoder = std::function<QrSymbol(const QString&)>;

// The part of `room` a symbol whose box starts at `at` may grow into without printing over another
// view of its container: views beside it (those its growth does not push down) bound it on the
// right, views that never move bound it below. Views that lie over the symbol's own box already are
// left to the check. Growth to the right and down, from the box's top left corner, as placeQr grows.
QRectF qrGrowthRoom(const QrView& qr, QPointF at, const QRectF& room);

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

// Where a symbol of a band was placed in one layout of the band.
struct PlacedSymbol {
    const View* view;
    QRectF rect;
    bool smallest;
};
// The bottom (on the page) that each of a band's symbols should keep to.
using SymbolBottoms = std::unordered_map<const View*, double>;
struct BandAttempt {
    ViewLayout layout;
    std::vector<PlacedSymbol> symbols;
};
// Lays the band out once, its symbols keeping to the bottoms given.
using BandLayouter = std::function<BandAttempt(const SymbolBottoms& bottoms)>;

// Lays out a band whose top is at `bandTop` so that it ends by `bodyBottom` where it can: a symbol
// grows beyond its box only while the band still fits; while the band runs past, the symbols that
// can give back shrink their modules towards the smallest that scans. Preparation and the design
// canvas's data views fit bands to the page here.
ViewLayout fitBandToBody(double bandTop, double bandHeight, double bodyBottom, const BandLayouter& layOut);

// Where the body of a page with page footers `footers` high ends: above the footers, and clear of
// the blank edge that printers leave at the bottom of the sheet.
double pageBodyBottom(const ReportPage& page, double footers);

} // namespace report
