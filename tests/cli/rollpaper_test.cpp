// Roll paper and pre-printed forms from outside: the sample roll ticket that a demo installation
// gets, rendered from stored weighings and read back with poppler (page count and size, word
// positions, embedded images).

#include "clirun.h"

#include "common/folders.h"
#include "data/firebirddatamodule.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "support/programrun.h"
#include "support/readers.h"
#include "support/testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

using clitest::CliRun;
using clitest::runCli;

namespace {

// Every word of the first page with its top left corner in points, as pdftotext -bbox reads it.
std::vector<std::pair<QString, QPointF>> wordsOf(const QString& pdf)
{
    // pdftotext writes an HTML page with one word element per word; only xMin and yMin are
    // captured, as the word's top left corner. The text is taken exactly as it appears in the
    // HTML, without decoding any entities.
    const QString html =
        testsupport::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).output;
    // Static, so the pattern is compiled once and shared by every call. Capture 1 is xMin, capture
    // 2 is yMin and capture 3 is the word text.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    std::vector<std::pair<QString, QPointF>> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Words come out in the order pdftotext lists them. The caller sorts them before comparing
        // two renders.
        words.emplace_back(m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return words;
}

class RollPaperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The demo run in SetUp must write both the database and the sample anew. A demo run keeps
        // an existing, edited sample (see the second test), so the roll template is removed as
        // well, or one test's edit would leak into the next.
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        m_roll = common::GetTicketTemplatesFolder() + QStringLiteral("roll-80mm.tkt");
        QFile::remove(m_roll);
        // create-database --demo is what puts roll-80mm.tkt in the ticket templates folder. The
        // first test asserts that it exists.
        const CliRun created = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
        ASSERT_EQ(created.exitCode, 0) << created.errors.toStdString();
        m_folder = testsupport::freshFolder(QStringLiteral("roll-paper"));
    }
    // Only the database goes here. The sample is removed by the next SetUp.
    void TearDown() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }

    // Gives the weighing of a ticket number `count` sub-weighings.
    void addSubWeighings(int ticket, int count)
    {
        // With zero sub-weighings there is nothing to insert, so no script is written and the
        // command line is not run.
        if (count == 0) {
            return;
        }
        QByteArray script;
        for (int i = 0; i < count; ++i) {
            // Each insert copies the table id and timestamp from the weighing whose ticket number
            // is given. The second weight is 2000+i and the net weight is 1000+i, so each line
            // differs: for i = 0, 1, 2 the net weights are 1000, 1001, 1002. Every statement is
            // followed by a #endl line.
            script += QStringLiteral("insert into tblSubWeights (TBLID, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, "
                                     "SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, RECORDSAVETYPE, TRKID, DRVID, "
                                     "CMPID, PRDID, WHSID, USRID, PCID, SYNC) select TBLID, WEIGHTDATETIME, 1000, "
                                     "WEIGHTDATETIME, %1, WEIGHTDATETIME, %2, 'kg', 0, 1, 1, 1, 1, 1, 1, 1, 0 "
                                     "from tblWeights where TICKETNUMBER = %3\n#endl\n")
                          .arg(2000 + i)
                          .arg(1000 + i)
                          .arg(ticket)
                          .toUtf8();
        }
        QFile file(m_folder + QStringLiteral("/subs.sql"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        // The script goes through the program's own run-script command rather than a direct
        // database connection.
        const CliRun run = runCli({QStringLiteral("run-script"), file.fileName()});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }

    // The extra options come after --pdf, for example --offset X,Y.
    CliRun renderRoll(const QString& ticket, const QString& out, const QStringList& extra = {})
    {
        return runCli(QStringList{QStringLiteral("render"), QStringLiteral("--template"), m_roll,
                                  QStringLiteral("--ticket"), ticket, QStringLiteral("--pdf"), out} +
                      extra);
    }

    QString m_roll;
    QString m_folder;
};

} // namespace

// Ticket 2 is rendered three times while sub-weighings are added to it, and the page heights are
// compared.
TEST_F(RollPaperTest, ARollTicketIsOnePageEightyMillimetresWideAsLongAsItsSubWeighings)
{
    ASSERT_TRUE(QFile::exists(m_roll));
    // Demo ticket 2 has no sub-weighings: it gets one, then five more.
    std::map<int, double> heights;
    for (const int subWeighings : {0, 1, 6}) {
        SCOPED_TRACE(subWeighings);
        // Only the difference from the count already stored is added. The map's last key is the
        // previous count: 0 gives 0−0 = 0, then 1 gives 1−0 = 1, then 6 gives 6−1 = 5, for 6 in
        // all.
        addSubWeighings(2, subWeighings - int(heights.empty() ? 0 : std::prev(heights.end())->first));
        const QString pdf = m_folder + QStringLiteral("/roll-%1.pdf").arg(subWeighings);
        const CliRun run = renderRoll(QStringLiteral("2"), pdf);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const testsupport::PdfPages size = testsupport::pdfPages(pdf);
        EXPECT_EQ(size.pages, 1);
        // 80 mm at 72 points per 25.4 mm is 80 × 72 / 25.4 ≈ 226.77 pt.
        EXPECT_NEAR(size.width, 226.77, 0.01);
        // Much shorter than the 200 mm the designer shows, and never a sheet of fixed length.
        EXPECT_GT(size.height, 300);
        heights[subWeighings] = size.height;
    }
    // A sub-weighing is a line of 20 units (15 pt); the page is whole points long.
    EXPECT_NEAR(heights[1] - heights[0], 15, 1);
    // Five more sub-weighings should add 5 × 15 = 75 pt.
    EXPECT_NEAR(heights[6] - heights[1], 5 * 15, 1);
}

TEST_F(RollPaperTest, TheSampleChecksCleanAndLeavesTheCopyAndReprintLabelsToThePrintingPath)
{
    // check must pass the sample against ticket 1 with exit code 0 and without printing any line
    // marked error:.
    const CliRun check = runCli({QStringLiteral("check"), QStringLiteral("--template"), m_roll,
                                 QStringLiteral("--ticket"), QStringLiteral("1")});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString() << check.errors.toStdString();
    EXPECT_FALSE(check.output.contains(QStringLiteral("error:"))) << check.output.toStdString();

    report::Report roll;
    roll.loadFromFile(m_roll);
    const report::ReportPage* page = roll.reportPages().front();
    EXPECT_TRUE(page->isRoll());
    EXPECT_EQ(page->paperWidthMm(), 80);
    // Each label must be a report variable with an empty value and must have a memo named mm
    // followed by the label name. For example, CopyLabel needs a memo called mmCopyLabel.
    for (const char* name : {"CopyLabel", "ReprintLabel"}) {
        EXPECT_TRUE(roll.variables().contains(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(roll.variables().value(QString::fromLatin1(name)).isEmpty()) << name;
        const auto* memo = roll.findObject(QStringLiteral("mm") + QLatin1String(name));
        ASSERT_NE(memo, nullptr) << name;
    }
    // A demo run again keeps a sample the user changed.
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
    QFile file(m_roll);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("<!-- edited -->\n");
    file.close();
    // The file is read back after the edit, so the expected bytes include the appended marker.
    const QByteArray edited = [&] {
        QFile f(m_roll);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    QFile again(m_roll);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The demo run must leave the sample byte for byte as the user left it.
    EXPECT_EQ(again.readAll(), edited);
}

TEST_F(RollPaperTest, ThePrintOffsetMovesEveryWordFromTheSettingOrTheOption)
{
    const QString plain = m_folder + QStringLiteral("/plain.pdf");
    // An explicit 0,0 renders the baseline without any offset, whatever is stored in the settings.
    ASSERT_EQ(renderRoll(QStringLiteral("1"), plain, {QStringLiteral("--offset"), QStringLiteral("0,0")}).exitCode, 0);
    auto before = wordsOf(plain);
    // More than 20 words makes the word-by-word comparison below meaningful.
    ASSERT_GT(before.size(), 20u);
    const testsupport::PdfPages plainSize = testsupport::pdfPages(plain);

    // Stores an offset of 2 mm right and 1.5 mm up (negative down) in the settings. Later renders
    // without --offset use it.
    const CliRun stored = runCli({QStringLiteral("print-offset"), QStringLiteral("2"), QStringLiteral("-1.5")});
    ASSERT_EQ(stored.exitCode, 0) << stored.errors.toStdString();
    EXPECT_TRUE(stored.output.contains(QStringLiteral("print offset 2 mm right, -1.5 mm down"))) << stored.output.toStdString();
    struct Case {
        const char* name;
        QStringList options;
        QPointF points; // expected move
    };
    // Points per millimetre, about 2.835. The setting case expects a move of (5.67, −4.25) pt, and
    // the option 2,2 expects (5.67, 5.67) pt. This shows that the option overrides the stored
    // setting.
    const double mm = 72 / 25.4;
    const Case cases[] = {
        {"from the setting", {}, QPointF(2 * mm, -1.5 * mm)},
        {"from the option", {QStringLiteral("--offset"), QStringLiteral("2,2")}, QPointF(2 * mm, 2 * mm)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString moved = m_folder + QStringLiteral("/moved.pdf");
        const CliRun run = renderRoll(QStringLiteral("1"), moved, c.options);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        auto after = wordsOf(moved);
        ASSERT_EQ(after.size(), before.size());
        // Moved down, the roll is cut lower by as much, so the last line is not cut off; moved up, it
        // keeps its length.
        const testsupport::PdfPages movedSize = testsupport::pdfPages(moved);
        EXPECT_NEAR(movedSize.width, plainSize.width, 0.01);
        // pdftotext's y grows downward, so a positive y means the text moved down. For the option
        // case the height must lie between the plain height + 5.66 and the plain height + 6.67;
        // the extra point allows for rounding to a whole point.
        if (c.points.y() > 0) {
            EXPECT_GE(movedSize.height, plainSize.height + c.points.y() - 0.01);
            EXPECT_LE(movedSize.height, plainSize.height + c.points.y() + 1);
        } else {
            EXPECT_NEAR(movedSize.height, plainSize.height, 0.01);
        }
        // The reader may take words in another order once they moved; a uniform move keeps this one.
        const auto byTextAndPlace = [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first
                   : a.second.y() != b.second.y() ? a.second.y() < b.second.y()
                                                  : a.second.x() < b.second.x();
        };
        // before is sorted in place. Sorting it again on the second case leaves it unchanged.
        std::sort(before.begin(), before.end(), byTextAndPlace);
        std::sort(after.begin(), after.end(), byTextAndPlace);
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].first, before[i].first);
            // Every word must move by exactly the expected offset, within 0.05 pt.
            EXPECT_NEAR(after[i].second.x() - before[i].second.x(), c.points.x(), 0.05) << after[i].first.toStdString();
            EXPECT_NEAR(after[i].second.y() - before[i].second.y(), c.points.y(), 0.05) << after[i].first.toStdString();
        }
    }
    // Sets the stored offset back to zero before the rejected options are tried.
    ASSERT_EQ(runCli({QStringLiteral("print-offset"), QStringLiteral("0"), QStringLiteral("0")}).exitCode, 0);
    // Three forms must be refused: a single number with no Y, a non-numeric X, and a Y of 500 mm.
    for (const QStringList& bad : {QStringList{QStringLiteral("--offset"), QStringLiteral("2")},
                                   QStringList{QStringLiteral("--offset"), QStringLiteral("x,1")},
                                   QStringList{QStringLiteral("--offset"), QStringLiteral("0,500")}}) {
        const CliRun run = renderRoll(QStringLiteral("1"), plain, bad);
        EXPECT_NE(run.exitCode, 0) << bad.join(QLatin1Char(' ')).toStdString();
        // Each refusal must give a nonzero exit code and the usage text for --offset.
        EXPECT_TRUE(run.errors.contains(QStringLiteral("--offset takes X,Y"))) << run.errors.toStdString();
    }
}

TEST_F(RollPaperTest, TheBackgroundPictureIsNeverPrinted)
{
    report::Report form;
    form.loadFromFile(m_roll);
    // A solid scan of 200,40,40 serves as the form background. Its red exceeds its green by 160,
    // far above the threshold of 60 used below.
    QImage scan(400, 1000, QImage::Format_RGB32);
    scan.fill(QColor(200, 40, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "PNG");
    form.reportPages().front()->setBackgroundImage(png);
    const QString withForm = m_folder + QStringLiteral("/form.tkt");
    // The form is saved to its own file, so the demo sample is left unchanged.
    form.saveToFile(withForm);

    const QString pdf = m_folder + QStringLiteral("/form.pdf");
    const CliRun run = runCli({QStringLiteral("render"), QStringLiteral("--template"), withForm, QStringLiteral("--ticket"),
                               QStringLiteral("1"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // pdfimages -list prints two header lines, and one more line for each image embedded in the
    // PDF.
    const QString images =
        testsupport::runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).output;
    // The header and its rule, and no image line under them.
    EXPECT_EQ(images.trimmed().split(QLatin1Char('\n')).size(), 2) << images.toStdString();
    // The PNG render is checked too, so the background is kept off both outputs.
    const QString pngOut = m_folder + QStringLiteral("/form.png");
    ASSERT_EQ(runCli({QStringLiteral("render"), QStringLiteral("--template"), withForm, QStringLiteral("--ticket"),
                      QStringLiteral("1"), QStringLiteral("--png"), pngOut})
                  .exitCode,
              0);
    const QImage rendered(pngOut);
    ASSERT_FALSE(rendered.isNull());
    // Every 7th pixel in each direction is sampled. Text and a white page have red close to green,
    // so any pixel with red more than 60 above green would come from the scan.
    for (int y = 0; y < rendered.height(); y += 7) {
        for (int x = 0; x < rendered.width(); x += 7) {
            const QColor c = rendered.pixelColor(x, y);
            ASSERT_FALSE(c.red() > c.green() + 60) << x << "," << y; // nothing of the red scan
        }
    }
}
