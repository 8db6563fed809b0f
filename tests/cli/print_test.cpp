// morvenda-cli render --print against a real CUPS scheduler: a private cupsd with its own
// configuration, spool and socket in a temporary folder (the machine's own print service is never
// asked), whose queues write each job to a file through the file: device.

#include "clirun.h"

#include "common/folders.h"
#include "data/firebirddatamodule.h"

#include "support/programrun.h"
#include "support/readers.h"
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

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");

using testsupport::ProgramRun;

// A CUPS command against the private scheduler, in the C locale, never waiting more than a minute.
ProgramRun cupsTool(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        path = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    }
    return testsupport::runProgram(path, arguments, 60000, environment);
}

void writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
    file.close();
    file.setPermissions(permissions);
}

// A printer driver for a printer that takes PDF as it comes: the job's file goes out unchanged.
const QByteArray kPassThroughFilter = "#!/bin/sh\n"
                                      "# CUPS filter arguments: job user title copies options [file]\n"
                                      "if [ -n \"$6\" ]; then exec cat -- \"$6\"; fi\n"
                                      "exec cat\n";

// The description of an A4 printer whose driver is that filter.
const QByteArray kPrinterDescription = "*PPD-Adobe: \"4.3\"\n"
                                       "*FormatVersion: \"4.3\"\n"
                                       "*FileVersion: \"1.0\"\n"
                                       "*LanguageVersion: English\n"
                                       "*LanguageEncoding: ISOLatin1\n"
                                       "*PCFileName: \"TICKETS.PPD\"\n"
                                       "*Manufacturer: \"Morvenda\"\n"
                                       "*Product: \"(Ticket printer)\"\n"
                                       "*ModelName: \"Ticket printer\"\n"
                                       "*ShortNickName: \"Ticket printer\"\n"
                                       "*NickName: \"Ticket printer\"\n"
                                       "*PSVersion: \"(3010.000) 0\"\n"
                                       "*LanguageLevel: \"3\"\n"
                                       "*ColorDevice: False\n"
                                       "*DefaultColorSpace: Gray\n"
                                       "*FileSystem: False\n"
                                       "*Throughput: \"1\"\n"
                                       "*LandscapeOrientation: Plus90\n"
                                       "*TTRasterizer: Type42\n"
                                       "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 passthrough\"\n"
                                       "*OpenUI *PageSize/Media Size: PickOne\n"
                                       "*OrderDependency: 10 AnySetup *PageSize\n"
                                       "*DefaultPageSize: A4\n"
                                       "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                                       "*CloseUI: *PageSize\n"
                                       "*DefaultImageableArea: A4\n"
                                       "*ImageableArea A4/A4: \"0 0 595 842\"\n"
                                       "*DefaultPaperDimension: A4\n"
                                       "*PaperDimension A4/A4: \"595 842\"\n";

// The private scheduler: everything it reads and writes lies in one temporary folder, and it listens
// only on a socket there.
class PrintScheduler {
public:
    bool start(QString* why)
    {
        // The scheduler runs its filters as an unprivileged user when it runs as root: the folder
        // must be searchable by that user.
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/morvenda-cups-XXXXXX"));
        const QString root = m_dir->path();
        ::chmod(QFile::encodeName(root).constData(), 0755);
        for (const char* sub : {"etc", "spool", "cache", "state", "log", "tmp", "out", "serverbin/filter"}) {
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        }
        ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
        ::chmod(QFile::encodeName(root + QStringLiteral("/out")).constData(), 0777);
        for (const char* sub : {"backend", "daemon", "notifier"}) {
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub),
                        root + QStringLiteral("/serverbin/") + QLatin1String(sub));
        }
        const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        writeFile(root + QStringLiteral("/serverbin/filter/passthrough"), kPassThroughFilter, executable);
        writeFile(root + QStringLiteral("/tickets.ppd"), kPrinterDescription,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        m_socket = root + QStringLiteral("/cups.sock");
        writeFile(root + QStringLiteral("/etc/cupsd.conf"),
                  QStringLiteral("Listen %1\n"
                                 "LogLevel info\n"
                                 "DirtyCleanInterval 0\n"
                                 "Browsing No\n"
                                 "WebInterface No\n"
                                 "DefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(m_socket)
                      .toUtf8(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        writeFile(root + QStringLiteral("/etc/cups-files.conf"),
                  QStringLiteral("ServerRoot %1/etc\nServerBin %1/serverbin\nRequestRoot %1/spool\n"
                                 "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                                 "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                 "PageLog %1/log/page_log\nFileDevice Yes\n")
                      .arg(root)
                      .toUtf8(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

        qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                               QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
        if (!m_cupsd.waitForStarted(10000)) {
            *why = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            if (cupsTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}).output.startsWith(
                    QStringLiteral("scheduler is running"))) {
                return true;
            }
            if (m_cupsd.state() == QProcess::NotRunning) {
                break;
            }
            QThread::msleep(100);
        }
        *why = QStringLiteral("the private scheduler did not come up: ") + QString::fromLocal8Bit(m_cupsd.readAll()) +
               log();
        return false;
    }

    void stop()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(5000);
            }
        }
    }

    // A queue writing every job to out/<name>.pdf.
    QString addQueue(const QString& name)
    {
        const QString output = m_dir->path() + QStringLiteral("/out/") + name + QStringLiteral(".pdf");
        const ProgramRun added =
            cupsTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                                 QStringLiteral("file://") + output, QStringLiteral("-P"),
                                                 m_dir->path() + QStringLiteral("/tickets.ppd")});
        EXPECT_EQ(added.exitCode, 0) << (added.output + added.errors).toStdString();
        return output;
    }

    // The jobs that went through the queue completely, and those still waiting or held.
    int completedJobs(const QString& queue) const { return jobLines(QStringLiteral("completed"), queue); }
    int pendingJobs(const QString& queue) const { return jobLines(QStringLiteral("not-completed"), queue); }

    // Waits (bounded) until the queue has completed `count` jobs.
    bool waitForCompleted(const QString& queue, int count) const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            if (completedJobs(queue) >= count) {
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }

    QString socket() const { return m_socket; }
    QString folder() const { return m_dir->path(); }
    QString log() const
    {
        QFile file(m_dir->path() + QStringLiteral("/log/error_log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    int jobLines(const QString& which, const QString& queue) const
    {
        const ProgramRun jobs =
            cupsTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o"), queue});
        return int(jobs.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
    QString m_socket;
};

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

class PrintQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QFileInfo(kCupsd).isExecutable()) {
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
                return attributes.contains("repRollTicket"); // control files are named after the job's number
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
