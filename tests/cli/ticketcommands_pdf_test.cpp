// The ticket PDF as an archive finds it: every caption of the built-in templates read back from the
// file exactly as it prints, and the document's title, creator, date and sheet read by pdfinfo.

#include "clirun.h"

#include "data/firebirddatamodule.h"
#include "support/readers.h"
#include "support/testenvironment.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using clitest::CliRun;
using clitest::runCli;

namespace {

// Runs pdfinfo on the file and returns its standard output. A run that does not finish within 60 s
// is recorded as a test failure, but the text read so far is still returned, so the field checks
// that follow fail and print it.
QString pdfInfo(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Finds the line that begins "Field:" anywhere in the output (multiline mode) and returns the rest
// of it, trimmed. For "Title:          1" it returns "1". When no line matches, the capture is
// empty, so a missing field compares as an empty string.
QString infoField(const QString& info, const QString& field)
{
    const auto match =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption).match(info);
    return match.captured(1).trimmed();
}

// The caption memos the item list names (the "mm" memos with a fixed text, headings aside), with
// the warnings preparation gave them.
struct Caption {
    QString name;
    QString text;
    QStringList warnings;
};

// Reads the items file as one JSON object per line. Blank or unparsable lines become empty
// objects, which have no name and so fall out at the name filter below.
std::vector<Caption> captionsOf(const QString& itemsPath)
{
    QFile file(itemsPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << itemsPath.toStdString();
    std::vector<Caption> captions;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString name = o.value(QStringLiteral("name")).toString();
        const QString text = o.value(QStringLiteral("text")).toString();
        // "mmNetWeight" with text is kept. "mmOwnerName" is dropped whatever its text. A memo
        // whose text is empty, or a name without the "mm" prefix, is also dropped.
        if (!name.startsWith(QStringLiteral("mm")) || name.startsWith(QStringLiteral("mmOwner")) || text.isEmpty()) {
            continue;
        }
        QStringList warnings;
        for (const auto& w : o.value(QStringLiteral("warnings")).toArray()) {
            warnings << w.toString();
        }
        captions.push_back({name, text, warnings});
    }
    return captions;
}

class TicketPdfTest : public ::testing::Test {
protected:
    // The database file is removed before the demo is created, so each test starts from the same
    // demo data. The ASSERT ends the test if creation fails.
    void SetUp() override
    {
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    }
    void TearDown() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }
};

} // namespace

TEST_F(TicketPdfTest, EveryCaptionOfTheBuiltInTemplatesReadsBackAsItPrints)
{
    // The demo ticket prints its captions without word wrap, a stored ticket wraps them. In Noto
    // Naskh Arabic bold, the narrowest installed Arabic face, three captions of the 105-unit column
    // measure 101.7 to 105.9 units where 101 fit (and a long custom-field title in the single
    // template likewise): they print a little smaller, whole, and no caption is cut.
    const QStringList shrunkOnEveryTicket = {QStringLiteral("mmNetWeight"), QStringLiteral("mmCompanyAddress"),
                                             QStringLiteral("mmCompanyFax")};
    struct Case {
        const char* name;
        QStringList source;
        QStringList shrunk;
    };
    const Case cases[] = {
        {"singleDemo",
         {QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--demo")},
         shrunkOnEveryTicket + QStringList{QStringLiteral("mmCustomField3")}},
        {"singleTicket1",
         {QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--ticket"), QStringLiteral("1")},
         shrunkOnEveryTicket + QStringList{QStringLiteral("mmCustomField3")}},
        {"multiTicket1",
         {QStringLiteral("--builtin"), QStringLiteral("multi"), QStringLiteral("--ticket"), QStringLiteral("1")},
         shrunkOnEveryTicket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes to a fresh folder, so a PDF or items file left by an earlier case is
        // never read.
        const QString folder = testsupport::freshFolder(QStringLiteral("pdf-captions"));
        const QString pdf = folder + QStringLiteral("/t.pdf");
        const QString items = folder + QStringLiteral("/items");
        const CliRun run = runCli(QStringList{QStringLiteral("render")} + c.source +
                                  QStringList{QStringLiteral("--pdf"), pdf, QStringLiteral("--items"), items});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // pdftotext gives each memo's line a line of its own.
        QStringList lines = testsupport::pdfText(pdf).split(QLatin1Char('\n'));
        for (QString& line : lines) {
            // Whitespace is collapsed on both sides of the comparison: here on the text layer, and
            // on the caption text at the top of the inner loop.
            line = line.simplified();
        }
        const std::vector<Caption> captions = captionsOf(items);
        // Requires at least 24 captions, so an items file that is empty or unread cannot pass the
        // per-caption checks with no captions to check.
        ASSERT_GE(captions.size(), 24u);
        QStringList shrunk;
        for (const Caption& caption : captions) {
            const QString text = caption.text.simplified();
            for (const QString& warning : caption.warnings) {
                EXPECT_TRUE(warning.contains(QStringLiteral("the text prints smaller")))
                    << caption.name.toStdString() << ": " << warning.toStdString();
            }
            if (!caption.warnings.isEmpty()) {
                shrunk << caption.name;
            }
            // The caption must equal a whole line of the text layer. A caption that is cut, or
            // that runs on into another memo's line, fails here.
            EXPECT_TRUE(lines.contains(text))
                << caption.name.toStdString() << " \"" << text.toStdString() << "\" not read back";
        }
        // The shrunk names are gathered in the items file's order, and QStringList equality
        // compares order as well as names.
        EXPECT_EQ(shrunk, c.shrunk);
    }
}

TEST_F(TicketPdfTest, DocumentTitleCreatorDateAndSheetAsTheTemplateSays)
{
    struct Case {
        const char* name;
        QStringList source;
        const char* title;
        const char* pageSize;
    };
    // The landscape fixture is read from the source tree; the built-in templates come from the
    // program itself.
    const QString landscape = testsupport::sourceDir() + QStringLiteral("/tests/fixtures/templates/landscape-a5.tkt");
    const Case cases[] = {
        {"ticketNumber",
         {QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--ticket"), QStringLiteral("1")},
         "1",
         "595 x 842 pts"},
        {"demoNamesTheTemplate",
         {QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--demo")},
         "frxReport1",
         "595 x 842 pts"},
        {"landscapeTemplateFile",
         {QStringLiteral("--template"), landscape, QStringLiteral("--demo")},
         "landscape-a5",
         "595 x 420 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = testsupport::freshFolder(QStringLiteral("pdf-info")) + QStringLiteral("/t.pdf");
        const CliRun run =
            runCli(QStringList{QStringLiteral("render")} + c.source + QStringList{QStringLiteral("--pdf"), pdf});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // The title follows the source: the ticket number, the template's report name for the
        // demo, or the template file's base name.
        const QString info = pdfInfo(pdf);
        EXPECT_EQ(infoField(info, QStringLiteral("Title")), QString::fromUtf8(c.title)) << info.toStdString();
        EXPECT_EQ(infoField(info, QStringLiteral("Creator")), QStringLiteral("Morvenda")) << info.toStdString();
        // pdfinfo prints the date as "Sun Dec 13 06:20:20 2026 UTC".
        EXPECT_TRUE(infoField(info, QStringLiteral("CreationDate")).contains(QString::number(QDate::currentDate().year())))
            << info.toStdString();
        // Only the start is compared, so any paper name pdfinfo appends after "pts" is accepted.
        // 595 x 420 pts is wider than tall.
        EXPECT_TRUE(infoField(info, QStringLiteral("Page size")).startsWith(QString::fromUtf8(c.pageSize)))
            << info.toStdString();
        // A rotation of 0 together with the 595 x 420 size shows the landscape sheet comes from
        // its dimensions, not from a rotated portrait page.
        EXPECT_EQ(infoField(info, QStringLiteral("Page rot")), QStringLiteral("0")) << info.toStdString();
    }
}
