// morvenda-cli render --print against a real CUPS scheduler: a private cupsd with its own
// configuration, spool and socket in a temporary folder (the machine's own print service is never
// asked), whose queues write each job to a file through the file: device.

#include "clirun.h"
#include "labelledtemplate.h"

#include "common/folders.h"
#include "data/firebirddatamodule.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/report.h"
#include "ticket/ticketforms.h"

#include "support/printscheduler.h"
#include "support/programrun.h"
#include "support/readers.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using clitest::CliRun;
using clitest::runCli;
using clitest::labelledTemplate;

using testsupport::cupsTool;
using testsupport::PrintScheduler;
using testsupport::ProgramRun;

QStringList printDemo(const QStringList& extra)
{
    return QStringList{QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                       QStringLiteral("--demo"), QStringLiteral("--print")} +
           extra;
}

QString pdfInfo(const QString& pdf)
{
    return testsupport::runProgram(QStringLiteral("pdfinfo"), {pdf}).output;
}

QImage rasterise(const QString& pdf, int dpi)
{
    const QString prefix = pdf + QStringLiteral("-r%1").arg(dpi);
    testsupport::runProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The payload that the QR symbol of the prepared ticket carries, from the item list.
QString qrPayloadOf(const QString& itemsFile)
{
    QFile file(itemsFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject item = QJsonDocument::fromJson(line).object();
        if (item.value(QStringLiteral("kind")).toString() == QStringLiteral("qr")) {
            return item.value(QStringLiteral("text")).toString();
        }
    }
    return {};
}


const QString kOriginal = QString::fromUtf8("الأصل");
const QString kCopy = QString::fromUtf8("نسخة");
const QString kReprint = QString::fromUtf8("نسخة مكررة");

// The job number of a print that reported "... as job QUEUE-N"; 0 when it reported none.
int jobNumber(const CliRun& run)
{
    return QRegularExpression(QStringLiteral("as job \\S+-(\\d+)")).match(run.output).captured(1).toInt();
}

// A demo database with ticket 1 and the sample roll template (which prints the copy and reprint
// labels); returns the template's path.
QString demoDatabaseWithRoll()
{
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
    const QString roll = common::GetTicketTemplatesFolder() + QStringLiteral("roll-80mm.tkt");
    QFile::remove(roll);
    const CliRun created = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
    EXPECT_EQ(created.exitCode, 0) << created.errors.toStdString();
    return roll;
}

// The first print time of ticket 1, read with a connection of this process that ends before the
// next run of the program (the embedded engine lets one process at a time open the file).
QVariant printDateTime()
{
    auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    return testsupport::scalar(*module, QStringLiteral("select PrintDateTime from tblWeights where TicketNumber = 1"));
}

// The text of one page of a PDF, Arabic folded back to letters.
QString pageText(const QString& pdf, int page)
{
    const QString single = pdf + QStringLiteral("-page%1.pdf").arg(page);
    testsupport::runProgram(QStringLiteral("pdfseparate"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                            QString::number(page), pdf, single});
    return testsupport::pdfText(single);
}

// The picture a ZPL label printer prints: the graphic that the job downloads (~DG) and prints,
// decompressed by the rules of ZPL's ASCII hexadecimal compression (G..Y and g..z repeat the next
// digit 1..19 and 20..400 times, ',' fills the rest of the row with 0, '!' with 1, ':' repeats
// the row before). Dark dots are black.
QImage zplPicture(const QByteArray& zpl)
{
    const qsizetype start = zpl.indexOf("~DG");
    if (start < 0) {
        return {};
    }
    const QList<QByteArray> header = zpl.mid(start, zpl.indexOf('\n', start) - start).split(',');
    if (header.size() < 3) {
        return {};
    }
    const int total = header[1].toInt();
    const int rowBytes = header[2].toInt();
    if (rowBytes <= 0 || total <= 0) {
        return {};
    }
    const int rows = total / rowBytes;
    QImage image(rowBytes * 8, rows, QImage::Format_Grayscale8);
    image.fill(255);
    QByteArray row;
    QByteArray previous(rowBytes * 2, '0');
    int y = 0;
    int repeat = 0;
    const auto finishRow = [&](char fill) {
        row = row.leftJustified(rowBytes * 2, fill, true);
        for (int x = 0; x < rowBytes * 8 && y < rows; ++x) {
            const int nibble = QByteArray(1, row[x / 4]).toInt(nullptr, 16);
            if (nibble & (8 >> (x % 4))) {
                image.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
        previous = row;
        row.clear();
        ++y;
    };
    for (qsizetype i = zpl.indexOf('\n', start) + 1; i < zpl.size() && y < rows; ++i) {
        const char c = zpl[i];
        if (c == '^' || c == '~') {
            break;
        }
        if (c >= 'G' && c <= 'Y') {
            repeat += c - 'F';
        } else if (c >= 'g' && c <= 'z') {
            repeat += (c - 'f') * 20;
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            row += QByteArray(std::max(1, repeat), c);
            repeat = 0;
        } else if (c == ',' || c == '!') {
            finishRow(c == ',' ? '0' : 'F');
        } else if (c == ':') {
            row = previous;
            finishRow('0');
        }
        if (row.size() >= rowBytes * 2) {
            finishRow('0');
        }
    }
    return image;
}

// Every run of dark or light dots across a QR symbol on a picture of whole dots is a whole number of
// modules: the width of one module, measured on the top edge of its upper left finder pattern
// (seven modules of ink). Returns that width, or 0 with `why` when a run breaks the rule.
int wholeDotModule(const QImage& image, const QRectF& symbol, QString* why)
{
    const QRect area = symbol.toAlignedRect().adjusted(-2, -2, 2, 2).intersected(image.rect());
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int top = -1;
    int left = -1;
    for (int y = area.top(); y <= area.bottom() && top < 0; ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (dark(x, y)) {
                top = y;
                left = x;
                break;
            }
        }
    }
    if (top < 0) {
        *why = QStringLiteral("no dark dot in the symbol's box");
        return 0;
    }
    int run7 = 0;
    while (left + run7 < image.width() && dark(left + run7, top)) {
        ++run7;
    }
    if (run7 % 7 != 0) {
        *why = QStringLiteral("the finder pattern is %1 dots wide, not seven whole modules").arg(run7);
        return 0;
    }
    const int module = run7 / 7;
    const int size = qRound(symbol.width() / module) * module;
    for (int y = top; y < top + size && y < image.height(); ++y) {
        int x = left;
        while (x < left + size && x < image.width()) {
            const bool ink = dark(x, y);
            int run = 0;
            while (x + run < left + size && x + run < image.width() && dark(x + run, y) == ink) {
                ++run;
            }
            if (x + run < left + size && run % module != 0) {
                *why = QStringLiteral("a run of %1 dots at %2,%3 with modules of %4").arg(run).arg(x).arg(y).arg(module);
                return 0;
            }
            x += run;
        }
    }
    return module;
}

// The pages a job handed to the scheduler: one 1-bit picture of the page at `dpi` each, or drawn.
bool pagesArePictures(const QString& document, int dpi, QString* listing)
{
    *listing = testsupport::runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), document}).output;
    const QStringList lines = listing->split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    if (lines.isEmpty()) {
        return false;
    }
    for (const QString& line : lines) {
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        if (columns.size() < 14 || columns[7] != QStringLiteral("1") || std::abs(columns[12].toInt() - dpi) > 1) {
            return false;
        }
    }
    return true;
}

class PrintQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QFileInfo(PrintScheduler::cupsd()).isExecutable()) {
            s_skipReason = QStringLiteral("cupsd is not installed (package cups-daemon)");
            return;
        }
        s_scheduler = new PrintScheduler;
        QString why;
        if (!s_scheduler->start(&why)) {
            s_failReason = why;
            return;
        }
        s_tickets = s_scheduler->addQueue(QStringLiteral("Tickets"));
        s_scheduler->addQueue(QStringLiteral("Stopped"));
        cupsTool(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("paper jam"), QStringLiteral("Stopped")});
        s_scheduler->addQueue(QStringLiteral("Refusing"));
        cupsTool(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("out of paper"), QStringLiteral("Refusing")});
    }

    static void TearDownTestSuite()
    {
        if (s_scheduler) {
            s_scheduler->stop();
            delete s_scheduler;
            s_scheduler = nullptr;
        }
    }

    void SetUp() override
    {
        if (!s_skipReason.isEmpty()) {
            GTEST_SKIP() << s_skipReason.toStdString();
        }
        ASSERT_TRUE(s_failReason.isEmpty()) << s_failReason.toStdString();
        qputenv("CUPS_SERVER", QFile::encodeName(s_scheduler->socket()));
    }

    static inline PrintScheduler* s_scheduler = nullptr;
    static inline QString s_tickets;
    static inline QString s_skipReason;
    static inline QString s_failReason;
};

} // namespace

TEST_F(PrintQueueTest, TheTicketArrivesOnceAsAnA4PdfWithItsCaptionsAndQr)
{
    const int before = s_scheduler->completedJobs(QStringLiteral("Tickets"));
    const QString items = testsupport::freshFolder(QStringLiteral("print-named")) + QStringLiteral("/items.jsonl");
    const CliRun run = runCli(printDemo({QStringLiteral("--printer"), QStringLiteral("Tickets"),
                                         QStringLiteral("--items"), items}));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("to the printer \"Tickets\" as job Tickets-")))
        << run.output.toStdString();

    ASSERT_TRUE(s_scheduler->waitForCompleted(QStringLiteral("Tickets"), before + 1)) << s_scheduler->log().toStdString();
    QThread::msleep(500); // a second job, were one sent, would have arrived by now
    EXPECT_EQ(s_scheduler->completedJobs(QStringLiteral("Tickets")), before + 1);
    EXPECT_EQ(s_scheduler->pendingJobs(QStringLiteral("Tickets")), 0);

    // What came out of the printer: one A4 page with the ticket's captions and a QR that decodes.
    const QString info = pdfInfo(s_tickets);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:.*\\(A4\\)")))) << info.toStdString();
    const QString text = testsupport::pdfText(s_tickets);
    for (const char* caption : {"رقم السيارة", "اسم المستخدم", "الرقم الضريبي"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption << "\n" << text.toStdString();
    }
    const testsupport::DecodedQr qr = testsupport::decodeQr(rasterise(s_tickets, 300));
    ASSERT_TRUE(qr.valid);
    EXPECT_EQ(QString::fromUtf8(qr.bytes), qrPayloadOf(items));
    EXPECT_TRUE(qr.bytes.startsWith("KV;NO;")) << qr.bytes.toStdString();
}

TEST_F(PrintQueueTest, ARollTicketAsksThePrinterForPaperOfItsOwnSize)
{
    // The sample roll ticket reads sub-weighings: it prints from a demo database.
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
    const QString roll = common::GetTicketTemplatesFolder() + QStringLiteral("roll-80mm.tkt");
    QFile::remove(roll);
    ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    const int before = s_scheduler->completedJobs(QStringLiteral("Tickets"));
    const CliRun run = runCli({QStringLiteral("render"), QStringLiteral("--template"), roll, QStringLiteral("--ticket"),
                               QStringLiteral("1"), QStringLiteral("--print"), QStringLiteral("--printer"),
                               QStringLiteral("Tickets")});
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(s_scheduler->waitForCompleted(QStringLiteral("Tickets"), before + 1)) << s_scheduler->log().toStdString();

    // What came out: one page 80 mm wide ...
    const testsupport::PdfPages printed = testsupport::pdfPages(s_tickets);
    EXPECT_EQ(printed.pages, 1);
    ASSERT_GT(printed.height, 0);
    EXPECT_NEAR(printed.width, 226.77, 0.01);
    const double heightMm = printed.height * 25.4 / 72;
    // ... and the job asked for paper of that size: the media the scheduler keeps with the job, in
    // the control file it writes once the job is settled.
    QByteArray attributes;
    const auto newestControlFile = [&] {
        for (const QFileInfo& control : QDir(s_scheduler->folder() + QStringLiteral("/spool"))
                                            .entryInfoList({QStringLiteral("c*")}, QDir::Files, QDir::Name | QDir::Reversed)) {
            QFile file(control.filePath());
            if (file.open(QIODevice::ReadOnly)) {
                attributes = file.readAll();
                // Control files are named after the job's number; the job is named after the ticket.
                return attributes.contains(QStringLiteral("Ticket 1 \u2013 roll-80mm").toUtf8());
            }
        }
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (!newestControlFile() && waited.elapsed() < 20000) {
        QThread::msleep(100);
    }
    const auto media = QRegularExpression(QStringLiteral("Custom\\.([\\d.]+)x([\\d.]+)mm"))
                           .match(QString::fromLatin1(attributes));
    ASSERT_TRUE(media.hasMatch()) << attributes.toStdString();
    EXPECT_EQ(media.captured(1), QStringLiteral("80"));
    EXPECT_NEAR(media.captured(2).toDouble(), heightMm, 0.1);
}

TEST_F(PrintQueueTest, WithoutPrinterNameTheDefaultPrinterOrAClearSentence)
{
    // No default printer yet: said so, nothing queued.
    const CliRun none = runCli(printDemo({}));
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(none.errors.contains(QStringLiteral("There is no default printer."))) << none.errors.toStdString();
    EXPECT_EQ(none.errors.count(QLatin1Char('\n')), 1) << none.errors.toStdString();

    const int before = s_scheduler->completedJobs(QStringLiteral("Tickets"));
    ASSERT_EQ(cupsTool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Tickets")}).exitCode, 0);
    const CliRun run = runCli(printDemo({}));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("to the default printer as job Tickets-"))) << run.output.toStdString();
    EXPECT_TRUE(s_scheduler->waitForCompleted(QStringLiteral("Tickets"), before + 1));
    EXPECT_TRUE(testsupport::pdfText(s_tickets).contains(QString::fromUtf8("رقم السيارة")));
}

TEST_F(PrintQueueTest, APrinterThatCannotPrintIsNamedAndGetsNothing)
{
    struct Case {
        const char* name;
        QString printer;
        QString server; // empty: the private scheduler
        QStringList expected;
    };
    const Case cases[] = {
        {"unknown printer", QStringLiteral("Nowhere"), {}, {QStringLiteral("There is no printer named \"Nowhere\".")}},
        {"stopped queue",
         QStringLiteral("Stopped"),
         {},
         {QStringLiteral("The printer \"Stopped\" is stopped"), QStringLiteral("cupsenable Stopped"),
          QStringLiteral("paper jam")}},
        {"queue refusing jobs",
         QStringLiteral("Refusing"),
         {},
         {QStringLiteral("The printer \"Refusing\" refuses new jobs"), QStringLiteral("cupsaccept Refusing"),
          QStringLiteral("out of paper")}},
        {"no scheduler",
         QStringLiteral("Tickets"),
         s_scheduler->folder() + QStringLiteral("/nobody-listens.sock"),
         {QStringLiteral("The print system is not running")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("CUPS_SERVER", QFile::encodeName(c.server.isEmpty() ? s_scheduler->socket() : c.server));
        const CliRun run = runCli(printDemo({QStringLiteral("--printer"), c.printer}));
        qputenv("CUPS_SERVER", QFile::encodeName(s_scheduler->socket()));
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << c.name << ": " << run.errors.toStdString();
        for (const QString& part : c.expected) {
            EXPECT_TRUE(run.errors.contains(part)) << c.name << ": " << run.errors.toStdString();
        }
        // Nothing waits in a queue to come out later as a surprise second ticket.
        for (const char* queue : {"Stopped", "Refusing", "Tickets"}) {
            EXPECT_EQ(s_scheduler->pendingJobs(QString::fromLatin1(queue)), 0) << c.name << ": " << queue;
        }
    }
}

TEST_F(PrintQueueTest, AJobThatFailsOrWaitsIsCancelledReportedAndTheTicketStaysUnprinted)
{
    const QString roll = demoDatabaseWithRoll();
    // A device that reports an error the way a printer's backend does, and exits failed.
    s_scheduler->addBackend(QStringLiteral("failing"), "[ $# -eq 0 ] && exit 0\n"
                                                       "echo 'ERROR: the print head is open' >&2\n"
                                                       "exit 1\n");
    struct Case {
        const char* name;
        QString queue;
        QString device;
        QStringList options; // lpadmin's
        int waitSeconds;
        QStringList expected;
    };
    const Case cases[] = {
        {"device file that cannot be written",
         QStringLiteral("Unwritable"),
         QStringLiteral("file:///nonexistent/folder/ticket.pdf"),
         {},
         30,
         {QStringLiteral("did not print job Unwritable-"), QStringLiteral("taken off the queue")}},
        {"device failing, the queue tries again later",
         QStringLiteral("HeadOpenRetry"),
         QStringLiteral("failing:/printer"),
         {},
         3,
         {QStringLiteral("had not printed job HeadOpenRetry-"), QStringLiteral("the print head is open")}},
        {"device failing, the queue stops",
         QStringLiteral("HeadOpen"),
         QStringLiteral("failing:/printer"),
         {QStringLiteral("-o"), QStringLiteral("printer-error-policy=stop-printer")},
         30,
         {QStringLiteral("did not print job HeadOpen-"), QStringLiteral("the print head is open")}},
        {"device failing, the job is aborted",
         QStringLiteral("HeadOpenAbort"),
         QStringLiteral("failing:/printer"),
         {QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")},
         30,
         {QStringLiteral("did not print job HeadOpenAbort-"), QStringLiteral("the print head is open")}},
        {"printer missing from the network",
         QStringLiteral("Unplugged"),
         QStringLiteral("socket://127.0.0.1:9"),
         {},
         2,
         {QStringLiteral("had not printed job Unplugged-"), QStringLiteral("after 2 s"),
          QStringLiteral("cancelled so that it cannot come out later")}},
        {"queue holding its jobs",
         QStringLiteral("Holding"),
         {},
         {QStringLiteral("-o"), QStringLiteral("job-hold-until-default=indefinite")},
         2,
         {QStringLiteral("had not printed job Holding-"), QStringLiteral("job-hold-until"),
          QStringLiteral("check the printer")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_scheduler->addQueue(c.queue, c.options);
        if (!c.device.isEmpty()) {
            ASSERT_EQ(cupsTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), c.queue, QStringLiteral("-v"), c.device}).exitCode, 0);
        }
        QElapsedTimer elapsed;
        elapsed.start();
        const CliRun run = runCli({QStringLiteral("render"), QStringLiteral("--template"), roll, QStringLiteral("--ticket"),
                                   QStringLiteral("1"), QStringLiteral("--print"), QStringLiteral("--printer"), c.queue,
                                   QStringLiteral("--wait"), QString::number(c.waitSeconds)});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_LT(elapsed.elapsed(), (c.waitSeconds + 20) * 1000);
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
        for (const QString& part : c.expected) {
            EXPECT_TRUE(run.errors.contains(part)) << run.errors.toStdString();
        }
        // Nothing waits to come out later as a ticket without its duplicate mark.
        EXPECT_EQ(s_scheduler->pendingJobs(c.queue), 0) << s_scheduler->log().toStdString();
        EXPECT_TRUE(printDateTime().isNull());
    }

    // The ticket that never came out is still a first print where it does come out.
    const int kept = s_scheduler->keptJobs();
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    const CliRun printed = runCli({QStringLiteral("render"), QStringLiteral("--template"), roll, QStringLiteral("--ticket"),
                                   QStringLiteral("1"), QStringLiteral("--print"), QStringLiteral("--printer"),
                                   QStringLiteral("Tickets")});
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    ASSERT_EQ(s_scheduler->keptJobs(), kept + 1);
    const QString text = testsupport::pdfText(s_scheduler->jobPdf(jobNumber(printed)));
    EXPECT_TRUE(text.contains(kOriginal)) << text.toStdString();
    EXPECT_FALSE(text.contains(kReprint)) << text.toStdString();
    EXPECT_GE(printDateTime().toDateTime(), start);
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
}

TEST_F(PrintQueueTest, AFirstPrintIsRecordedOncePrintedAndAReprintSaysSo)
{
    demoDatabaseWithRoll();
    const QString labelled = labelledTemplate(s_scheduler->folder());
    const QStringList print{QStringLiteral("render"), QStringLiteral("--template"), labelled, QStringLiteral("--ticket"),
                            QStringLiteral("1"), QStringLiteral("--print"), QStringLiteral("--printer")};
    ASSERT_TRUE(printDateTime().isNull());

    // A queue that refuses the job: said so, and the weighing stays unprinted.
    const CliRun refused = runCli(print + QStringList{QStringLiteral("Refusing")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("refuses new jobs"))) << refused.errors.toStdString();
    EXPECT_TRUE(printDateTime().isNull());

    // The first print: one job of two copies, recorded once the printer printed it.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    const CliRun first = runCli(print + QStringList{QStringLiteral("Tickets"), QStringLiteral("--copies"), QStringLiteral("2")});
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    const int job = jobNumber(first);
    ASSERT_GT(job, 0) << first.output.toStdString();
    // The copies are pages of the one job: the print system makes none of its own.
    EXPECT_EQ(s_scheduler->jobInfo(job).value(1), QStringLiteral("1"));
    const QString jobFile = s_scheduler->jobPdf(job);
    const int pages = testsupport::pdfPages(jobFile).pages;
    ASSERT_EQ(pages % 2, 0);
    const QString firstCopy = pageText(jobFile, 1);
    const QString secondCopy = pageText(jobFile, pages / 2 + 1);
    EXPECT_TRUE(firstCopy.contains(kOriginal)) << firstCopy.toStdString();
    EXPECT_TRUE(secondCopy.contains(kCopy) && secondCopy.contains(QStringLiteral("2"))) << secondCopy.toStdString();
    EXPECT_FALSE(firstCopy.contains(kReprint) || secondCopy.contains(kReprint));
    const QDateTime printed = printDateTime().toDateTime();
    ASSERT_TRUE(printed.isValid());
    EXPECT_GE(printed, start);

    // The second print is a reprint naming the first print's time on every copy, none of them the
    // original, and that time stays.
    const CliRun again = runCli(print + QStringList{QStringLiteral("Tickets"), QStringLiteral("--copies"), QStringLiteral("2")});
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    const QString againFile = s_scheduler->jobPdf(jobNumber(again));
    const int againPages = testsupport::pdfPages(againFile).pages;
    ASSERT_EQ(againPages % 2, 0);
    for (const int page : {1, againPages / 2 + 1}) {
        SCOPED_TRACE(page);
        const QString reprint = pageText(againFile, page);
        EXPECT_TRUE(reprint.contains(kReprint)) << reprint.toStdString();
        EXPECT_TRUE(reprint.contains(printed.toString(QStringLiteral("HH:mm")))) << reprint.toStdString();
        EXPECT_FALSE(reprint.contains(kOriginal)) << reprint.toStdString();
    }
    EXPECT_EQ(printDateTime().toDateTime(), printed);
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
}

TEST_F(PrintQueueTest, JobsAreNamedAfterTheTicketAndItsTemplate)
{
    const QString roll = demoDatabaseWithRoll();
    struct Case {
        const char* name;
        QStringList arguments;
        QString jobName;
    };
    const Case cases[] = {
        {"demo ticket", {QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--demo")},
         QStringLiteral("Demo ticket \u2013 single")},
        {"stored ticket, built-in template",
         {QStringLiteral("--builtin"), QStringLiteral("multi"), QStringLiteral("--ticket"), QStringLiteral("1")},
         QStringLiteral("Ticket 1 \u2013 multi")},
        {"stored ticket, template file", {QStringLiteral("--template"), roll, QStringLiteral("--ticket"), QStringLiteral("1")},
         QStringLiteral("Ticket 1 \u2013 roll-80mm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(QStringList{QStringLiteral("render")} + c.arguments +
                                  QStringList{QStringLiteral("--print"), QStringLiteral("--printer"), QStringLiteral("Tickets")});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(s_scheduler->jobInfo(jobNumber(run)).value(0), c.jobName);
    }
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
}

TEST_F(PrintQueueTest, AThermalQueueGetsPagesOfWholeDotsAndALaserQueueDrawnPages)
{
    const QString roll = demoDatabaseWithRoll();
    const QString zebra =
        s_scheduler->addModelQueue(QStringLiteral("Zebra"), QStringLiteral("drv:///sample.drv/zebra.ppd"));
    s_scheduler->addModelQueue(QStringLiteral("LaserPS"), QStringLiteral("drv:///sample.drv/generic.ppd"));
    s_scheduler->addModelQueue(QStringLiteral("LaserPCL"), QStringLiteral("drv:///sample.drv/generpcl.ppd"));
    const QString items = s_scheduler->folder() + QStringLiteral("/thermal.jsonl");
    const QStringList ticket{QStringLiteral("render"), QStringLiteral("--template"), roll, QStringLiteral("--ticket"),
                             QStringLiteral("1"), QStringLiteral("--items"), items, QStringLiteral("--print"),
                             QStringLiteral("--printer")};

    // The real ZPL driver at 203 dpi: what comes out of it is the picture drawn for it, every QR
    // module whole dots, and the symbol scans.
    const CliRun thermal = runCli(ticket + QStringList{QStringLiteral("Zebra")});
    ASSERT_EQ(thermal.exitCode, 0) << thermal.errors.toStdString() << s_scheduler->log().toStdString();
    QString listing;
    EXPECT_TRUE(pagesArePictures(s_scheduler->spooledDocument(jobNumber(thermal)), 203, &listing)) << listing.toStdString();
    QFile zpl(zebra);
    ASSERT_TRUE(zpl.open(QIODevice::ReadOnly));
    const QImage label = zplPicture(zpl.readAll());
    ASSERT_FALSE(label.isNull());
    EXPECT_NEAR(label.width(), 80 / 25.4 * 203, 8); // the roll's width in the printer's dots
    const testsupport::DecodedQr qr = testsupport::decodeQr(label);
    ASSERT_TRUE(qr.valid);
    EXPECT_EQ(QString::fromUtf8(qr.bytes), qrPayloadOf(items));
    QString why;
    EXPECT_GE(wholeDotModule(label, qr.box, &why), 2) << why.toStdString();

    // Office printers, and a thermal one told so, get the pages as drawn.
    for (const QStringList& asked : {QStringList{QStringLiteral("LaserPS")}, QStringList{QStringLiteral("LaserPCL")},
                                     QStringList{QStringLiteral("Zebra"), QStringLiteral("--vector")}}) {
        SCOPED_TRACE(asked.join(u' ').toStdString());
        const CliRun run = runCli(ticket + asked);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QString document = s_scheduler->spooledDocument(jobNumber(run));
        EXPECT_FALSE(pagesArePictures(document, 203, &listing)) << listing.toStdString();
        EXPECT_TRUE(testsupport::pdfText(document).contains(QString::fromUtf8("رقم السيارة")));
    }
    // --mono on an office printer: pictures at that printer's own resolution.
    const CliRun mono = runCli(ticket + QStringList{QStringLiteral("LaserPS"), QStringLiteral("--mono")});
    ASSERT_EQ(mono.exitCode, 0) << mono.errors.toStdString();
    EXPECT_TRUE(pagesArePictures(s_scheduler->spooledDocument(jobNumber(mono)), 300, &listing)) << listing.toStdString();
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
}

TEST_F(PrintQueueTest, ARasterQueueGetsOneBitPagesAtTheResolutionAsked)
{
    const CliRun run = runCli(printDemo({QStringLiteral("--printer"), QStringLiteral("Tickets"), QStringLiteral("--mono"),
                                         QStringLiteral("--dpi"), QStringLiteral("203"), QStringLiteral("--copies"),
                                         QStringLiteral("2")}));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString pdf = s_scheduler->jobPdf(jobNumber(run));
    const int pages = testsupport::pdfPages(pdf).pages;
    EXPECT_GE(pages, 2);
    // pdfimages -list: page num type width height color comp bpc ...
    const QStringList lines = testsupport::runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + pages) << lines.join(u'\n').toStdString();
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(columns.size(), 8);
        EXPECT_EQ(columns[3], QString::number(qRound(793.7 * 203 / 96))) << line.toStdString();
        EXPECT_EQ(columns[7], QStringLiteral("1")) << line.toStdString();
    }
}
