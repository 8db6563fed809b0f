// morvenda-cli check as a program: the findings it prints for the built-in templates and for
// templates and data that would print badly, and its exit code.

#include "clirun.h"

#include "data/firebirddatamodule.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/report.h"
#include "support/testenvironment.h"
#include "ticket/ticketforms.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using clitest::CliRun;
using clitest::runCli;

// "warning: mmNetWeight: the text is cut ..." -> "warning: mmNetWeight"
QStringList heads(const QString& output)
{
    // Keeps, for each non-empty output line, the text up to its second ": ", so "error:
    // frxDBDataset1Company: unknown field ..." becomes "error: frxDBDataset1Company"; a line with
    // a single ": " is kept whole.
    QStringList out;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        out << line.section(QStringLiteral(": "), 0, 1);
    }
    return out;
}

// Joins the lines with newlines so that EXPECT_EQ compares two lists as one string, order
// included, and prints both readably when they differ.
std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Every test starts from a freshly created demo database made through the command line, and the
// database is removed again afterwards, so rows added by runScript never reach the next test.
class CheckCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old file is removed first, so create-database starts without the previous test's
        // database.
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        // A failing create-database ends the test here, before any check runs against a missing
        // database.
        ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
        // Templates and scripts written by the tests go into this folder.
        m_folder = testsupport::freshFolder(QStringLiteral("check-command"));
    }
    void TearDown() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }

    // Writes the statements to script.sql in the test folder and runs them with the run-script
    // command; as the callers show, each statement ends with a "#endl" line.
    void runScript(const QByteArray& statements)
    {
        // Opening WriteOnly truncates the file, so each call replaces the previous script rather
        // than adding to it.
        QFile script(m_folder + QStringLiteral("/script.sql"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(statements);
        script.close();
        const CliRun run = runCli({QStringLiteral("run-script"), script.fileName()});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }

    QString m_folder;
};

} // namespace

// Both built-in templates with the demo data give only warnings, and exactly the listed ones in
// this order.
TEST_F(CheckCommandTest, BuiltInTemplatesWithDemoDataHaveNoErrors)
{
    // With the Arabic faces installed here, three captions of the stored layout (and the third
    // custom-field title of the demo database) are a millimetre or two wider than their memos; the
    // demo ticket prints them without word wrap, a little smaller, whole. The multi-weighing ticket
    // of the demo weighing runs onto a second page, whose detail rows start below the sheet's blank
    // edge although the template has no top margin.
    const struct {
        // name labels the case in SCOPED_TRACE, builtin is the argument after --builtin, heads the
        // expected severity and memo of each finding.
        const char* name;
        QString builtin;
        QStringList heads;
    } cases[] = {
        {"single", QStringLiteral("single"),
         {QStringLiteral("warning: mmNetWeight"), QStringLiteral("warning: mmCompanyAddress"),
          QStringLiteral("warning: mmCompanyFax"), QStringLiteral("warning: mmCustomField3")}},
        {"multi", QStringLiteral("multi"),
         {QStringLiteral("warning: mmNetWeight"), QStringLiteral("warning: mmCompanyAddress"),
          QStringLiteral("warning: mmCompanyFax")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli({QStringLiteral("check"), QStringLiteral("--builtin"), c.builtin, QStringLiteral("--demo")});
        // Warnings alone leave the exit code at 0; an error finding gives 1, as the misspelt-field
        // test shows.
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // Comparing only the heads ties the test to the number, order, severity and memo of the
        // findings, not to the wording of each one.
        EXPECT_EQ(text(heads(run.output)), text(c.heads)) << run.output.toStdString();
        // The full wording is checked once, for the net weight caption that prints smaller.
        EXPECT_TRUE(run.output.contains(QStringLiteral("warning: mmNetWeight: the font shrinks from 21 to 20 pixels")))
            << run.output.toStdString();
    }
}

// The memo's text is pointed at a field the dataset does not have and the template is saved as a
// file, so the check reads it like an operator's template.
TEST_F(CheckCommandTest, AMisspeltFieldIsAnErrorNamingTheMemo)
{
    report::Report bad;
    bad.loadFromData(ticket::builtinSingleTemplate());
    bad.findObject<report::MemoView>(QStringLiteral("frxDBDataset1Company"))
        ->setText(QStringLiteral("[frxDBDataset1.\"Compny\"]"));
    const QString path = m_folder + QStringLiteral("/misspelt.tkt");
    bad.saveToFile(path);

    // Both data choices are tried: the unknown field must be found whichever data fills the
    // template.
    for (const char* data : {"--demo", "--longest"}) {
        SCOPED_TRACE(data);
        const CliRun run =
            runCli({QStringLiteral("check"), QStringLiteral("--template"), path, QString::fromLatin1(data)});
        // The finding is written to the output and the command still exits 1; the error stream
        // stays empty because the command itself did not fail.
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        // startsWith requires the error to be the first line, ahead of any warnings.
        EXPECT_TRUE(run.output.startsWith(
            QStringLiteral("error: frxDBDataset1Company: unknown field \"Compny\" in dataset \"frxDBDataset1\"\n")))
            << run.output.toStdString();
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    }
}

TEST_F(CheckCommandTest, LongestStoredValuesNameTheMemoTheyCut)
{
    // A client with a name at the column's full width that no weighing uses yet: the check still
    // finds it, because it asks the column for its longest value.
    const QByteArray longName = QString(100, QChar(0x0634)).replace(10, 1, QLatin1Char(' ')).toUtf8();
    // The baseline, taken before the long name exists, has no finding for the company memo.
    const CliRun before = runCli({QStringLiteral("check"), QStringLiteral("--builtin"), QStringLiteral("single"),
                                  QStringLiteral("--longest")});
    EXPECT_EQ(before.exitCode, 0) << before.errors.toStdString();
    EXPECT_FALSE(before.output.contains(QStringLiteral("frxDBDataset1Company:"))) << before.output.toStdString();

    // The new client is used by no weighing; only a check that asks the column for its longest
    // value can see it.
    runScript("insert into tblCompanies (NAME, CODE, USRID, POSVISIBLE) values ('" + longName +
              "', 'C-009', 1, 1)\n#endl\n");
    const CliRun after = runCli({QStringLiteral("check"), QStringLiteral("--builtin"), QStringLiteral("single"),
                                 QStringLiteral("--longest")});
    EXPECT_EQ(after.exitCode, 0) << after.errors.toStdString();
    EXPECT_TRUE(after.output.contains(QStringLiteral("warning: frxDBDataset1Company: the text is cut with this data: ")))
        << after.output.toStdString();
    // Only the company's memo changed its verdict: it prints smaller, and still cut.
    QStringList added = heads(after.output);
    for (const QString& head : heads(before.output)) {
        added.removeOne(head);
    }
    EXPECT_EQ(text(added), "warning: frxDBDataset1Company\nwarning: frxDBDataset1Company");
}

// Each case gives the check arguments, the expected exit code and a text expected in the output
// and in the error stream; a choice that cannot be used exits 1 and says why on the error stream.
TEST_F(CheckCommandTest, DataChoicesAndTheirFailures)
{
    const struct {
        const char* name;
        QStringList args;
        int exitCode;
        QString inOutput;
        QString inErrors;
    } cases[] = {
        {"column widths cut the address", {QStringLiteral("--builtin"), QStringLiteral("single")}, 0,
         QStringLiteral("warning: frxDBDataset1CompanyAddress: the text is cut with this data: "), {}},
        {"a stored weighing", {QStringLiteral("--builtin"), QStringLiteral("multi"), QStringLiteral("--ticket"), QStringLiteral("1")},
         0, QStringLiteral("warning: mmNetWeight: the font shrinks from 21 to 20 pixels"), {}},
        {"no such weighing", {QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--ticket"), QStringLiteral("999")},
         1, {}, QStringLiteral("999")},
        {"two data choices", {QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--demo"), QStringLiteral("--longest")},
         1, {}, QStringLiteral("give at most one of --demo, --ticket NUMBER or --longest")},
        {"no template", {QStringLiteral("--demo")}, 1, {}, QStringLiteral("--builtin single|multi or --template FILE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs the check command followed by its own arguments.
        const CliRun run = runCli(QStringList{QStringLiteral("check")} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(c.inOutput)) << run.output.toStdString();
        EXPECT_TRUE(run.errors.contains(c.inErrors)) << run.errors.toStdString();
    }
}

// Each case loads the built-in single ticket, removes or hides the listed memos, saves it over the
// same file and checks it with the demo data.
TEST_F(CheckCommandTest, ATicketWithoutWhatAnInspectorReadsNamesWhatIsMissing)
{
    // The built-in single ticket with memos taken away (or hidden), and the warnings that name it.
    const struct {
        const char* name;
        QStringList removed;
        QStringList hidden;
        QStringList expected;
    } cases[] = {
        {"no net weight", {QStringLiteral("frxDBDataset1NETWEIGHT")}, {},
         {QStringLiteral("warning: the ticket prints no net weight (frxDBDataset1.\"NETWEIGHT\")")}},
        {"net weight without its caption", {QStringLiteral("mmNetWeight")}, {},
         {QStringLiteral("warning: frxDBDataset1NETWEIGHT: the net weight prints without its caption on the same row")}},
        {"no plate and no ticket number", {QStringLiteral("frxDBDataset1TrkPlate"), QStringLiteral("frxDBDataset1TICKETNUMBER")}, {},
         {QStringLiteral("warning: the ticket prints no ticket number (frxDBDataset1.\"TICKETNUMBER\")"),
          QStringLiteral("warning: the ticket prints no vehicle plate (frxDBDataset1.\"TrkPlate\")")}},
        {"one of the dates is enough", {QStringLiteral("frxDBDataset1FIRSTWEIGHTDATETIME")}, {}, {}},
        {"no date", {QStringLiteral("frxDBDataset1FIRSTWEIGHTDATETIME"), QStringLiteral("frxDBDataset1SECONDWEIGHTDATETIME")}, {},
         {QStringLiteral("warning: the ticket prints no date and time (frxDBDataset1.\"FIRSTWEIGHTDATETIME\" or "
                         "frxDBDataset1.\"SECONDWEIGHTDATETIME\")")}},
        {"hidden weights print nothing", {}, {QStringLiteral("frxDBDataset1FIRSTWEIGHT"), QStringLiteral("frxDBDataset1SECONDWEIGHT")},
         {QStringLiteral("warning: the ticket prints no gross weight (frxDBDataset1.\"SECONDWEIGHT\")"),
          QStringLiteral("warning: the ticket prints no tare weight (frxDBDataset1.\"FIRSTWEIGHT\")")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report::Report ticketTemplate;
        ticketTemplate.loadFromData(ticket::builtinSingleTemplate());
        for (const QString& name : c.removed) {
            // findObject must find every listed name, since its result is passed straight to
            // removeObject.
            ticketTemplate.removeObject(ticketTemplate.findObject(name));
        }
        for (const QString& name : c.hidden) {
            // A hidden memo counts as printing nothing, just like a removed one.
            ticketTemplate.findObject<report::MemoView>(name)->setVisible(false);
        }
        const QString path = m_folder + QStringLiteral("/incomplete.tkt");
        ticketTemplate.saveToFile(path);
        const CliRun run = runCli({QStringLiteral("check"), QStringLiteral("--template"), path, QStringLiteral("--demo")});
        // Missing content is reported as warnings, so the exit code stays 0.
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        QStringList missing;
        // Only the lines about missing content or a missing caption are compared, so the font and
        // width warnings of the ticket do not enter the comparison.
        for (const QString& line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.contains(QStringLiteral("the ticket prints no")) || line.contains(QStringLiteral("without its caption"))) {
                missing << line;
            }
        }
        EXPECT_EQ(text(missing), text(c.expected)) << run.output.toStdString();
    }
}

TEST_F(CheckCommandTest, ATemplateThatHidesAManualWeighingSaysSoOnce)
{
    // The three templates an installation starts from, and the built-in single ticket changed the
    // way an operator changes it (or as saved from a built-in that had no weight-source mark yet).
    const QString roll = m_folder + QStringLiteral("/roll-80mm.tkt");
    {
        QFile file(roll);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ticket::builtinRollTemplate());
    }
    const QString finding = QStringLiteral(
        "warning: a weighing entered by hand or edited prints without saying so (the ticket prints neither "
        "frxDBDataset1.\"SaveTypeMark\" nor frxDBDataset1.\"SaveTypeName\")");
    const struct {
        const char* name;
        QStringList choice;     // a template given as it is
        QStringList removed;    // else the built-in single ticket without these memos
        QString hidden;         // ... with this memo hidden
        QString ownText;        // ... with the mark memo printing this text instead
        bool warned;
    } cases[] = {
        {"single", {QStringLiteral("--builtin"), QStringLiteral("single")}, {}, {}, {}, false},
        {"multi", {QStringLiteral("--builtin"), QStringLiteral("multi")}, {}, {}, {}, false},
        {"roll", {QStringLiteral("--template"), roll}, {}, {}, {}, false},
        {"saved before the marks", {}, {QStringLiteral("mmSaveTypeMark"), QStringLiteral("mmCopyMark")}, {}, {}, true},
        {"mark hidden", {}, {}, QStringLiteral("mmSaveTypeMark"), {}, true},
        {"the full text in words of its own", {}, {}, {},
         QStringLiteral("[frxDBDataset1.\"SaveTypeName\"] weighing"), false},
        {"another field in its place", {}, {}, {}, QStringLiteral("[frxDBDataset1.\"VehicleType\"]"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty choice means the template is built from the built-in single ticket with the
        // case's changes and saved as changed.tkt.
        QStringList choice = c.choice;
        if (choice.isEmpty()) {
            report::Report changed;
            changed.loadFromData(ticket::builtinSingleTemplate());
            for (const QString& name : c.removed) {
                changed.removeObject(changed.findObject(name));
            }
            auto* mark = changed.findObject<report::MemoView>(QStringLiteral("mmSaveTypeMark"));
            if (!c.hidden.isEmpty()) {
                mark->setVisible(false);
            }
            // The data set and field are cleared so the memo prints only its text; "SaveTypeName"
            // inside that text still counts as printing the mark, while "VehicleType" does not.
            if (!c.ownText.isEmpty()) {
                mark->setDataSet({});
                mark->setDataField({});
                mark->setText(c.ownText);
            }
            choice = {QStringLiteral("--template"), m_folder + QStringLiteral("/changed.tkt")};
            changed.saveToFile(choice.last());
        }
        // Every template is checked both with the demo data and with stored weighing 2.
        for (const QString& data : {QStringLiteral("--demo"), QStringLiteral("--ticket")}) {
            SCOPED_TRACE(data.toStdString());
            QStringList arguments = QStringList{QStringLiteral("check")} + choice + QStringList{data};
            if (data == QStringLiteral("--ticket")) {
                arguments << QStringLiteral("2"); // entered by hand
            }
            const CliRun run = runCli(arguments);
            EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
            // The filter keeps only the lines about a weighing entered by hand, so the finding
            // must appear exactly once, or not at all.
            const QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                          .filter(QStringLiteral("entered by hand"));
            EXPECT_EQ(text(lines), text(c.warned ? QStringList{finding} : QStringList{})) << run.output.toStdString();
        }
        // For the templates saved without the marks, choice[0] and choice[1] are "--template" and
        // the saved file, and rendering weighing 2 to a PDF must still succeed.
        if (!c.removed.isEmpty()) {
            // A template saved without the marks still prints the weighing.
            const CliRun render = runCli({QStringLiteral("render"), choice[0], choice[1], QStringLiteral("--ticket"),
                                          QStringLiteral("2"), QStringLiteral("--pdf"), m_folder + QStringLiteral("/old.pdf")});
            EXPECT_EQ(render.exitCode, 0) << render.errors.toStdString();
        }
    }
}
