// Output as a user sees it: text read back from the PDF, embedded fonts, QR symbols decoded from the
// rendered PNG by an independent reader.

#include "reportfixtures.h"

#include "platform/report/model/reporterror.h"
#include "platform/report/layout/viewlayout.h"
#include "support/printscheduler.h"
#include "support/readers.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// Waits up to 60 seconds. A timeout or a non-zero exit is recorded as a non-fatal failure, and
// whatever stdout holds is still returned.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

using testsupport::pdfText;
using Decoded = testsupport::DecodedQr;
using testsupport::decodeQr;

const QString kCaption = QStringLiteral("رقم السيارة");
// Arabic, digits and Latin in one memo, so the PDF checks can tell whether digit order survives
// the right-to-left layout.
const QString kMixed = QStringLiteral("الوزن الصافي 2014 كغ ABC");

// A ticket-like page: Arabic captions read right to left, a Latin heading, a null field, and the QR
// object bound to the ticket's QR field.
class OutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ticket.setFieldNames({QStringLiteral("TrkPlate"), QStringLiteral("NOTES"), QStringLiteral("QR")});
        firstPage(m_report)->setMarginsMm(0, 0, 0, 0);
        m_report.setRowSource(QStringLiteral("frxDBDataset1"), &m_ticket);
        m_report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerName"));
        Band* band = addBand(m_report, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, 18.89765, 895.74861,
                             QStringLiteral("frxDBDataset1"));
        MemoView* owner =
            addMemo(band, QStringLiteral("mmOwnerName"), QStringLiteral("[vOwnerName]"), 50.57483, 18.89765, 688, 24);
        owner->setFontFamily(QStringLiteral("Arial"));
        owner->setFontHeight(-21);
        owner->setFontStyle(MemoView::Bold);
        owner->setHAlign(MemoView::HAlign::Center);
        MemoView* caption = addMemo(band, QStringLiteral("mmTrkPlate"), kCaption, 633.57483, 96.89765, 105, 24);
        caption->setFontFamily(QStringLiteral("Arial"));
        caption->setFontHeight(-21);
        caption->setHAlign(MemoView::HAlign::Center);
        caption->setDirection(MemoView::Direction::RightToLeft);
        MemoView* plate = addMemo(band, QStringLiteral("frxDBDataset1TrkPlate"),
                                  QStringLiteral("[frxDBDataset1.\"TrkPlate\"]"), 456.57483, 96.89765, 170, 22);
        plate->setFontFamily(QStringLiteral("Arial"));
        plate->setFontHeight(-19);
        MemoView* mixed = addMemo(band, QStringLiteral("mmMixed"), kMixed, 300, 141.89765, 440, 24);
        mixed->setFontHeight(-19);
        mixed->setHAlign(MemoView::HAlign::Right);
        MemoView* notes = addMemo(band, QStringLiteral("frxDBDataset1NOTES"),
                                  QStringLiteral("[frxDBDataset1.\"NOTES\"]"), 50, 141.89765, 200, 22);
        // NOTES is always null (see setTicket); the framed memo shows that an empty field still
        // prints.
        notes->setFrameLines(View::FrameAll);
        // The QR object reads the ticket's QR field. Its text "12345678" is what prints once the
        // data binding is cleared, as the design-time test does.
        auto qr = std::make_unique<QrView>(QStringLiteral("TicketBarcode"));
        qr->setGeometry(49.13389, 300, 84, 84);
        qr->setDataSet(QStringLiteral("frxDBDataset1"));
        qr->setDataField(QStringLiteral("QR"));
        qr->setErrorLevel(QrView::ErrorLevel::L);
        qr->setText(QStringLiteral("12345678"));
        band->addChild(std::move(qr));
    }

    void setTicket(const QString& plate, const QVariant& qrText)
    {
        // Replaces any earlier row, so each case prepares exactly one ticket.
        m_ticket.clear();
        m_ticket.appendRow({{QStringLiteral("TrkPlate"), plate},
                            {QStringLiteral("NOTES"), QVariant()},
                            {QStringLiteral("QR"), qrText}});
    }

    MemoryRowSource m_ticket;
    Report m_report;
};

} // namespace

TEST_F(OutputTest, PdfHasSelectableArabicAndLatinTextInEmbeddedFonts)
{
    setTicket(QStringLiteral("ABC 123"), QStringLiteral("KV;NO;105"));
    m_report.setVariable(QStringLiteral("vOwnerName"), QStringLiteral("'Dalvoren Weighbridge'"));
    const QString path = testsupport::freshFolder(QStringLiteral("pdf")) + QStringLiteral("/ticket.pdf");
    m_report.exportPdf(path);
    EXPECT_TRUE(m_report.warnings().isEmpty()) << m_report.warnings().join(QLatin1Char('\n')).toStdString();

    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Dalvoren Weighbridge"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ABC 123"))) << text.toStdString();
    EXPECT_TRUE(text.contains(kCaption)) << text.toStdString();
    // Digits inside Arabic keep their order.
    EXPECT_TRUE(text.contains(QStringLiteral("2014"))) << text.toStdString();
    // "4102" would mean the digits of 2014 were reversed along with the surrounding Arabic.
    EXPECT_FALSE(text.contains(QStringLiteral("4102"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("الوزن الصافي"))) << text.toStdString();

    const QString fonts = run(QStringLiteral("pdffonts"), {path});
    // Drops pdffonts' two header lines, leaving one line per font.
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_GE(lines.size(), 2) << fonts.toStdString();
    for (const QString& line : lines) {
        // name type encoding emb sub uni object-id: every font is embedded (as a subset).
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        // The column is counted from the end: the type can be several words, and the object ID is
        // two numbers, so emb is always fifth from last.
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << line.toStdString();
    }
    EXPECT_TRUE(fonts.contains(QStringLiteral("Liberation"))) << fonts.toStdString();
}

TEST_F(OutputTest, QrDecodesToTheExactPayloadInTheModeItsTextNeeds)
{
    const struct {
        const char* name;
        QString text;
        QByteArray bytes;
        QrSymbol::Mode mode;
    } cases[] = {
        {"Arabic as UTF-8", QStringLiteral("KV;NO;105;CO;شركة الأمل;PN;ABC 123"),
         QStringLiteral("KV;NO;105;CO;شركة الأمل;PN;ABC 123").toUtf8(), QrSymbol::Mode::Byte},
        {"Latin-1 as ISO-8859-1", QStringLiteral("KV;DV;Müller Françoise;W1;950"),
         QStringLiteral("KV;DV;Müller Françoise;W1;950").toLatin1(), QrSymbol::Mode::Byte},
        {"digits", QStringLiteral("0123456789012345678901234567890123456789"),
         "0123456789012345678901234567890123456789", QrSymbol::Mode::Numeric},
        {"bare lead-in", QStringLiteral("KV"), "KV", QrSymbol::Mode::Alphanumeric},
        // Grown to hold it, the symbol would take the band past the page: its modules shrink instead.
        {"long byte payload", QString(600, QLatin1Char(';')), QByteArray(600, ';'), QrSymbol::Mode::Byte},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTicket(QStringLiteral("ABC"), c.text);
        m_report.prepare();
        QStringList warnings = m_report.warnings();
        // Only the 600-character case may warn, with exactly one shrink warning. That warning is
        // taken off, and the list must then be empty for every case.
        if (c.bytes.size() == 600) {
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_TRUE(warnings.takeFirst().contains(QStringLiteral("made smaller to stay on the page")));
        }
        ASSERT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
        const QrItem* item = nullptr;
        // Keeps the last QrItem on the first page; the ticket has a single QR object.
        for (const PreparedItem& prepared : m_report.prepared().pages[0].items) {
            if (const auto* qr = std::get_if<QrItem>(&prepared)) {
                item = qr;
            }
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->symbol.mode(), c.mode);
        // The symbol keeps its 4-unit modules where the band still fits, and grows from its top left
        // corner.
        const double module = c.bytes.size() == 600 ? item->moduleSize : 4.0;
        EXPECT_GE(module, kQrMinModule);
        EXPECT_LE(module, 4.0);
        // The width is the module count times the module size; the fixed left edge at the object's
        // x shows the symbol grows from its top left corner.
        EXPECT_DOUBLE_EQ(item->rect.width(), item->symbol.size() * module);
        EXPECT_DOUBLE_EQ(item->rect.left(), 49.13389);

        // The first page is drawn at 200 dpi, and the reader must recover the exact bytes and
        // level L.
        const Decoded decoded = decodeQr(Exporter::renderPage(m_report.prepared().pages[0], 200));
        ASSERT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.bytes, c.bytes);
        EXPECT_EQ(decoded.level, QStringLiteral("L"));
    }
    // Digits fit a version 1 symbol only in numeric mode (41 digits at level L; bytes would need 17 or fewer).
    EXPECT_EQ(QrSymbol::encode(QString(41, QLatin1Char('7')), QrSymbol::Level::L).version(), 1);
    // The semicolon is not in QR's alphanumeric set, so "KV;" needs byte mode while "KV" alone
    // stays alphanumeric.
    EXPECT_EQ(QrSymbol::encode(QStringLiteral("KV;"), QrSymbol::Level::L).mode(), QrSymbol::Mode::Byte);
}

TEST_F(OutputTest, TurnedAndZoomedSymbolsWithQuietZoneStillDecode)
{
    auto* qr = m_report.findObject<QrView>(QStringLiteral("TicketBarcode"));
    qr->setQuietZone(4);
    qr->setZoom(1.5);
    qr->setErrorLevel(QrView::ErrorLevel::H);
    qr->setShowText(true);
    // Each turn is prepared and rendered again at 150 dpi, with a quiet zone, zoom, level H and
    // the text under the symbol all on at once.
    for (int rotation : {90, 180, 270}) {
        SCOPED_TRACE(rotation);
        qr->setRotation(rotation);
        setTicket(QStringLiteral("ABC"), QStringLiteral("KV;NO;77;PN;دبي 5"));
        m_report.prepare();
        const Decoded decoded = decodeQr(Exporter::renderPage(m_report.prepared().pages[0], 150));
        ASSERT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.bytes, QStringLiteral("KV;NO;77;PN;دبي 5").toUtf8());
        EXPECT_EQ(decoded.level, QStringLiteral("H"));
    }
}

TEST_F(OutputTest, DesignTimeTextPrintsAsARealSymbol)
{
    setTicket(QStringLiteral("ABC"), QVariant());
    auto* qr = m_report.findObject<QrView>(QStringLiteral("TicketBarcode"));
    // With the data set and field cleared, the null QR field is ignored and the design-time text
    // prints.
    qr->setDataSet(QString());
    qr->setDataField(QString());
    const QString path = testsupport::freshFolder(QStringLiteral("design")) + QStringLiteral("/page-%d.png");
    m_report.exportPng(path, PngOptions{150, 0});
    // %d in the file name stands for the page number, so the first page is page-1.png.
    const QImage image(QString(path).replace(QStringLiteral("%d"), QStringLiteral("1")));
    ASSERT_FALSE(image.isNull());
    // The sheet width in 96-per-inch units is scaled to 150 dpi; for example, 794 units give
    // qRound(1240.6) = 1241 pixels.
    EXPECT_EQ(image.width(), qRound(firstPage(m_report)->sheetWidth() * 150 / 96));
    const Decoded decoded = decodeQr(image);
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.bytes, QByteArray("12345678"));
}

TEST_F(OutputTest, PngOfEveryPageAndThePrinterPath)
{
    MemoryRowSource many({QStringLiteral("TrkPlate"), QStringLiteral("NOTES"), QStringLiteral("QR")});
    for (int i = 0; i < 3; ++i) {
        many.appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("plate %1").arg(i)},
                        {QStringLiteral("QR"), QStringLiteral("KV")}});
    }
    m_report.setRowSource(QStringLiteral("frxDBDataset1"), &many);
    m_report.prepare();
    ASSERT_EQ(m_report.prepared().pages.size(), 3u);

    const QString folder = testsupport::freshFolder(QStringLiteral("pages"));
    // %d gives each of the three pages its own file; -1 asks for every page.
    m_report.exportPng(folder + QStringLiteral("/p%d.png"), PngOptions{72, -1});
    for (int page = 1; page <= 3; ++page) {
        EXPECT_FALSE(QImage(folder + QStringLiteral("/p%1.png").arg(page)).isNull()) << page;
    }
    EXPECT_THROW(m_report.exportPng(folder + QStringLiteral("/all.png"), PngOptions{72, -1}), ReportError);
    EXPECT_THROW(m_report.exportPng(folder + QStringLiteral("/x.png"), PngOptions{72, 3}), ReportError);

    // The printer path draws the same pages (written to a file here: no dialog, no printer needed).
    m_report.print(PrintOptions{QString(), 1, folder + QStringLiteral("/printed.pdf")});
    const QString printed = pdfText(folder + QStringLiteral("/printed.pdf"));
    EXPECT_TRUE(printed.contains(QStringLiteral("plate 2"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(kCaption)) << printed.toStdString();

    // Printing hands the same PDF to a real scheduler (a private one) as one job, and returns once
    // it is printed.
    testsupport::PrintScheduler scheduler;
    QString why;
    if (!QFileInfo(testsupport::PrintScheduler::cupsd()).isExecutable()) {
        GTEST_SKIP() << "cupsd is not installed (package cups-daemon)";
    }
    ASSERT_TRUE(scheduler.start(&why)) << why.toStdString();
    scheduler.addQueue(QStringLiteral("TicketPrinter"));
    const QString job = m_report.print(PrintOptions{QStringLiteral("TicketPrinter"), 2, QString()});
    ASSERT_TRUE(job.startsWith(QStringLiteral("TicketPrinter-"))) << job.toStdString();
    // Skips the 14 characters of "TicketPrinter-", leaving the job number.
    const int number = job.mid(14).toInt();
    // Two copies are the pages of one job, each copy its own preparation; the scheduler makes none.
    EXPECT_EQ(scheduler.jobInfo(number).value(1), QStringLiteral("1"));
    // The two copies appear as "plate 2" twice in the one job's PDF.
    EXPECT_EQ(pdfText(scheduler.jobPdf(number)).count(QStringLiteral("plate 2")), 2);

    // An unknown printer, or no scheduler: a clear error, never silence.
    EXPECT_THROW(m_report.print(PrintOptions{QStringLiteral("Nowhere"), 1, QString()}), ReportError);
    scheduler.stop();
    // Once the scheduler is stopped, printing to the same queue throws instead of returning.
    EXPECT_THROW(m_report.print(PrintOptions{QStringLiteral("TicketPrinter"), 1, QString()}), ReportError);
}

TEST_F(OutputTest, APrintSystemThatDoesNotAnswerIsGivenUpInTime)
{
    m_report.prepare();
    // A socket that takes the connection and never answers, as a hung scheduler does.
    const QString socket = testsupport::freshFolder(QStringLiteral("hung-scheduler")) + QStringLiteral("/cups.sock");
    const int hung = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(hung, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket);
    // address is zero-filled and the path must be strictly shorter than sun_path, so a terminating
    // zero always remains after the memcpy.
    ASSERT_LT(std::size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(hung, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel accepts connections into the backlog, but nothing ever reads from them, so the
    // client waits for a reply that never comes.
    ASSERT_EQ(::listen(hung, 4), 0);
    // The CUPS client takes CUPS_SERVER as the server to contact, and a path there names a local
    // socket.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    PrintOptions options;
    options.printerName = QStringLiteral("Tickets");
    options.timeoutMs = 1000;
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        m_report.print(options);
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("did not answer within 1 second"))) << e.what();
    }
    // With a 1000 ms timeout, the whole call must give up well inside 10 seconds.
    EXPECT_LT(elapsed.elapsed(), 10000);
    ::close(hung);
    qunsetenv("CUPS_SERVER");
}

// A roll 80 mm wide is 226.77 points in the PDFs Qt writes, drawn or as colour pictures (Qt alone
// would round both to 227); the 1-bit picture PDF is whole printer dots wide, within one dot of it.
TEST_F(OutputTest, EveryPdfOfARollKeepsItsExactWidth)
{
    setTicket(QStringLiteral("ABC 123"), QStringLiteral("KV;NO;105"));
    firstPage(m_report)->applyRollPreset(QStringLiteral("Roll 80 mm"));
    m_report.prepare();
    const auto widthOf = [](const QByteArray& pdf) {
        // Reads the width after "/MediaBox [0 0 " (15 characters) up to the next space, or 0 if
        // there is no MediaBox.
        const qsizetype at = pdf.indexOf("/MediaBox [0 0 ");
        return at < 0 ? 0.0 : pdf.mid(at + 15, pdf.indexOf(' ', at + 15) - at - 15).toDouble();
    };
    // 80 mm is 80 / 25.4 * 72, about 226.77 points.
    const double exact = 80 / 25.4 * 72;
    const QString path = testsupport::freshFolder(QStringLiteral("roll")) + QStringLiteral("/roll.pdf");
    m_report.exportPdf(path);
    QFile drawn(path);
    ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
    EXPECT_NEAR(widthOf(drawn.readAll()), exact, 0.01);
    EXPECT_NEAR(widthOf(Exporter::rasterPdfData(m_report.prepared(), 203, false)), exact, 0.01);
    // The 1-bit PDF is whole dots wide, so it may be up to one dot (72 / 203, about 0.35 points)
    // off. For example, 80 mm at 203 dpi is 639.4 dots; 639 dots give about 226.64 points.
    EXPECT_NEAR(widthOf(Exporter::rasterPdfData(m_report.prepared(), 203, true)), exact, 72.0 / 203);
}
