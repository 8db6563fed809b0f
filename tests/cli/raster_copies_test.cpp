// morvenda-cli render for ticket printers: the 1-bit picture a thermal printer prints and several
// labelled copies in one file, read back with identify, zbarimg, pdfinfo, pdfimages and pdftotext.
// Printing them (one job, the reprint mark, the first-print record) goes through a real scheduler in
// print_test.cpp.

#include "clirun.h"
#include "labelledtemplate.h"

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
using clitest::labelledTemplate;

// Returns only the program's captured output text; the exit code is not looked at, so a failing
// tool shows up as a mismatched value.
QString tool(const QString& program, const QStringList& arguments)
{
    return testsupport::runProgram(program, arguments).output;
}

// The text of one page of a PDF, Arabic folded back to letters.
QString pageText(const QString& pdf, int page)
{
    // The single page goes next to the source PDF, so page 3 of "three.pdf" is written to
    // "three.pdf-page3.pdf".
    const QString single = pdf + QStringLiteral("-page%1.pdf").arg(page);
    // Passing the same number to -f and -l keeps exactly that one page, so the text read back
    // comes from that page alone.
    testsupport::runProgram(QStringLiteral("pdfseparate"),
                            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, single});
    return testsupport::pdfText(single);
}

// Each test starts from a freshly created demo database and its own output folder, and the
// database file is removed again afterwards.
class RasterCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old file is deleted first so create-database never meets a database left by an
        // earlier test.
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
        m_folder = testsupport::freshFolder(QStringLiteral("raster-copies"));
    }
    void TearDown() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }

    QString m_folder;
};

// These labels are looked for both in the PDF text and in the item dumps, so they must match what
// render writes character for character.
const QString kOriginal = QString::fromUtf8("الأصل");
const QString kCopy = QString::fromUtf8("نسخة");
const QString kReprint = QString::fromUtf8("نسخة مكررة");

} // namespace

TEST_F(RasterCopiesTest, AThermalPictureIsBlackAndWhiteWithAQrOfWholeDotsThatScans)
{
    const QString png = m_folder + QStringLiteral("/thermal.png");
    const QString items = m_folder + QStringLiteral("/items.jsonl");
    // Renders at 203 dpi in 1-bit mode and writes every placed item, with its kind, text and
    // rectangle, to the items file.
    const CliRun run = runCli({QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                               QStringLiteral("--demo"), QStringLiteral("--png"), png, QStringLiteral("--dpi"),
                               QStringLiteral("203"), QStringLiteral("--mono"), QStringLiteral("--items"), items});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // "%k" makes identify print the number of distinct colours, so "2" means the picture holds
    // only black and white.
    EXPECT_EQ(tool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%k"), png}).trimmed(),
              QStringLiteral("2"));

    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // 793.7 is the A4 width in pixels at 96 dpi, and 793.7 × 203 / 96 rounds to 1678 dots.
    EXPECT_EQ(image.width(), qRound(793.7 * 203 / 96)); // an A4 sheet at the printer's resolution
    QString payload;
    QRectF symbol;
    // If there are several QR items, the last one in the file is the one checked.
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
    // Any pixel darker than mid grey counts as ink, which also copes with a picture stored as grey
    // rather than indexed.
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int run7 = 0;
    // Rows are scanned downward from the top of the symbol's area, and scanning stops at the first
    // row holding ink, which is the top edge of the upper left finder pattern.
    for (int y = area.top(); y <= area.bottom() && run7 == 0; ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (dark(x, y)) {
                // The run is measured from the leftmost ink dot and may run past the area's right
                // edge, bounded only by the picture width.
                while (x + run7 < image.width() && dark(x + run7, y)) {
                    ++run7;
                }
                break;
            }
        }
    }
    // At two dots a module the edge is 14 dots long, at three it is 21; an edge of 15 would fail
    // the check below.
    EXPECT_GE(run7, 14);
    EXPECT_EQ(run7 % 7, 0) << run7 << " dots";
}

TEST_F(RasterCopiesTest, RenderOptionsOutsideTheirBoundsAreRefusedInASentence)
{
    const QStringList base{QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"),
                           QStringLiteral("--demo")};
    const QString png = m_folder + QStringLiteral("/x.png");
    // Each case pairs extra arguments with the exact sentence the CLI must print for them.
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
        // Exactly one newline means the refusal is a single line.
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
    // A render without --copies gives the page count of one copy, which the later checks scale by.
    ASSERT_EQ(runCli(base + QStringList{QStringLiteral("--pdf"), one}).exitCode, 0);
    const int pages = testsupport::pdfPages(one).pages;
    ASSERT_GE(pages, 1);

    const QString three = m_folder + QStringLiteral("/three.pdf");
    const QString items = m_folder + QStringLiteral("/three.jsonl");
    const CliRun run = runCli(base + QStringList{QStringLiteral("--pdf"), three, QStringLiteral("--copies"),
                                                 QStringLiteral("3"), QStringLiteral("--items"), items});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Three copies come out as three back-to-back runs of the single copy's pages in one file.
    ASSERT_EQ(testsupport::pdfPages(three).pages, 3 * pages);
    for (int copy = 1; copy <= 3; ++copy) {
        SCOPED_TRACE(copy);
        // The first page of each copy lies at (copy − 1) × pages + 1; with 2 pages a copy, copy 3
        // starts on page 5.
        const QString text = pageText(three, (copy - 1) * pages + 1);
        // Only the first copy carries the original label, and every later copy carries the copy
        // label.
        EXPECT_EQ(text.contains(kOriginal), copy == 1) << text.toStdString();
        EXPECT_EQ(text.contains(kCopy), copy > 1) << text.toStdString();
        EXPECT_FALSE(text.contains(kReprint)) << text.toStdString(); // nothing was printed yet
    }
    // Every copy prints the same items with the same data; only the label differs, in the memo the
    // test added and in the built-in ticket's own copy mark alike.
    std::vector<QStringList> copies(3);
    QStringList labels;
    QStringList marks;
    for (const clitest::Item& item : clitest::readItems(items)) {
        if (item.name == QStringLiteral("mmCopyLabel")) {
            labels << item.text;
        } else if (item.name == QStringLiteral("mmCopyMark")) {
            marks << item.text;
        } else {
            // The page number maps items to their copy; with 2 pages a copy, page 4 gives (4 − 1)
            // / 2 = 1, the second copy.
            copies[std::size_t((item.page - 1) / pages)] << item.name + QLatin1Char('=') + item.text;
        }
    }
    // Copies after the first are numbered from 2, so the three labels read original, copy 2, copy
    // 3.
    EXPECT_EQ(labels, QStringList({kOriginal, kCopy + QStringLiteral(" 2"), kCopy + QStringLiteral(" 3")}));
    EXPECT_EQ(marks, labels);
    EXPECT_FALSE(copies[0].isEmpty());
    // The lists are compared in order, so the copies must place the same items in the same
    // sequence, not just hold the same set.
    EXPECT_EQ(copies[1], copies[0]);
    EXPECT_EQ(copies[2], copies[0]);

    // The %d in the name is replaced by the page number, counting across copies, so each page
    // becomes its own picture.
    const QString pictures = m_folder + QStringLiteral("/copy-%d.png");
    ASSERT_EQ(runCli(base + QStringList{QStringLiteral("--png"), pictures, QStringLiteral("--copies"), QStringLiteral("2"),
                                        QStringLiteral("--mono")})
                  .exitCode,
              0);
    for (int page = 1; page <= 2 * pages; ++page) {
        EXPECT_TRUE(QFile::exists(m_folder + QStringLiteral("/copy-%1.png").arg(page))) << page;
    }
    // No file exists past the last page of the second copy, so nothing extra was written.
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/copy-%1.png").arg(2 * pages + 1)));
}
