#include "platform/report/output/pagepainter.h"

#include "platform/report/output/pdftextlayer.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace report {

namespace {

// A PDF embeds every face a line touches, each with a character map built over the whole of
// Unicode. The isolates wrapped around inserted values are in none of a memo's faces, so the font
// system finds them a face of their own, whose glyphs leave no ink, and which costs every ticket a
// fifth more time. In a PDF, a line that holds a run without ink is drawn as its other glyph runs;
// what is seen is the same. A line with underline, overline or strike-out is drawn whole, as its
// decoration is laid along the whole line. Returns false when the line is to be drawn whole.
bool drawLeavingOutEmptyRuns(QPainter& painter, const QTextLine& line, const QPointF& origin)
{
    const QList<QGlyphRun> runs = line.glyphRuns();
    std::vector<bool> empty(std::size_t(runs.size()), false);
    bool any = false;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QGlyphRun& run = runs[i];
        if (run.underline() || run.overline() || run.strikeOut()) {
            return false;
        }
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        empty[std::size_t(i)] =
            std::none_of(glyphs.begin(), glyphs.end(), [&font](quint32 g) { return !font.boundingRect(g).isEmpty(); });
        any = any || empty[std::size_t(i)];
    }
    if (!any) {
        return false;
    }
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (!empty[std::size_t(i)]) {
            painter.drawGlyphRun(origin, runs[i]);
        }
    }
    return true;
}

} // namespace

void PagePainter::paint(QPainter& painter, const PreparedPage& page, PdfTextLayer* textLayer)
{
    if (textLayer) {
        textLayer->beginPage();
    }
    for (const PreparedItem& item : page.items) {
        std::visit(
            [&painter, textLayer](const auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, TextItem>) {
                    paintText(painter, it, textLayer);
                } else if constexpr (std::is_same_v<T, ImageItem>) {
                    paintImage(painter, it);
                } else if constexpr (std::is_same_v<T, QrItem>) {
                    paintQr(painter, it);
                } else if constexpr (std::is_same_v<T, LineItem>) {
                    painter.setPen(QPen(it.color, it.width, Qt::SolidLine, Qt::FlatCap));
                    painter.drawLine(it.from, it.to);
                } else {
                    paintFrame(painter, it.rect, it.frame);
                }
            },
            item);
    }
}

void PagePainter::paintFrame(QPainter& painter, const QRectF& rect, const FrameStyle& frame)
{
    if (frame.fill.isValid()) {
        painter.fillRect(rect, frame.fill);
    }
    if (frame.lines == 0) {
        return;
    }
    painter.setPen(QPen(frame.color, frame.width, Qt::SolidLine, Qt::SquareCap));
    painter.setBrush(Qt::NoBrush);
    if (frame.lines == 15) {
        painter.drawRect(rect);
        return;
    }
    if (frame.lines & 1) {
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    }
    if (frame.lines & 2) {
        painter.drawLine(rect.topLeft(), rect.topRight());
    }
    if (frame.lines & 4) {
        painter.drawLine(rect.topRight(), rect.bottomRight());
    }
    if (frame.lines & 8) {
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
}

std::shared_ptr<const QTextLayout> PagePainter::layoutText(const TextItem& item)
{
    QString text = item.text;
    // QTextLayout breaks lines only at U+2028.
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextOption option;
    switch (item.hAlign) {
    case MemoView::HAlign::Left:
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case MemoView::HAlign::Center:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case MemoView::HAlign::Right:
        option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case MemoView::HAlign::Justify:
        option.setAlignment(Qt::AlignJustify);
        break;
    }
    switch (item.direction) {
    case MemoView::Direction::Auto:
        option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        break;
    case MemoView::Direction::LeftToRight:
        option.setTextDirection(Qt::LeftToRight);
        break;
    case MemoView::Direction::RightToLeft:
        option.setTextDirection(Qt::RightToLeft);
        break;
    }
    option.setWrapMode(item.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);

    const double width = std::max(1.0, item.rect.width() - 2 * kTextGapX);
    auto layout = std::make_shared<QTextLayout>(text, item.font);
    layout->setTextOption(option);
    if (item.font.bold()) {
        // The ellipsis that ends a cut text is in no Arabic face: in bold it would bring the bold
        // Latin face into the PDF for three dots. It prints in the regular weight instead.
        QList<QTextLayout::FormatRange> regular;
        for (qsizetype at = text.indexOf(QChar(0x2026)); at >= 0; at = text.indexOf(QChar(0x2026), at + 1)) {
            QTextLayout::FormatRange range;
            range.start = int(at);
            range.length = 1;
            range.format.setFontWeight(QFont::Normal);
            regular.append(range);
        }
        if (!regular.isEmpty()) {
            layout->setFormats(regular);
        }
    }
    layout->setCacheEnabled(true);
    double height = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    return layout;
}

double PagePainter::linesHeight(const QTextLayout& layout, int lines)
{
    if (lines <= 0 || layout.lineCount() == 0) {
        return 0;
    }
    const QTextLine last = layout.lineAt(std::min(lines, layout.lineCount()) - 1);
    return last.y() + last.height();
}

int PagePainter::linesThatFit(const QTextLayout& layout, double memoHeight)
{
    // The inner gap gives way before a line does: a memo designed exactly one line high keeps it.
    int lines = 1;
    while (lines < layout.lineCount() && linesHeight(layout, lines + 1) <= memoHeight + 0.01) {
        ++lines;
    }
    return std::min(lines, layout.lineCount());
}

namespace {

// Top of the first drawn line: the gap when there is room for it, the block aligned as the memo asks.
double textTop(const TextItem& item, double height)
{
    const double spare = item.rect.height() - height;
    const double gap = std::clamp(spare / 2, 0.0, PagePainter::kTextGapY);
    switch (item.vAlign) {
    case MemoView::VAlign::Top:
        break;
    case MemoView::VAlign::Center:
        return item.rect.top() + spare / 2;
    case MemoView::VAlign::Bottom:
        return item.rect.bottom() - gap - height;
    }
    return item.rect.top() + gap;
}

} // namespace

std::vector<QRectF> PagePainter::textLineRects(const TextItem& item)
{
    std::vector<QRectF> rects;
    if (item.text.isEmpty()) {
        return rects;
    }
    const auto layout = item.layout ? item.layout : layoutText(item);
    const int count = item.lineCount >= 0 ? std::min(item.lineCount, layout->lineCount())
                                          : linesThatFit(*layout, item.rect.height());
    const double top = textTop(item, linesHeight(*layout, count));
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout->lineAt(i);
        rects.emplace_back(item.rect.left() + kTextGapX + line.x(), top + line.y(), line.width(), line.height());
    }
    return rects;
}

void PagePainter::paintText(QPainter& painter, const TextItem& item, PdfTextLayer* textLayer)
{
    paintFrame(painter, item.rect, item.frame);
    if (item.text.isEmpty()) {
        return;
    }
    const auto layout = item.layout ? item.layout : layoutText(item);
    const int count = item.lineCount >= 0 ? std::min(item.lineCount, layout->lineCount())
                                          : linesThatFit(*layout, item.rect.height());
    const QPointF origin(item.rect.left() + kTextGapX, textTop(item, linesHeight(*layout, count)));
    double widest = 0;
    for (int i = 0; i < count; ++i) {
        widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
    }
    painter.setPen(item.color);
    // A line wider than its memo (no word wrap) is cut at the memo's sides, as on the design canvas;
    // lines are never cut at the top or bottom because only whole lines are drawn.
    const bool clip = widest > item.rect.width() - 2 * kTextGapX + 0.5;
    if (clip) {
        painter.save();
        painter.setClipRect(QRectF(item.rect.left(), origin.y(), item.rect.width(), linesHeight(*layout, count)),
                            Qt::IntersectClip);
    }
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout->lineAt(i);
        if (!textLayer || !drawLeavingOutEmptyRuns(painter, line, origin)) {
            line.draw(&painter, origin);
        }
        if (textLayer) {
            textLayer->addLine(layout, i, origin);
        }
    }
    if (clip) {
        painter.restore();
    }
}

void PagePainter::paintImage(QPainter& painter, const ImageItem& item)
{
    if (item.frame.fill.isValid()) {
        painter.fillRect(item.rect, item.frame.fill);
    }
    if (!item.image.isNull()) {
        QRectF target = item.rect;
        const QSizeF imageSize = item.image.size();
        if (!item.stretch) {
            target.setSize(imageSize);
            if (item.center) {
                target.moveCenter(item.rect.center());
            }
        } else if (item.keepAspect) {
            QSizeF fitted = imageSize.scaled(item.rect.size(), Qt::KeepAspectRatio);
            target = QRectF(
                QPointF(item.rect.center().x() - fitted.width() / 2, item.rect.center().y() - fitted.height() / 2),
                fitted);
        }
        painter.save();
        painter.setClipRect(item.rect, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, item.highQuality);
        painter.drawImage(target, item.image);
        painter.restore();
    }
    FrameStyle frame = item.frame;
    frame.fill = QColor();
    paintFrame(painter, item.rect, frame);
}

void PagePainter::paintQr(QPainter& painter, const QrItem& item)
{
    if (!item.symbol.isValid()) {
        // A text that no symbol can hold prints as an empty frame, so the ticket shows where it was.
        FrameStyle frame = item.frame;
        if (frame.lines == 0) {
            frame.lines = 15;
        }
        paintFrame(painter, item.rect, frame);
        return;
    }
    const int modules = item.symbol.size() + 2 * item.quietZone;
    const bool turned = item.rotation == 90 || item.rotation == 270;
    const double textHeight =
        item.showText ? (turned ? item.rect.width() : item.rect.height()) - modules * item.moduleSize : 0;

    painter.save();
    // Draw upright in a local box, then turn the box into place.
    const QSizeF designed(modules * item.moduleSize, modules * item.moduleSize + textHeight);
    painter.translate(item.rect.center());
    painter.rotate(item.rotation);
    painter.translate(-designed.width() / 2, -designed.height() / 2);
    // On a picture a module that straddles pixels blurs into grey, and a reader loses a symbol whose
    // modules are about two pixels wide: there every module covers whole pixels, from a whole pixel.
    double moduleSize = item.moduleSize;
    if (painter.device() && painter.device()->devType() == QInternal::Image) {
        const QTransform toDevice = painter.transform();
        const double pixelsPerUnit = std::hypot(toDevice.m11(), toDevice.m12());
        if (pixelsPerUnit > 0) {
            // Whole pixels no larger than the module, at least one, so the symbol keeps within its
            // room and the page (a resolution too low for two is a warning of the export).
            const double pixels = item.moduleSize * pixelsPerUnit;
            const double snapped = std::max(1.0, std::floor(pixels + 1e-6));
            moduleSize = snapped / pixelsPerUnit;
            const QPointF origin = toDevice.map(QPointF(0, 0));
            painter.translate(toDevice.inverted().map(QPointF(std::round(origin.x()), std::round(origin.y()))));
        }
    }
    const double side = modules * moduleSize;
    const QRectF symbolArea(0, 0, side, side);
    painter.fillRect(symbolArea, Qt::white);
    // Runs of dark modules as rectangles: exact edges in the PDF, and drawRects goes straight to the
    // PDF's rectangle operator, where a path of the same rectangles costs several times as much.
    QVector<QRectF> runs;
    const int size = item.symbol.size();
    for (int y = 0; y < size; ++y) {
        int x = 0;
        while (x < size) {
            if (!item.symbol.isDark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < size && item.symbol.isDark(x, y)) {
                ++x;
            }
            runs.append(QRectF((start + item.quietZone) * moduleSize, (y + item.quietZone) * moduleSize,
                               (x - start) * moduleSize, moduleSize));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(item.color);
    painter.drawRects(runs);
    if (item.showText && textHeight > 0) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(item.color);
        painter.drawText(QRectF(0, side, side, textHeight), Qt::AlignCenter | Qt::TextSingleLine, item.text);
    }
    painter.restore();
    paintFrame(painter, item.rect, FrameStyle{item.frame.lines, item.frame.width, item.frame.color, QColor()});
}

} // namespace report
