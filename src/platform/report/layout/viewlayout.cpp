#include "platform/report/layout/viewlayout.h"

#include "platform/report/model/reportobject.h"

#include <algorithm>
#include <limits>

namespace report {

FrameStyle frameStyleOf(const View& view)
{
    FrameStyle frame;
    frame.lines = view.frameLines();
    frame.width = view.frameWidth();
    frame.color = view.frameColor();
    frame.fill = view.fillColor();
    return frame;
}

QrSymbol::Level qrLevel(QrView::ErrorLevel level)
{
    switch (level) {
    case QrView::ErrorLevel::L:
        return QrSymbol::Level::L;
    case QrView::ErrorLevel::M:
        return QrSymbol::Level::M;
    case QrView::ErrorLevel::Q:
        return QrSymbol::Level::Q;
    case QrView::ErrorLevel::H:
        return QrSymbol::Level::H;
    }
    return QrSymbol::Level::M;
}

QrSymbol::Mode qrMode(const QrView& qr, const QString& text)
{
    switch (qr.mode()) {
    case QrView::Mode::Numeric:
        return QrSymbol::Mode::Numeric;
    case QrView::Mode::Alphanumeric:
        return QrSymbol::Mode::Alphanumeric;
    case QrView::Mode::Byte:
        return QrSymbol::Mode::Byte;
    case QrView::Mode::Auto:
        break;
    }
    return QrSymbol::modeForText(text);
}

QrSymbol encodeQr(const QrView& qr, const QString& text)
{
    return QrSymbol::encode(text, qrLevel(qr.errorLevel()), qrMode(qr, text));
}

QSizeF qrExtent(const QrView& qr, const QrSymbol& symbol, double moduleSize)
{
    const double side = (symbol.size() + 2 * qr.quietZone()) * moduleSize;
    const double text = qr.showText() ? kQrTextHeight : 0;
    const bool turned = qr.rotation() == 90 || qr.rotation() == 270;
    return turned ? QSizeF(side + text, side) : QSizeF(side, side + text);
}

double layoutSheetHeight(const ReportPage& page)
{
    return page.isRoll() ? kMaxRollLength : page.sheetHeight();
}

QRectF qrRoom(const ReportPage& page)
{
    const auto margin = [](double mm) { return std::max(mm * kUnitsPerMm, kPrintableMargin); };
    return QRectF(QPointF(margin(page.leftMarginMm()), margin(page.topMarginMm())),
                  QPointF(page.sheetWidth() - margin(page.rightMarginMm()),
                          layoutSheetHeight(page) - margin(page.bottomMarginMm())));
}

namespace {

// Lengths of the prefixes a cut may keep, shortest first, the whole text last. A payload of entries
// (";Key1;Value1;Key2;Value2", or with a lead-in of its own, "KV;Key1;Value1;Key2;Value2") is cut
// only before the ';' that starts a key, so every entry the symbol keeps is whole.
std::vector<qsizetype> cutPoints(const QString& text, int* entries)
{
    std::vector<qsizetype> points;
    if (text.count(QLatin1Char(';')) >= 2) {
        int semicolons = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char(';')) {
                continue;
            }
            if (semicolons > 0 && semicolons % 2 == 0) {
                points.push_back(i);
            }
            ++semicolons;
        }
        points.push_back(text.size());
        *entries = int(points.size());
        return points;
    }
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i - 1).isHighSurrogate()) {
            continue;
        }
        points.push_back(i);
    }
    *entries = 0;
    return points;
}

} // namespace

QRectF qrGrowthRoom(const QrView& qr, QPointF at, const QRectF& room)
{
    const ReportObject* container = qr.parent();
    if (!container) {
        return room;
    }
    constexpr double eps = 1e-6;
    // In the container's coordinates; the symbol may have been pushed down with its neighbours.
    const QRectF own(qr.left(), qr.top(), qr.width(), qr.height());
    double right = std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    for (const auto& child : container->children()) {
        if (child.get() == &qr || !child->isView() || !static_cast<const View&>(*child).isVisible()) {
            continue;
        }
        const auto& view = static_cast<const View&>(*child);
        const QRectF other = QRectF(view.left(), view.top(), view.width(), view.height()).normalized();
        if (other.bottom() <= own.top() + eps || other.right() <= own.left() + eps) {
            continue; // above the symbol, or to its left: out of its way
        }
        const bool pushed = view.shiftMode() != View::ShiftMode::Never && other.top() >= own.bottom() - eps;
        if (pushed) {
            continue; // growth moves it down instead
        }
        if (other.left() >= own.right() - eps) {
            right = std::min(right, other.left());
        } else if (other.top() >= own.bottom() - eps) {
            bottom = std::min(bottom, other.top());
        }
    }
    const QPointF offset = at - own.topLeft();
    // Without a page's bound (the design canvas's expressions) only the neighbours bound it.
    QRectF bounded = room.isEmpty() ? QRectF(QPointF(-1e9, -1e9), QPointF(1e9, 1e9)) : room;
    // The symbol keeps at least its own box: what lies inside that is a design overlap.
    if (right < std::numeric_limits<double>::infinity()) {
        bounded.setRight(std::min(bounded.right(), std::max(right + offset.x(), at.x() + own.width())));
    }
    if (bottom < std::numeric_limits<double>::infinity()) {
        bounded.setBottom(std::min(bounded.bottom(), std::max(bottom + offset.y(), at.y() + own.height())));
    }
    return bounded;
}

QrPlacement placeQr(const QrView& qr, const QString& text, QPointF at, const QRectF& room, const QrEncoder& encode,
                    double softBottom)
{
    QrPlacement placement;
    const bool bounded = !room.isEmpty();
    if (bounded) {
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - 1)));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - 1)));
    }
    const double wanted = qr.moduleSize() * qr.zoom();
    const double textHeight = qr.showText() ? kQrTextHeight : 0;
    const bool turned = qr.rotation() == 90 || qr.rotation() == 270;
    // The largest module with which a symbol of that many modules stays inside the room.
    const auto moduleFor = [&](const QrSymbol& symbol) {
        if (!bounded) {
            return wanted;
        }
        const double across = room.right() - at.x() - (turned ? textHeight : 0);
        const double down = room.bottom() - at.y() - (turned ? 0 : textHeight);
        return std::min(wanted, std::min(across, down) / (symbol.size() + 2 * qr.quietZone()));
    };
    const double floor = std::min(wanted, kQrMinModule);
    const auto fits = [&](const QrSymbol& symbol) {
        return symbol.isValid() && moduleFor(symbol) >= floor - 1e-9;
    };

    placement.encoded = text;
    placement.symbol = encode(text);
    if (!text.isEmpty() && !fits(placement.symbol)) {
        const std::vector<qsizetype> points = cutPoints(text, &placement.entries);
        std::size_t low = 0;
        std::size_t high = points.size() - 1; // the whole text does not fit
        QrSymbol best;
        qsizetype bestLength = 0;
        std::size_t bestIndex = 0;
        // A prefix too long for any symbol fails before a symbol is built, at little cost, while
        // building one is the costly part: step down past those first (a few, for a ticket's
        // entries; a long text of characters is left to the halving below).
        for (int step = 0; step < 24 && high > 0; ++step) {
            const QrSymbol symbol = encode(text.left(points[high - 1]));
            if (!symbol.isValid()) {
                --high;
                continue;
            }
            if (fits(symbol)) {
                best = symbol;
                bestLength = points[high - 1];
                bestIndex = high - 1;
                low = high; // every longer prefix was too long
            } else {
                --high;
            }
            break;
        }
        // Longer texts need larger symbols, so the longest prefix that fits is found by halving.
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            const QrSymbol symbol = encode(text.left(points[middle]));
            if (fits(symbol)) {
                best = symbol;
                bestLength = points[middle];
                bestIndex = middle;
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (!best.isValid()) {
            // Not even the first entry fits the room: print it with the smallest module anyway, a
            // symbol that scans from a ticket that runs off the room beats an empty frame.
            best = encode(text.left(points.front()));
            bestLength = points.front();
            bestIndex = 0;
        }
        placement.symbol = best;
        placement.encoded = text.left(bestLength);
        placement.cut = true;
        placement.keptEntries = placement.entries > 0 ? int(bestIndex) + 1 : 0;
    } else {
        int entries = 0;
        if (!text.isEmpty()) {
            cutPoints(text, &entries);
        }
        placement.entries = placement.keptEntries = entries;
    }
    if (!placement.symbol.isValid()) {
        placement.moduleSize = wanted;
        placement.rect = QRectF(at, QSizeF(qr.width(), qr.height()));
        return placement;
    }
    placement.moduleSize = std::max(floor, moduleFor(placement.symbol));
    if (softBottom < std::numeric_limits<double>::infinity()) {
        const double down = softBottom - at.y() - (turned ? 0 : textHeight);
        const int modules = placement.symbol.size() + 2 * qr.quietZone();
        placement.moduleSize = std::min(placement.moduleSize, std::max(floor, down / modules));
    }
    placement.shrunk = placement.moduleSize < wanted - 1e-9;
    placement.smallest = placement.moduleSize <= floor + 1e-9;
    placement.rect = QRectF(at, qrExtent(qr, placement.symbol, placement.moduleSize));
    return placement;
}

ViewLayout placeViews(const ReportObject& container, QPointF origin, const ViewPrinter& print)
{
    struct Placed {
        const View* view;
        // How far the view moved down, and how far its printed bottom lies below where it was designed.
        double shift;
        double push;
        QRectF printed;
    };
    std::vector<const View*> views;
    for (const auto& child : container.children()) {
        if (child->isView()) {
            views.push_back(static_cast<const View*>(child.get()));
        }
    }
    // A view can only be pushed by views that end above it, so those are placed first.
    std::stable_sort(views.begin(), views.end(), [](const View* a, const View* b) {
        if (a->top() != b->top()) {
            return a->top() < b->top();
        }
        return a->height() < b->height();
    });
    std::vector<Placed> placed;
    placed.reserve(views.size());
    double designedBottom = 0;
    double printedBottom = 0;
    // The lowest printed bottom of the views that moved or grew: the container takes them in whole,
    // also those designed to reach past its bottom, so that nothing that grew prints over what
    // follows it.
    double movedBottom = 0;
    for (const View* view : views) {
        double shift = 0;
        if (view->shiftMode() != View::ShiftMode::Never) {
            const double left = origin.x() + view->left();
            const double right = left + view->width();
            for (const Placed& above : placed) {
                if (above.push <= 1e-6 || view->top() < above.view->top() + above.view->height() - 1e-6) {
                    continue; // nothing grew, or the view starts beside the grown one
                }
                if (view->shiftMode() == View::ShiftMode::WhenOverlapped &&
                    (right <= above.printed.left() + 1e-6 || left >= above.printed.right() - 1e-6)) {
                    continue;
                }
                shift = std::max(shift, above.push);
            }
        }
        const double x = origin.x() + view->left();
        const double y = origin.y() + view->top() + shift;
        QRectF printed = print(*view, QPointF(x, y));
        if (printed.isNull()) {
            printed = QRectF(x, y, view->width(), view->height());
        }
        const double push = std::max(shift, printed.bottom() - (origin.y() + view->top() + view->height()));
        placed.push_back(Placed{view, shift, push, printed});
        designedBottom = std::max(designedBottom, view->top() + view->height());
        printedBottom = std::max(printedBottom, printed.bottom() - origin.y());
        if (push > 1e-6) {
            movedBottom = std::max(movedBottom, printed.bottom() - origin.y());
        }
    }
    ViewLayout layout;
    layout.growth = std::max({0.0, printedBottom - designedBottom, movedBottom - container.height()});
    layout.views.reserve(placed.size());
    for (const Placed& view : placed) {
        layout.views.push_back(PlacedView{view.view, view.shift, view.printed});
    }
    return layout;
}

ViewLayout fitBandToBody(double bandTop, double bandHeight, double bodyBottom, const BandLayouter& layOut)
{
    SymbolBottoms bottoms;
    for (int round = 0;; ++round) {
        BandAttempt attempt = layOut(bottoms);
        const double excess = bandTop + bandHeight + attempt.layout.growth - bodyBottom;
        if (excess <= 1e-6 || round == 4) {
            return std::move(attempt.layout);
        }
        bool shrinking = false;
        for (const PlacedSymbol& symbol : attempt.symbols) {
            if (!symbol.smallest) {
                bottoms[symbol.view] = symbol.rect.bottom() - excess;
                shrinking = true;
            }
        }
        if (!shrinking) {
            return std::move(attempt.layout);
        }
    }
}

double pageBodyBottom(const ReportPage& page, double footers)
{
    const double sheet = layoutSheetHeight(page);
    const double footerTop = sheet - page.bottomMarginMm() * kUnitsPerMm - footers;
    return std::min(footerTop, sheet - kPrintableMargin - footers);
}

} // namespace report
