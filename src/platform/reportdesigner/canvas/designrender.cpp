/*
 * Draws report views on the design canvas through the engine's PagePainter and measures the area
 * they cover, choosing by object kind what design-time content to show. paintView and designBounds
 * both get a QR symbol's rectangle from placement, which places it at the origin and encodes it
 * through canvasQrSymbol's cache, so bounds and painting agree. Memos show their own text or their
 * binding, pictures without a decodable embedded image show a framed placeholder, and lines go
 * through a one-item prepared page. The optional text pointer replaces the design text when the
 * canvas shows sample values.
 */
#include "platform/reportdesigner/canvas/designrender.h"

#include "platform/report/model/band.h"
#include "platform/report/model/lineview.h"
#include "platform/report/layout/memofit.h"
#include "platform/report/model/memoview.h"
#include "platform/report/output/pagepainter.h"
#include "platform/report/model/imagedata.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/rectview.h"
#include "platform/report/layout/viewlayout.h"
#include "platform/reportdesigner/designertexts.h"

#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QPainter>

namespace reportdesigner {

using namespace report;

namespace {

// Writes a binding as an expression, e.g. dataset Orders and field Total give [Orders."Total"];
// with no field the result is empty, which later means no text to fit or encode.
QString bindingText(const QString& dataSet, const QString& field)
{
    if (field.isEmpty()) {
        return {};
    }
    return QStringLiteral("[%1.\"%2\"]").arg(dataSet, field);
}

// The object's own text stands for the bound value on the canvas, the way the template author sized
// the object for it; the binding is shown only when there is no such text.
QString qrDesignText(const QrView& qr)
{
    return qr.text().isEmpty() ? bindingText(qr.dataSet(), qr.dataField()) : qr.text();
}

// The symbol as print places it, at the object's corner.
QrPlacement placement(const QrView& qr, const QString& text)
{
    // At the origin the placed rectangle is already in the view's own coordinates; encoding goes
    // through the cache so repeated paints reuse the symbol.
    return placeQr(qr, text, QPointF(0, 0), QRectF(),
                   [&qr](const QString& encoded) { return canvasQrSymbol(qr, encoded); });
}

QRectF qrRect(const QrPlacement& placed)
{
    // A symbol that could not be encoded gives an empty rectangle, which QRectF::united ignores,
    // so designBounds falls back to the view's box.
    return placed.symbol.isValid() ? placed.rect : QRectF();
}

void paintPlaceholder(QPainter& painter, const PictureView& picture)
{
    const QRectF rect(0, 0, picture.width(), picture.height());
    painter.save();
    // Light grey stands in when the picture has no valid fill colour of its own.
    painter.fillRect(rect, picture.fillColor().isValid() ? picture.fillColor() : QColor(245, 245, 245));
    painter.setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
    painter.drawRect(rect);
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomLeft());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    const QString label = picture.dataField().isEmpty() ? texts::picturePlaceholder()
                                                        : bindingText(picture.dataSet(), picture.dataField());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, label);
    painter.restore();
    // The frame is drawn after restore with its fill cleared, so only its borders go over the
    // crosses and label.
    FrameStyle frame = frameStyleOf(picture);
    frame.fill = QColor();
    PagePainter::paintFrame(painter, rect, frame);
}

} // namespace

QrSymbol canvasQrSymbol(const QrView& qr, const QString& text)
{
    // One function-local cache shared by every call; the key joins error level, mode and text, the
    // inputs that decide the encoding.
    static QHash<QString, QrSymbol> cache;
    const QrSymbol::Mode mode = qrMode(qr, text);
    const QString key = QString::number(int(qr.errorLevel())) + QString::number(int(mode)) + text;
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        // When the cache already holds more than 256 symbols it is emptied whole before the new
        // one goes in, which bounds its memory.
        if (cache.size() > 256) {
            cache.clear();
        }
        found = cache.insert(key, encodeQr(qr, text));
    }
    return *found;
}

QString designText(const MemoView& memo)
{
    // A memo with neither text nor field shows nothing.
    if (memo.text().isEmpty()) {
        return bindingText(memo.dataSet(), memo.dataField());
    }
    return memo.text();
}

QRectF designBounds(const View& view, const QString* text)
{
    // Only a QR object can paint outside its box, so only its bounds are widened to the symbol's
    // rectangle.
    if (view.kind() == ObjectKind::Qr) {
        const auto& qr = static_cast<const QrView&>(view);
        return qrRect(placement(qr, text ? *text : qrDesignText(qr))).united(QRectF(0, 0, view.width(), view.height()));
    }
    return QRectF(0, 0, view.width(), view.height());
}

void paintView(QPainter& painter, const View& view, const QString* text)
{
    const QRectF rect(0, 0, view.width(), view.height());
    switch (view.kind()) {
    case ObjectKind::Memo: {
        const auto& memo = static_cast<const MemoView&>(view);
        TextItem item = memoTextItem(memo, memoFont(memo));
        item.frame = frameStyleOf(memo);
        item.text = text ? *text : designText(memo);
        // A value, and a caption (a text without expressions, which prints as it stands), shows at
        // the size it prints and cut as it prints; a stretching memo keeps its designed box here.
        const bool caption = !text && !item.text.contains(QLatin1Char('['));
        // Design text holding an expression, e.g. [Orders."Total"], keeps its designed box uncut;
        // a stretching memo is never fitted here.
        if ((text || caption) && !memo.stretch() && !item.text.isEmpty()) {
            fitMemoItem(memo, item, &PagePainter::layoutText);
        }
        PagePainter::paintText(painter, item);
        break;
    }
    case ObjectKind::Picture: {
        const auto& picture = static_cast<const PictureView&>(view);
        QImage image;
        // A bound picture never shows its embedded image on the canvas, and an image that fails to
        // decode also ends in the placeholder.
        if (picture.dataField().isEmpty() && !picture.imageData().isEmpty()) {
            image = decodeImageData(picture.imageData());
        }
        if (image.isNull()) {
            paintPlaceholder(painter, picture);
            break;
        }
        ImageItem item;
        item.rect = rect;
        item.frame = frameStyleOf(picture);
        item.image = image;
        item.stretch = picture.stretch();
        item.keepAspect = picture.keepAspect();
        item.center = picture.center();
        item.highQuality = picture.highQuality();
        PagePainter::paintImage(painter, item);
        break;
    }
    case ObjectKind::Qr: {
        const auto& qr = static_cast<const QrView&>(view);
        const QString shown = text ? *text : qrDesignText(qr);
        const QrPlacement placed = placement(qr, shown);
        QrItem item;
        item.name = qr.name();
        item.symbol = placed.symbol;
        item.encoded = placed.encoded;
        // Without a valid symbol the item fills the view's box.
        item.rect = placed.symbol.isValid() ? placed.rect : rect;
        item.frame = frameStyleOf(qr);
        item.moduleSize = placed.moduleSize;
        item.quietZone = qr.quietZone();
        item.rotation = qr.rotation();
        item.showText = qr.showText();
        item.text = shown;
        item.color = qr.color();
        // An empty text clears the symbol, so an unbound QR object with no text of its own paints
        // no symbol.
        if (item.text.isEmpty()) {
            item.symbol = QrSymbol();
        }
        PagePainter::paintQr(painter, item);
        break;
    }
    case ObjectKind::Line: {
        const auto& line = static_cast<const LineView&>(view);
        PreparedPage page;
        // Wrapping the line in a one-item page lets PagePainter::paint draw it as print does, from
        // the box's top left to its bottom right corner.
        page.items.emplace_back(
            LineItem{view.name(), QPointF(0, 0), QPointF(view.width(), view.height()), line.lineWidth(), line.color()});
        PagePainter::paint(painter, page);
        break;
    }
    case ObjectKind::Rect:
        PagePainter::paintFrame(painter, rect, frameStyleOf(view));
        break;
    // Other kinds paint nothing at design time.
    default:
        break;
    }
}

QString bandLabel(const Band& band)
{
    QString type;
    switch (band.type()) {
    case Band::Type::ReportTitle:
        type = texts::bandReportTitle();
        break;
    case Band::Type::PageHeader:
        type = texts::bandPageHeader();
        break;
    case Band::Type::MasterData:
        type = texts::bandMasterData();
        break;
    case Band::Type::DetailData:
        type = texts::bandDetailData();
        break;
    case Band::Type::PageFooter:
        type = texts::bandPageFooter();
        break;
    case Band::Type::ReportSummary:
        type = texts::bandReportSummary();
        break;
    }
    QString label = type + QStringLiteral(": ") + band.name();
    // The dataset is named only for data bands that have one, so other bands read "type: name".
    if (band.isDataBand() && !band.dataSet().isEmpty()) {
        label += QStringLiteral(" (") + band.dataSet() + QLatin1Char(')');
    }
    return label;
}

} // namespace reportdesigner
