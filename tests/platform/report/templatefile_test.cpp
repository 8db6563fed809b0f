// The template file: round trip, kept content, broken files.

#include "reportfixtures.h"

#include "platform/report/model/reporterror.h"
#include "platform/report/file/templatefile.h"
#include "support/testenvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// Checks what a refused load must leave behind: exactly two pages, a data page and then a report
// page, with no objects, data sets or variables. Every failure test uses it to show that neither
// the earlier content nor a half-read file survives.
void expectEmptyReport(const Report& report)
{
    ASSERT_EQ(report.pages().size(), 2u);
    EXPECT_EQ(report.pages()[0]->kind(), ObjectKind::DataPage);
    EXPECT_EQ(report.pages()[1]->kind(), ObjectKind::ReportPage);
    EXPECT_EQ(report.objectCount(), 0);
    EXPECT_TRUE(report.dataSetNames().isEmpty());
    EXPECT_TRUE(report.variables().isEmpty());
}

} // namespace

// Saves a report holding every object kind, loads those bytes, and saves again. Equal byte arrays
// show that the writer is stable and that the reader kept every written property.
TEST(TemplateFile, RoundTripOfEveryKindGivesTheSameBytes)
{
    Report original;
    buildEveryKind(original);
    const QByteArray first = original.saveToData();

    Report reread;
    reread.loadFromData(first);
    const QByteArray second = reread.saveToData();
    // On a mismatch, the whole first save is printed so the two outputs can be compared.
    EXPECT_EQ(first, second) << first.toStdString();

    // Every property above is away from its default, so a property the reader lost would be missing
    // from the second save. Check some values for exactness too.
    const auto* memo = reread.findObject<MemoView>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(), QStringLiteral("رقم [frxDBDataset1.\"TrkPlate\"]\nline 2 & <x> \"q\""));
    // These are exact comparisons, not EXPECT_NEAR: each double must come back bit for bit,
    // including the extremes 1e20 and 1e-7 below.
    EXPECT_EQ(memo->height(), 24.18897638);
    EXPECT_EQ(memo->fillColor(), QColor(1, 2, 3, 128));
    EXPECT_EQ(reread.findObject(QStringLiteral("Rect1"))->height(), 1e20);
    EXPECT_EQ(reread.findObject(QStringLiteral("Line1"))->top(), 1e-7);
    EXPECT_EQ(reread.findObject<PictureView>(QStringLiteral("Picture1"))->imageData(), pngBytes(3, 2, Qt::green));
    EXPECT_EQ(reread.variables().value(QStringLiteral("vOwnerAddress")), QStringLiteral("'Main St'"));
    EXPECT_EQ(reread.variables().categories().at(0).name, QStringLiteral(" New Category1"));
    EXPECT_EQ(reread.script(), original.script());
    EXPECT_EQ(reread.lastChange(), original.lastChange());
    // The output is UTF-8 XML with a declaration line. Content that uses nothing newer gets root
    // version 1.1, and this height is written as 895.74861.
    EXPECT_TRUE(first.contains("height=\"895.74861\""));
    EXPECT_TRUE(first.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MorvendaReport version=\"1.1\""));
}

TEST(TemplateFile, TextThatXmlCannotHoldStillGivesAReadableFile)
{
    Report report;
    Band* band = addBand(report, QStringLiteral("Band1"), Band::Type::MasterData, 0, 100);
    addMemo(band, QStringLiteral("Memo1"), QStringLiteral("a\u0001b\tc\r\nd\uFFFF"));
    report.setScript(QStringLiteral("x\u0007y\r\n"));
    Report reread;
    reread.loadFromData(report.saveToData());
    EXPECT_EQ(reread.findObject<MemoView>(QStringLiteral("Memo1"))->text(), QStringLiteral("ab\tc\r\nd"));
    // Element text follows XML line-end rules: the script keeps its lines with LF ends.
    EXPECT_EQ(reread.script(), QStringLiteral("xy\n"));
}

// Saving to a path records it as the report's file name, and loading from a path does the same.
// The reopened report must save exactly the bytes that are on disk.
TEST(TemplateFile, SavesThroughAFileAndReopensIt)
{
    Report report;
    buildEveryKind(report);
    const QString path = testsupport::freshFolder(QStringLiteral("save")) + QStringLiteral("/ticket.tkt");
    report.saveToFile(path);
    EXPECT_EQ(report.fileName(), path);

    Report reopened;
    reopened.loadFromFile(path);
    EXPECT_EQ(reopened.fileName(), path);
    EXPECT_EQ(reopened.saveToData(), readFile(path));

    // The folder cannot exist, so the write fails and must surface as ReportError rather than pass
    // silently.
    EXPECT_THROW(report.saveToFile(QStringLiteral("/proc/no/such/folder/x.tkt")), ReportError);
}

// A newer minor version (1.4) still loads. Its extra attributes and elements are kept and written
// back, and the version is not lowered on save.
TEST(TemplateFile, KeepsContentOfANewerMinorVersion)
{
    Report report;
    report.loadFromFile(fixturePath(QStringLiteral("newer-minor.tkt")));
    EXPECT_EQ(report.formatVersion(), QStringLiteral("1.4"));
    EXPECT_NE(report.findObject<MemoView>(QStringLiteral("mmOwnerName")), nullptr);
    // Code128 is present in the saved text as a Barcode1D element, yet the model offers no object
    // by that name.
    EXPECT_EQ(report.findObject(QStringLiteral("Code128")), nullptr); // not an object of this version

    const QByteArray saved = report.saveToData();
    // Each fragment must reappear verbatim in the save, including the &lt; escape inside an
    // attribute value.
    for (const char* kept :
         {"version=\"1.4\"", "colourProfile=\"sRGB\"", "duplex=\"long-edge\"", "<Watermark text=\"COPY\"",
          "<Font family=\"Arial\"/>", "gutter=\"5\"", "keepTogether=\"true\"", "shadow=\"2\"",
          "<Highlight condition=\"Value &lt; 0\"", "<Barcode1D name=\"Code128\""}) {
        EXPECT_TRUE(saved.contains(kept)) << kept << "\n" << saved.toStdString();
    }
    // A second round trip must give the same bytes, so kept content is written in a stable
    // position.
    Report again;
    again.loadFromData(saved);
    EXPECT_EQ(again.saveToData(), saved);
}

// Describes one broken fixture: its file name, the 1-based line the error must report, and a
// fragment the message must contain. An empty fragment adds no check, because every string
// contains it.
struct BrokenCase {
    const char* file;
    qint64 line;
    const char* fragment;
};

// Each fixture is loaded into a report first filled with every kind. The load must throw a
// ReportError that names the file, line and column.
TEST(TemplateFile, BrokenFilesNameLineAndColumnAndLeaveTheEmptyReport)
{
    const BrokenCase cases[] = {
        {"broken-not-xml.tkt", 1, ""},
        {"broken-wrong-root.tkt", 2, "root element is \"html\""},
        {"broken-bad-number.tkt", 6, "\"height\" is not a number: \"twelve\""},
        {"broken-unknown-kind.tkt", 7, "unknown element \"Gauge\""},
        {"broken-duplicate-names.tkt", 8, "\"memo1\" is already used"},
        {"broken-newer-major.tkt", 2, "newer version"},
        {"broken-entities.tkt", 5, "document type declarations are not allowed"},
        {"broken-truncated.tkt", 8, ""},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.file);
        Report report;
        buildEveryKind(report);
        try {
            report.loadFromFile(fixturePath(QString::fromLatin1(c.file)));
            // This line is reached only if the load did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const ReportError& error) {
            const QString message = error.message();
            EXPECT_TRUE(message.contains(QStringLiteral("line %1, column ").arg(c.line))) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.fragment))) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.file))) << message.toStdString();
            EXPECT_EQ(error.line(), c.line);
            // Only a positive column is required; the exact column depends on each fixture's text.
            EXPECT_GT(error.column(), 0);
        }
        expectEmptyReport(report);
    }
}

TEST(TemplateFile, StaysWithinItsLimits)
{
    // An oversized file is refused before it is read.
    const QString big = testsupport::freshFolder(QStringLiteral("limits")) + QStringLiteral("/big.tkt");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is one byte over kMaxFileBytes. resize extends it with zero bytes, so the test
        // never builds a large buffer in memory.
        ASSERT_TRUE(file.resize(TemplateFile::kMaxFileBytes + 1));
    }
    Report report;
    EXPECT_THROW(report.loadFromFile(big), ReportError);
    expectEmptyReport(report);

    // Too many objects, and elements nested too deep.
    QByteArray many = "<MorvendaReport version=\"1.0\"><ReportPage name=\"P\"><Band name=\"B\" type=\"MasterData\">";
    for (int i = 0; i <= TemplateFile::kMaxObjects; ++i) {
        many += "<Memo name=\"m" + QByteArray::number(i) + "\"/>";
    }
    many += "</Band></ReportPage></MorvendaReport>";
    try {
        report.loadFromData(many);
        ADD_FAILURE() << "loaded";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("more than 50000 objects")))
            << error.message().toStdString();
        EXPECT_EQ(error.line(), 1);
    }
    // The 100 X elements are never closed, yet the message must be about nesting. So the depth
    // limit has to stop the load before the document's end is reached.
    QByteArray deep = "<MorvendaReport version=\"1.9\">";
    for (int i = 0; i < 100; ++i) {
        deep += "<X>";
    }
    try {
        report.loadFromData(deep);
        ADD_FAILURE() << "loaded";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nested more than"))) << error.message().toStdString();
    }
    // After two refused loads from data, the report must still be the empty one.
    expectEmptyReport(report);
}

// A roll preset or a page background raises the written version to 1.3. Content without either
// keeps version 1.1 and its exact bytes.
TEST(TemplateFile, RollAndBackgroundNeedMinorThreeAndAnOlderFileKeepsItsBytes)
{
    // A file that uses nothing of minor 3 (every kind, written as 1.1) comes back byte for byte.
    Report every;
    buildEveryKind(every);
    const QByteArray oldBytes = every.saveToData();
    ASSERT_TRUE(oldBytes.contains("<MorvendaReport version=\"1.1\""));
    Report reread;
    reread.loadFromData(oldBytes);
    EXPECT_EQ(reread.saveToData(), oldBytes);
    // A page read from a 1.1 file is not a roll.
    EXPECT_FALSE(reread.reportPages().front()->isRoll());

    // Each case changes the first report page in one minor-3 feature. The save must then be
    // labelled 1.3, round trip byte for byte, and keep the page's roll flag, paper width, left
    // margin and background image.
    struct Case {
        const char* name;
        void (*change)(ReportPage&);
    };
    const Case cases[] = {
        {"roll", [](ReportPage& page) { page.applyRollPreset(QStringLiteral("Roll 58 mm")); }},
        {"background", [](ReportPage& page) { page.setBackgroundImage(pngBytes(4, 6, Qt::red)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report changed;
        changed.loadFromData(oldBytes);
        c.change(*changed.reportPages().front());
        const QByteArray saved = changed.saveToData();
        // Only the first 200 bytes are printed on failure, which is enough to show the root
        // element.
        EXPECT_TRUE(saved.contains("<MorvendaReport version=\"1.3\"")) << saved.left(200).toStdString();
        Report back;
        back.loadFromData(saved);
        EXPECT_EQ(back.saveToData(), saved);
        const ReportPage& page = *back.reportPages().front();
        const ReportPage& expected = *changed.reportPages().front();
        EXPECT_EQ(page.isRoll(), expected.isRoll());
        EXPECT_EQ(page.paperWidthMm(), expected.paperWidthMm());
        EXPECT_EQ(page.leftMarginMm(), expected.leftMarginMm());
        EXPECT_EQ(page.backgroundImage(), expected.backgroundImage());
    }
}
