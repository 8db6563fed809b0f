// Preparing and writing a one-page ticket (about 90 memos and a QR code) to PDF, against a floor
// program that draws the same texts, fonts and QR image with QPainter into QPdfWriter directly.
// Also a 1,000-ticket batch into one PDF (best of three rounds each). Prints ratios; the target is
// engine / floor <= 1.3. The same ticket as a 1-bit 203 dpi picture for a thermal printer, against
// its PDF: target <= 2. The same ticket on an 80 mm roll (its memos one under the other, the page
// as tall as they are) against the A4 ticket: target roll / A4 <= 1.2.
// `--quick`: one run of one round each, a batch of 5 tickets.

#include "platform/report/output/exporter.h"
#include "platform/report/model/memoryrowsource.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/report.h"
#include "quickmode.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>

using namespace report;

namespace {

// Caption/value rows on the ticket; each row has two sides, so there are 2 * kRows = 40 data
// fields.
const int kRows = 20;

// Columns of the row source: Field0 to Field39 and QR, 41 in all. They must match the keys that
// ticketRow fills, so that every field memo and the QR code find their column.
QStringList fieldNames()
{
    QStringList names;
    for (int i = 0; i < 2 * kRows; ++i) {
        names << QStringLiteral("Field%1").arg(i);
    }
    names << QStringLiteral("QR");
    return names;
}

// One ticket's data. Every third field (0, 3, 6, …) holds Arabic text with the ticket number, and
// the others hold "ABC number-index": ticket 7, field 4 gives "ABC 7-4". The number changes from
// run to run, so no two consecutive tickets draw the same texts.
QVariantMap ticketRow(int number)
{
    QVariantMap row;
    for (int i = 0; i < 2 * kRows; ++i) {
        row.insert(QStringLiteral("Field%1").arg(i), i % 3 == 0 ? QStringLiteral("شركة الأمل %1").arg(number)
                                                                : QStringLiteral("ABC %1-%2").arg(number).arg(i));
    }
    row.insert(QStringLiteral("QR"),
               QStringLiteral("KV;NO;%1;W1;12500;D1;2026-01-02 10:00;PN;ABC 123;CO;شركة الأمل").arg(number));
    return row;
}

// Memos of a ticket as the floor draws them too.
struct Memo {
    QRectF rect;
    QString text;    // the expression for the engine
    QString caption; // the fixed text, or empty for a field
    // Row key whose value the floor draws; empty for captions and for the header and footer memos.
    QString field;
    // Pixel size in the floor's font; the engine's memo receives it negated.
    int height;
    bool bold;
};

// Two headers, two caption/value pairs for each of the 20 rows, and 8 footers: 2 + 80 + 8 = 90
// memos. Rows are 34 units apart, so row 19 starts at 96.9 + 19 * 34 = 742.9.
std::vector<Memo> ticketMemos()
{
    std::vector<Memo> memos;
    memos.push_back({QRectF(50.57, 18.9, 688, 24), QStringLiteral("[vOwnerName]"), QString(), QString(), 21, true});
    memos.push_back({QRectF(50.57, 48.9, 688, 24), QStringLiteral("[vOwnerAddress]"), QString(), QString(), 21, true});
    for (int row = 0; row < kRows; ++row) {
        const double top = 96.9 + row * 34;
        for (int side = 0; side < 2; ++side) {
            // Side 0 is the right-hand column (caption at 633.57, value at 456.57) and side 1 the
            // left-hand one. The field number is row * 2 + side: row 3, side 1 reads Field7.
            const double captionLeft = side == 0 ? 633.57 : 289.57;
            const double valueLeft = side == 0 ? 456.57 : 50.57;
            const QString field = QStringLiteral("Field%1").arg(row * 2 + side);
            memos.push_back({QRectF(captionLeft, top, side == 0 ? 105 : 153, 24), QStringLiteral("رقم السيارة"),
                             QStringLiteral("رقم السيارة"), QString(), 21, true});
            memos.push_back({QRectF(valueLeft, top, side == 0 ? 170 : 233, 22),
                             QStringLiteral("[frxDBDataset1.\"%1\"]").arg(field), QString(), field, 19, false});
        }
    }
    // Eight footers in a line at y = 790, each starting 90 units after the last: the eighth starts
    // at 680.
    for (int i = 0; i < 8; ++i) {
        memos.push_back({QRectF(50 + i * 90, 790, 85, 20), QStringLiteral("Total [Page#]"), QStringLiteral("Total 1"),
                         QString(), 13, false});
    }
    return memos;
}

void buildTicket(Report& report)
{
    ReportPage* page = report.reportPages().front();
    // With no margins the band's coordinates are the page's coordinates, the same ones the floor
    // draws at.
    page->setMarginsMm(0, 0, 0, 0);
    // The category name is used as it stands; the values are quoted literals, which the header
    // memos' expressions show as fixed text.
    report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerName"),
                           QStringLiteral("'Dalvoren Weighbridge'"));
    report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerAddress"),
                           QStringLiteral("'1 Quay Road'"));
    auto band = std::make_unique<Band>(QStringLiteral("TicketFieldBand"), Band::Type::MasterData);
    // A band 1000 units tall holds every memo and the QR code, whose top is at 805.15801.
    band->setGeometry(0, 18.89765, 793.7013, 1000);
    band->setDataSet(QStringLiteral("frxDBDataset1"));
    Band* ticket = page->addChild(std::move(band));
    int n = 0;
    for (const Memo& m : ticketMemos()) {
        auto memo = std::make_unique<MemoView>(QStringLiteral("Memo%1").arg(++n));
        memo->setGeometry(m.rect.left(), m.rect.top(), m.rect.width(), m.rect.height());
        memo->setText(m.text);
        memo->setFontFamily(QStringLiteral("Arial"));
        memo->setFontHeight(-m.height);
        memo->setFontStyle(m.bold ? MemoView::Bold : 0);
        memo->setHAlign(MemoView::HAlign::Center);
        memo->setVAlign(MemoView::VAlign::Center);
        ticket->addChild(std::move(memo));
    }
    auto qr = std::make_unique<QrView>(QStringLiteral("TicketBarcode"));
    qr->setGeometry(49.13389, 805.15801, 84, 84);
    qr->setDataSet(QStringLiteral("frxDBDataset1"));
    qr->setDataField(QStringLiteral("QR"));
    qr->setErrorLevel(QrView::ErrorLevel::L);
    ticket->addChild(std::move(qr));
}

// The same ticket cut from an 80 mm roll: every memo, narrowed to the paper, one under the other.
void makeRoll(Report& report)
{
    ReportPage* page = report.reportPages().front();
    // The roll preset sets the page width; contentWidth then gives the width that every object
    // below is clamped to.
    page->applyRollPreset(QStringLiteral("Roll 80 mm"));
    const double width = page->contentWidth();
    auto* ticket = report.findObject<Band>(QStringLiteral("TicketFieldBand"));
    ticket->setLeft(0);
    ticket->setWidth(width);
    double y = 0;
    // Stacks the children in their order with a gap of 2 units: heights of 24, 24, 24 and 22 put
    // their tops at 0, 26, 52 and 78. A child narrower than the roll keeps its width.
    for (const auto& child : ticket->children()) {
        child->setLeft(0);
        child->setTop(y);
        child->setWidth(std::min(child->width(), width));
        y += child->height() + 2;
    }
    // The band becomes exactly as tall as its stack, the last gap included.
    ticket->setHeight(y);
}

// The floor: the same texts in the same fonts and the same QR, drawn straight onto the PDF.
QByteArray floorTicket(const std::vector<Memo>& memos, const QVariantMap& row, QPdfWriter* shared = nullptr,
                       QPainter* sharedPainter = nullptr)
{
    // With no shared writer, it makes its own 1200 dpi A4 PDF in memory and returns its bytes.
    // With a shared writer and painter, it draws onto the caller's current page and returns an
    // empty array.
    QByteArray data;
    QBuffer buffer(&data);
    std::unique_ptr<QPdfWriter> own;
    QPainter localPainter;
    QPainter* painter = sharedPainter;
    if (!shared) {
        buffer.open(QIODevice::WriteOnly);
        own = std::make_unique<QPdfWriter>(&buffer);
        own->setResolution(1200);
        own->setPageSize(QPageSize(QPageSize::A4));
        own->setPageMargins(QMarginsF(0, 0, 0, 0));
        localPainter.begin(own.get());
        painter = &localPainter;
    }
    // save/restore keeps the 12.5 scale from adding up on a shared painter; without it, every
    // ticket of the batch would be drawn 12.5 times larger than the one before.
    painter->save();
    // 1200 / 96 = 12.5 maps the memo coordinates (the A4 width is 793.7 of them, 96 to the inch)
    // onto the writer's 1200 dpi.
    painter->scale(12.5, 12.5);
    // Resolves Arial to the family actually installed, then lists Noto Sans Arabic after it, so
    // the Arabic captions and values have a font to fall back on.
    const QString latin = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    for (const Memo& m : memos) {
        QFont font;
        font.setFamilies({latin, QStringLiteral("Noto Sans Arabic")});
        font.setPixelSize(m.height);
        font.setBold(m.bold);
        painter->setFont(font);
        // A caption is drawn as it stands and a field draws its row value; a memo with neither,
        // such as either header, draws the fixed owner name.
        const QString text = m.caption.isEmpty() ? (m.field.isEmpty() ? QStringLiteral("Dalvoren Weighbridge")
                                                                      : row.value(m.field).toString())
                                                 : m.caption;
        painter->drawText(m.rect, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    const QrSymbol symbol = QrSymbol::encode(row.value(QStringLiteral("QR")).toString(), QrSymbol::Level::L);
    // Color index 0 is white and 1 is black; fill(0) starts every module white and only dark
    // modules are set to 1.
    QImage image(symbol.size(), symbol.size(), QImage::Format_Mono);
    image.fill(0);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < symbol.size(); ++y) {
        for (int x = 0; x < symbol.size(); ++x) {
            image.setPixel(x, y, symbol.isDark(x, y) ? 1 : 0);
        }
    }
    // Each module becomes a 4-unit square, so a symbol 25 modules wide spans 100 units.
    painter->drawImage(QRectF(49.13389, 824, symbol.size() * 4, symbol.size() * 4), image);
    painter->restore();
    if (!shared) {
        // Ending the painter finishes the PDF into `data`. In shared mode the caller's painter
        // stays open for the next ticket.
        localPainter.end();
    }
    return data;
}

// Like templatebench's helper, except that the run index goes to `work`, so each run can draw a
// different ticket.
template <class F> double medianMs(int runs, F&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    // Offscreen is forced, whatever platform is set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // argv[1] sets the runs (at least 3) and argv[2] the batch size (at least 1); a non-numeric
    // argument gives 0 and so falls back to those minimums.
    const int runs = quick ? 1 : argc > 1 ? std::max(3, atoi(argv[1])) : 31;
    const int batch = quick ? 5 : argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    const int rounds = quick ? 1 : 3;

    const std::vector<Memo> memos = ticketMemos();
    MemoryRowSource data(fieldNames());
    Report report;
    report.setRowSource(QStringLiteral("frxDBDataset1"), &data);
    buildTicket(report);

    // Warm up fonts and caches on both sides before measuring.
    data.appendRow(ticketRow(0));
    // The warm-up results are thrown away; they only load fonts and fill caches before timing
    // starts.
    report.prepare();
    Exporter::pdfData(report.prepared());
    floorTicket(memos, ticketRow(0));

    double engine = 0;
    double floor = 0;
    for (int round = 0; round < rounds; ++round) {
        // Alternate to share any drift of the machine between both.
        engine += medianMs(runs, [&](int i) {
            // One row in the source makes the report prepare exactly one ticket.
            data.clear();
            data.appendRow(ticketRow(i));
            report.prepare();
            const QByteArray pdf = Exporter::pdfData(report.prepared());
            // Under 1000 bytes is taken to mean nothing real was written, and the run aborts
            // rather than time an empty output.
            if (pdf.size() < 1000) {
                std::abort();
            }
        });
        floor += medianMs(runs, [&](int i) {
            if (floorTicket(memos, ticketRow(i)).size() < 1000) {
                std::abort();
            }
        });
    }
    // Both sums are over the same number of rounds, so engine / floor is also the ratio of their
    // averages.
    std::printf("one ticket to PDF: engine %.2f ms, floor %.2f ms, ratio %.2f (target <= 1.3)\n", engine / rounds,
                floor / rounds, engine / floor);

    // The same ticket for a thermal printer: a 1-bit picture at 203 dpi, as PNG, against the PDF.
    double pdfMs = 0;
    double rasterMs = 0;
    for (int round = 0; round < rounds; ++round) {
        pdfMs += medianMs(runs, [&](int i) {
            data.clear();
            data.appendRow(ticketRow(i));
            report.prepare();
            if (Exporter::pdfData(report.prepared()).size() < 1000) {
                std::abort();
            }
        });
        // Both sides prepare the report again, so the ratio compares only the two outputs: a 1-bit
        // PNG at 203 dpi against a PDF.
        rasterMs += medianMs(runs, [&](int i) {
            data.clear();
            data.appendRow(ticketRow(i));
            report.prepare();
            const QImage picture = Exporter::renderMonoPage(report.prepared().pages.front(), 203);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (picture.format() != QImage::Format_Mono || !picture.save(&buffer, "PNG") || png.size() < 1000) {
                std::abort();
            }
        });
    }
    const double rasterRatio = rasterMs / pdfMs;
    std::printf("one ticket as a 203 dpi 1-bit PNG: %.2f ms, as PDF %.2f ms, ratio %.2f (target <= 2)\n",
                rasterMs / rounds, pdfMs / rounds, rasterRatio);

    // The roll ticket against the A4 ticket, taking turns.
    Report roll;
    roll.setRowSource(QStringLiteral("frxDBDataset1"), &data);
    buildTicket(roll);
    makeRoll(roll);
    // Times the given report with one fresh row per run; the roll and the A4 report share the same
    // row source.
    const auto ticketMs = [&](Report& which) {
        return medianMs(runs, [&](int i) {
            data.clear();
            data.appendRow(ticketRow(i));
            which.prepare();
            // A roll page is as tall as its contents, so every roll ticket has to fit on one page.
            if (which.prepared().pages.size() != 1 || Exporter::pdfData(which.prepared()).size() < 1000) {
                std::abort();
            }
        });
    };
    ticketMs(roll); // warm-up
    double a4Ms = 0;
    double rollMs = 0;
    for (int round = 0; round < rounds; ++round) {
        a4Ms += ticketMs(report);
        rollMs += ticketMs(roll);
    }
    const double rollRatio = rollMs / a4Ms;
    // The length is read from the roll's last prepared page and converted from report units to
    // millimetres.
    std::printf("roll ticket (80 mm, %.0f mm long) to PDF: %.2f ms, A4 ticket %.2f ms, ratio %.2f (target <= 1.2)\n",
                roll.prepared().pages.front().height / kUnitsPerMm, rollMs / rounds, a4Ms / rounds, rollRatio);

    // A batch of tickets into one PDF: one row per ticket, the ticket band fills a page.
    data.clear();
    // Every row goes into the source, and one prepare lays out the whole batch, one ticket per
    // page.
    for (int i = 0; i < batch; ++i) {
        data.appendRow(ticketRow(i));
    }
    // Three rounds, taking turns with the floor; each keeps its fastest.
    double prepared = 0;
    double total = 0;
    double floorTotal = 0;
    QByteArray pdf;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        report.prepare();
        const double preparedRound = timer.nsecsElapsed() / 1e9;
        pdf = Exporter::pdfData(report.prepared());
        const double totalRound = timer.nsecsElapsed() / 1e9;
        // Keeps the fastest round's total, and that round's prepare time with it, so the two
        // printed figures always come from the same round.
        if (round == 0 || totalRound < total) {
            total = totalRound;
            prepared = preparedRound;
        }

        QElapsedTimer floorTimer;
        floorTimer.start();
        {
            QByteArray floorPdf;
            QBuffer buffer(&floorPdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            for (int i = 0; i < batch; ++i) {
                // Every ticket after the first starts a new page, which matches the engine's one
                // page per row.
                if (i > 0) {
                    writer.newPage();
                }
                floorTicket(memos, ticketRow(i), &writer, &painter);
            }
        }
        const double floorRound = floorTimer.nsecsElapsed() / 1e9;
        floorTotal = round == 0 ? floorRound : std::min(floorTotal, floorRound);
    }
    // Tickets per second is batch / total: 1000 tickets in 2.5 s give 400.
    std::printf("batch of %d tickets into one PDF (%zu pages, %.1f MB): %.2f s (prepare %.2f s), %.0f tickets/s; "
                "floor %.2f s, ratio %.2f\n",
                batch, report.prepared().pages.size(), pdf.size() / 1e6, total, prepared, batch / total, floorTotal,
                total / floorTotal);
    // Only the raster and roll ratios decide the exit code; the engine-to-floor and batch ratios
    // are printed for information.
    return bench::exitCode(quick, rasterRatio <= 2 && rollRatio <= 1.2);
}
