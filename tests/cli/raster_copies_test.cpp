// morvenda-cli render for ticket printers: the 1-bit picture a thermal printer prints, several
// labelled copies in one job or file, and the reprint mark and first-print record of a stored
// weighing, read back with identify, zbarimg, pdfinfo, pdfimages and pdftotext. The print queue is a
// stand-in lp on PATH that records what it was given and accepts or refuses the job.

#include "clirun.h"

#include "data/firebirddatamodule.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/report.h"
#include "support/programrun.h"
#include "support/readers.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "ticket/ticketforms.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using clitest::CliRun;
using clitest::runCli;

QString tool(const QString& program, const QStringList& arguments)
{
    return testsupport::runProgram(program, arguments).output;
}

// The text of one page of a PDF, Arabic folded back to letters.
QString pageText(const QString& pdf, int page)
{
    const QString single = pdf + QStringLiteral("-page%1.pdf").arg(page);
    testsupport::runProgram(QStringLiteral("pdfseparate"),
                            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, single});
    return testsupport::pdfText(single);
}

// The built-in single ticket with the copy label and the reprint label printed below its fields.
QString labelledTemplate(const QString& folder)
{
    report::Report labelled;
    labelled.loadFromData(ticket::builtinSingleTemplate());
    auto* band = labelled.findObject<report::Band>(QStringLiteral("TicketFieldBand"));
    const auto add = [&](const QString& name, const QString& text, double top) {
        auto* memo = band->addChild(std::make_unique<report::MemoView>(name));
        memo->setGeometry(420, top, 310, 24); // beside the QR symbol, which grows to 340 wide
        memo->setFontFamily(QStringLiteral("Arial"));
        memo->setFontHeight(-19);
        memo->setText(text);
    };
    add(QStringLiteral("mmCopyLabel"), QStringLiteral("[CopyLabel]"), 810);
    add(QStringLiteral("mmReprintLabel"), QStringLiteral("[ReprintLabel]"), 840);
    const QString path = folder + QStringLiteral("/labelled.tkt");
    labelled.saveToFile(path);
    return path;
}

// A stand-in for CUPS's lp: job-N.args holds its arguments one a line, job-N.pdf the file; it
// refuses the job while the file "refuse" exists beside it.
const QByteArray kFakeLp = "#!/bin/sh\n"
                           "dir=$(dirname \"$0\")\n"
                           "n=$(ls \"$dir\" | grep -c '^job-.*\\.args$')\n"
                           "n=$((n + 1))\n"
                           "printf '%s\\n' \"$@\" > \"$dir/job-$n.args\"\n"
                           "for last; do :; done\n"
                           "cp -- \"$last\" \"$dir/job-$n.pdf\"\n"
                           "if [ -e \"$dir/refuse\" ]; then\n"
                           "  echo 'lp: The printer or class is not accepting jobs.' >&2\n"
                           "  exit 1\n"
                           "fi\n"
                           "echo \"request id is Fake-$n (1 file(s))\"\n";

class RasterCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
        m_folder = testsupport::freshFolder(QStringLiteral("raster-copies"));
        m_queue = m_folder + QStringLiteral("/queue");
        QDir().mkpath(m_queue);
        QFile lp(m_queue + QStringLiteral("/lp"));
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
        lp.write(kFakeLp);
        lp.close();
        lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_queue) + ':' + m_path);
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
    }

    // The first print time of ticket 1, read with a connection of this process that ends before
    // the next run of the program (the embedded engine lets one process at a time open the file).
    QVariant printDateTime()
    {
        auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
        return testsupport::scalar(*module, QStringLiteral("select PrintDateTime from tblWeights where TicketNumber = 1"));
    }

    QStringList jobArguments(int job)
    {
        QFile file(m_queue + QStringLiteral("/job-%1.args").arg(job));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                              : QStringList();
    }
    QString jobFile(int job) const { return m_queue + QStringLiteral("/job-%1.pdf").arg(job); }
    int jobs() const
    {
        return int(QDir(m_queue).entryList({QStringLiteral("job-*.args")}, QDir::Files).size());
    }

    QString m_folder;
    QString m_queue;
    QByteArray m_path;
};

const QString kOriginal = QString::fromUtf8("الأصل");
const QString kCopy = QString::fromUtf8("نسخة");
const QString kReprint = QString::fromUtf8("نسخة مكررة");

} // namespace

TEST_F(RasterCopiesTest, AThermalPictureIsBlackAndWhiteWithAQrOfWholeDotsThatScans)
{
    const QString png = m_folder + QStringLiteral("/thermal.png");
    const QString items = m_folder + QStringLiteral("/items.jsonl");
    const CliRun run = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                               QStringLiteral("--demo"), QStringLiteral("--png"), png, QStringLiteral("--dpi"),
                               QStringLiteral("203"), QStringLiteral("--mono"), QStringLiteral("--items"), items});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(tool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%k"), png}).trimmed(),
              QStringLiteral("2"));

    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), qRound(793.7 * 203 / 96)); // an A4 sheet at the printer's resolution
    QString payload;
    QRectF symbol;
    for (const clitest::Item& item : clitest::readItems(items)) {
        if (item.kind == QStringLiteral("qr")) {
            payload = item.text;
            symbol = item.rect;
        }
    }
    ASSERT_FALSE(payload.isEmpty());
    const QString scanned = tool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    EXPECT_EQ(scanned.trimmed(), payload);

    // The top edge of the upper left finder pattern is seven modules of ink: seven times a whole
    // number of dots, at least two dots a module.
    const QRect area = QRectF(symbol.topLeft() * (203 / 96.0), symbol.size() * (203 / 96.0)).toAlignedRect();
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int run7 = 0;
    for (int y = area.top(); y <= area.bottom() && run7 == 0; ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (dark(x, y)) {
                while (x + run7 < image.width() && dark(x + run7, y)) {
                    ++run7;
                }
                break;
            }
        }
    }
    EXPECT_GE(run7, 14);
    EXPECT_EQ(run7 % 7, 0) << run7 << " dots";
}

TEST_F(RasterCopiesTest, RenderOptionsOutsideTheirBoundsAreRefusedInASentence)
{
    const QStringList base{QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                           QStringLiteral("--demo")};
    const QString png = m_folder + QStringLiteral("/x.png");
    const struct {
        const char* name;
        QStringList args;
        QString error;
    } cases[] = {
        {"resolution too low", {QStringLiteral("--png"), png, QStringLiteral("--mono"), QStringLiteral("--dpi"), QStringLiteral("5")},
         QStringLiteral("--dpi takes a whole number from 24 to 1200, not \"5\"")},
        {"resolution not a number", {QStringLiteral("--png"), png, QStringLiteral("--dpi"), QStringLiteral("fine")},
         QStringLiteral("--dpi takes a whole number from 24 to 1200, not \"fine\"")},
        {"mono PDF", {QStringLiteral("--pdf"), m_folder + QStringLiteral("/x.pdf"), QStringLiteral("--mono")},
         QStringLiteral("--mono goes with --png OUT or --print")},
        {"no copies", {QStringLiteral("--pdf"), m_folder + QStringLiteral("/x.pdf"), QStringLiteral("--copies"), QStringLiteral("0")},
         QStringLiteral("--copies takes a whole number from 1 to 999, not \"0\"")},
        {"copies in one picture", {QStringLiteral("--png"), png, QStringLiteral("--copies"), QStringLiteral("2")},
         QStringLiteral("--png OUT with --copies needs %d in OUT")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(base + c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(c.error)) << run.errors.toStdString();
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(png));
    }
}

TEST_F(RasterCopiesTest, CopiesMakeOneFileOfLabelledCopiesOrNumberedPictures)
{
    const QString labelled = labelledTemplate(m_folder);
    const QStringList base{QStringLiteral("render"), QStringLiteral("--template"), labelled, QStringLiteral("--ticket"),
                           QStringLiteral("1")};
    const QString one = m_folder + QStringLiteral("/one.pdf");
    ASSERT_EQ(runCli(base + QStringList{QStringLiteral("--pdf"), one}).exitCode, 0);
    const int pages = testsupport::pdfPages(one).pages;
    ASSERT_GE(pages, 1);

    const QString three = m_folder + QStringLiteral("/three.pdf");
    const QString items = m_folder + QStringLiteral("/three.jsonl");
    const CliRun run = runCli(base + QStringList{QStringLiteral("--pdf"), three, QStringLiteral("--copies"),
                                                 QStringLiteral("3"), QStringLiteral("--items"), items});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(testsupport::pdfPages(three).pages, 3 * pages);
    for (int copy = 1; copy <= 3; ++copy) {
        SCOPED_TRACE(copy);
        const QString text = pageText(three, (copy - 1) * pages + 1);
        EXPECT_EQ(text.contains(kOriginal), copy == 1) << text.toStdString();
        EXPECT_EQ(text.contains(kCopy), copy > 1) << text.toStdString();
        EXPECT_FALSE(text.contains(kReprint)) << text.toStdString(); // nothing was printed yet
    }
    // Every copy prints the same items with the same data; only the label differs.
    std::vector<QStringList> copies(3);
    QStringList labels;
    for (const clitest::Item& item : clitest::readItems(items)) {
        if (item.name == QStringLiteral("mmCopyLabel")) {
            labels << item.text;
        } else {
            copies[std::size_t((item.page - 1) / pages)] << item.name + QLatin1Char('=') + item.text;
        }
    }
    EXPECT_EQ(labels, QStringList({kOriginal, kCopy + QStringLiteral(" 2"), kCopy + QStringLiteral(" 3")}));
    EXPECT_FALSE(copies[0].isEmpty());
    EXPECT_EQ(copies[1], copies[0]);
    EXPECT_EQ(copies[2], copies[0]);

    const QString pictures = m_folder + QStringLiteral("/copy-%d.png");
    ASSERT_EQ(runCli(base + QStringList{QStringLiteral("--png"), pictures, QStringLiteral("--copies"), QStringLiteral("2"),
                                        QStringLiteral("--mono")})
                  .exitCode,
              0);
    for (int page = 1; page <= 2 * pages; ++page) {
        EXPECT_TRUE(QFile::exists(m_folder + QStringLiteral("/copy-%1.png").arg(page))) << page;
    }
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/copy-%1.png").arg(2 * pages + 1)));
}

TEST_F(RasterCopiesTest, AFirstPrintIsRecordedOnceAcceptedAndAReprintSaysSo)
{
    const QString labelled = labelledTemplate(m_folder);
    const QStringList print{QStringLiteral("render"), QStringLiteral("--template"), labelled, QStringLiteral("--ticket"),
                            QStringLiteral("1"), QStringLiteral("--print")};
    ASSERT_TRUE(printDateTime().isNull());

    // A queue that refuses the job: said so, and the weighing stays unprinted.
    QFile(m_queue + QStringLiteral("/refuse")).open(QIODevice::WriteOnly);
    const CliRun refused = runCli(print);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("not accepting jobs"))) << refused.errors.toStdString();
    EXPECT_TRUE(printDateTime().isNull());
    QFile::remove(m_queue + QStringLiteral("/refuse"));
    const int before = jobs();

    // The first print: one job of two copies, recorded once the queue took it.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    const CliRun first = runCli(print + QStringList{QStringLiteral("--copies"), QStringLiteral("2")});
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.output.contains(QStringLiteral("as job Fake-"))) << first.output.toStdString();
    ASSERT_EQ(jobs(), before + 1);
    const QStringList arguments = jobArguments(before + 1);
    EXPECT_EQ(arguments.mid(0, 2), QStringList({QStringLiteral("-n"), QStringLiteral("1")})) << arguments.join(u' ').toStdString();
    const int pages = testsupport::pdfPages(jobFile(before + 1)).pages;
    ASSERT_EQ(pages % 2, 0);
    const QString firstCopy = pageText(jobFile(before + 1), 1);
    const QString secondCopy = pageText(jobFile(before + 1), pages / 2 + 1);
    EXPECT_TRUE(firstCopy.contains(kOriginal)) << firstCopy.toStdString();
    EXPECT_TRUE(secondCopy.contains(kCopy) && secondCopy.contains(QStringLiteral("2"))) << secondCopy.toStdString();
    EXPECT_FALSE(firstCopy.contains(kReprint) || secondCopy.contains(kReprint));
    const QDateTime printed = printDateTime().toDateTime();
    ASSERT_TRUE(printed.isValid());
    EXPECT_GE(printed, start);

    // The second print is a reprint naming the first print's time, and that time stays.
    const QString items = m_folder + QStringLiteral("/reprint.jsonl");
    const CliRun again = runCli(print + QStringList{QStringLiteral("--items"), items});
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    const QString reprint = testsupport::pdfText(jobFile(before + 2));
    EXPECT_TRUE(reprint.contains(kReprint)) << reprint.toStdString();
    EXPECT_TRUE(reprint.contains(printed.toString(QStringLiteral("HH:mm")))) << reprint.toStdString();
    QStringList labels;
    for (const clitest::Item& item : clitest::readItems(items)) {
        if (item.name == QStringLiteral("mmReprintLabel")) {
            labels << item.text;
        }
    }
    EXPECT_EQ(labels, QStringList({kReprint + QLatin1Char(' ') + printed.toString(QStringLiteral("yyyy-MM-dd HH:mm"))}));
    EXPECT_EQ(printDateTime().toDateTime(), printed);

    // A PDF of the stored ticket is no print: no reprint mark comes from it, and nothing changes.
    const QString pdf = m_folder + QStringLiteral("/archive.pdf");
    ASSERT_EQ(runCli({QStringLiteral("render"), QStringLiteral("--template"), labelled, QStringLiteral("--ticket"),
                      QStringLiteral("1"), QStringLiteral("--pdf"), pdf})
                  .exitCode,
              0);
    EXPECT_FALSE(testsupport::pdfText(pdf).contains(kReprint));
    EXPECT_EQ(printDateTime().toDateTime(), printed);
}

TEST_F(RasterCopiesTest, ARasterQueueGetsOneBitPagesAtItsResolution)
{
    const CliRun run = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                               QStringLiteral("--demo"), QStringLiteral("--print"), QStringLiteral("--mono"),
                               QStringLiteral("--dpi"), QStringLiteral("203"), QStringLiteral("--copies"),
                               QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(jobs(), 1);
    const QString pdf = jobFile(1);
    const int pages = testsupport::pdfPages(pdf).pages;
    EXPECT_GE(pages, 2);
    // pdfimages -list: page num type width height color comp bpc ...
    const QStringList lines = tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + pages) << lines.join(u'\n').toStdString();
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(columns.size(), 8);
        EXPECT_EQ(columns[3], QString::number(qRound(793.7 * 203 / 96))) << line.toStdString();
        EXPECT_EQ(columns[7], QStringLiteral("1")) << line.toStdString();
    }
}
