// The designer launch: the run modes, the readied template, the host settings and template files,
// with the real designer window (offscreen) driven by the test.

#include "data/firebirddatamodule.h"
#include "designer/designerlaunch.h"
#include "platform/report/model/memoview.h"
#include "platform/reportdesigner/inspector/datatree.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "platform/reportdesigner/window/filedialogprovider.h"
#include "platform/reportdesigner/dialogs/templatecheckpanel.h"
#include "platform/reportdesigner/window/templatefiles.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/sqlquery.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "ticket/ticketforms.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Answers the file dialogs with prepared names and remembers what it was asked.
class ScriptedDialogs final : public reportdesigner::FileDialogProvider {
public:
    // Records the start folder and the filter of each open request and answers with `answer`. The
    // filter list is shared with saveFileName, so its order is the order of the calls across both
    // dialogs.
    QString openFileName(QWidget*, const QString&, const QString& dir, const QString& filter) override
    {
        openDirs.append(dir);
        filters.append(filter);
        return answer;
    }
    // Records the folder, the filter and the default suffix of each save request and answers with
    // the same `answer`. A name typed without an extension therefore reaches the caller without
    // one.
    QString saveFileName(QWidget*, const QString&, const QString& dir, const QString& filter,
                         const QString& suffix) override
    {
        saveDirs.append(dir);
        filters.append(filter);
        suffixes.append(suffix);
        return answer;
    }
    // Returned unchanged by both dialogs, whichever one was asked.
    QString answer;
    // Each list gets one entry per call, appended in call order. Tests read first() only after
    // checking the count.
    QStringList openDirs, saveDirs, filters, suffixes;
};

// A database with three custom fields A, B, C in use and weighing 1 with two sub-weighings.
std::unique_ptr<data::TFirebirdDataModule> installation()
{
    // Numbers the database files, launch-0.fdb, launch-1.fdb and so on, so every call in one test
    // program gets a file of its own.
    static int counter = 0;
    const QString path = testsupport::createSchemaDatabase(QStringLiteral("launch-%1.fdb").arg(counter++));
    auto module = testsupport::connectModule(path);
    // Three rows in use, titled A, B and C in that order. The test reads them back as the captions
    // of custom fields 1 to 3.
    for (const char* title : {"A", "B", "C"}) {
        testsupport::execSql(
            *module, QStringLiteral("insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE) "
                                    "values ('t', 'Y', '%1', 0)")
                         .arg(QLatin1String(title)));
    }
    // Declares three custom fields in use. With this count the readied template keeps
    // mmCustomField1 to 3 and has no mmCustomField4.
    testsupport::execSql(
        *module,
        QStringLiteral("insert into tblConfig (CONFIGPARAM, CONFIGVALUE) values ('BACKUP_FIELDS_COUNT', '3')"));
    // One product, then weighing 1, then two sub-weighings that point at weighing 1 and product 1
    // by id, with nets of 9550 and 9600. The multi-weighing mode later opens exactly these two
    // rows.
    testsupport::execSql(*module, QStringLiteral("insert into tblProducts (NAME) values ('رمل')"));
    testsupport::execSql(*module, QStringLiteral("insert into tblWeights (TICKETNUMBER) values (1)"));
    testsupport::execSql(*module,
                         QStringLiteral("insert into tblSubWeights (TBLID, PRDID, NETWEIGHT) values (1, 1, 9550)"));
    testsupport::execSql(*module,
                         QStringLiteral("insert into tblSubWeights (TBLID, PRDID, NETWEIGHT) values (1, 1, 9600)"));
    return module;
}

class LaunchTest : public ::testing::Test {
protected:
    // The ticket form reached through designer::RepWeightTicketSample1() is still there after
    // LaunchDesigner returns. Releasing it after each test keeps one test's form out of the next.
    void TearDown() override { designer::ReleaseTicketForm(); }
    testsupport::RecordingPresenter presenter;
};

} // namespace

TEST(DesignerComponentTest, ShadesTheWorkspaceAndNamesTicketFilesExactly)
{
    // A default-built component, with MultiWeighing left as constructed, gives the settings
    // checked here.
    const reportdesigner::DesignerSettings settings = designer::DesignerComponent().settings();
    EXPECT_FALSE(settings.gradientStart.isValid()) << "the window colour, resolved when drawn";
    EXPECT_EQ(settings.gradientEnd, QColor(218, 214, 182));
    EXPECT_EQ(settings.fileFilter, QStringLiteral("Kestrova Ticket(*.tkt)|*.tkt"));
    // toQtFilter keeps the part before the '|', so "Name(*.tkt)|*.tkt" becomes "Name(*.tkt)". The
    // dialogs below receive that form.
    EXPECT_EQ(reportdesigner::toQtFilter(settings.fileFilter), QStringLiteral("Kestrova Ticket(*.tkt)"));
}

TEST(DesignerComponentTest, RecoveryCopiesNameTheTicketOfTheRun)
{
    // Each case pairs a run mode with the recovery settings it must give. takesUnnamed is true
    // only for the single-weighing ticket.
    struct Case {
        const char* name;
        bool multi;
        const char* recoveryTemplate;
        const char* title;
        bool takesUnnamed; // copies from before copies named their ticket
    };
    const Case cases[] = {
        {"single weighing", false, "single", "single-weighing ticket", true},
        {"multi weighing", true, "multi", "multi-weighing ticket", false},
    };
    // A new component for each case, so one case's MultiWeighing never carries into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        designer::DesignerComponent component;
        component.MultiWeighing = c.multi;
        const reportdesigner::DesignerSettings settings = component.settings();
        EXPECT_EQ(settings.recoveryTemplate, QLatin1String(c.recoveryTemplate));
        EXPECT_EQ(settings.recoveryTemplateTitle, QLatin1String(c.title));
        EXPECT_EQ(settings.recoveryTakesUnnamedCopies, c.takesUnnamed);
    }
}

TEST_F(LaunchTest, SingleModeShowsTheInstallationsCaptionsAndSavesTemplates)
{
    auto module = installation();
    ScriptedDialogs dialogs;
    // The ticket templates folder under the test root. The save dialog must be started there.
    const QString templates =
        QDir(testsupport::testRoot()).filePath(QStringLiteral("common-documents/Dalvoren/Kestrova/ticket_templates"));
    dialogs.answer = templates + QStringLiteral("/my-ticket"); // typed without extension
    QString captionBefore, captionAfter;
    QByteArray saved;
    designer::DesignOptions options;
    options.fileDialogs = &dialogs;
    // drive is called with the shown window before LaunchDesigner returns. The values it captures
    // by reference are checked after the launch.
    options.drive = [&](reportdesigner::DesignerWindow& window) {
        captionBefore = window.windowTitle();
        // A picture of the real window, kept beside the test programs for people to look at.
        window.resize(1400, 900);
        // The folder is created first because saving an image into a folder that does not exist
        // fails.
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/designer-screenshots"));
        window.grab().save(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/designer-screenshots/ticket-single.png"));
        // A failing ASSERT inside the lambda returns only from the lambda, not from the test.
        ticket::TRepWeightTicketSample1* form = designer::RepWeightTicketSample1();
        ASSERT_NE(form, nullptr);
        report::Report& r = form->frxReport1;
        // Captions come from the titles of the custom field rows: A first, C third. With a count
        // of 3 there is no fourth memo.
        EXPECT_EQ(r.findObject<report::MemoView>(QStringLiteral("mmCustomField1"))->text(), QStringLiteral("A"));
        EXPECT_EQ(r.findObject<report::MemoView>(QStringLiteral("mmCustomField3"))->text(), QStringLiteral("C"));
        EXPECT_EQ(r.findObject(QStringLiteral("mmCustomField4")), nullptr);
        // The barcode's position in the readied single template, to within 1e-5.
        EXPECT_NEAR(r.findObject(QStringLiteral("TicketBarcode"))->top(), 574.37044, 1e-5);
        // Saving an untitled document goes through the scripted save dialog, which answers
        // my-ticket.
        EXPECT_TRUE(window.files()->save());
        captionAfter = window.windowTitle();
        // The serialized report after saving, kept to compare with the reopened file.
        saved = r.saveToData();
    };
    // No arguments, so the single-weighing mode, as the flag checked next shows.
    designer::LaunchDesigner(*module, {}, options);
    EXPECT_FALSE(designer::MultiWeighingMode);
    EXPECT_EQ(captionBefore, QStringLiteral("Morvenda - Untitled.tkt"));
    // The caption gains the tkt suffix passed to the dialog, even though the answer had none.
    EXPECT_EQ(captionAfter, QStringLiteral("Morvenda - my-ticket.tkt"));
    ASSERT_EQ(dialogs.saveDirs.size(), 1);
    // Compared as canonical paths, so a different spelling of the same folder still matches.
    EXPECT_EQ(QDir(dialogs.saveDirs.first()).canonicalPath(), QDir(templates).canonicalPath());
    EXPECT_EQ(dialogs.suffixes.first(), QStringLiteral("tkt"));
    EXPECT_EQ(dialogs.filters.first(), QStringLiteral("Kestrova Ticket(*.tkt)"));

    // The saved file reopens with the same content.
    const QString file = templates + QStringLiteral("/my-ticket.tkt");
    ASSERT_TRUE(QFileInfo::exists(file));
    report::Report reopened;
    reopened.loadFromFile(file);
    EXPECT_EQ(reopened.findObject<report::MemoView>(QStringLiteral("mmCustomField2"))->text(), QStringLiteral("B"));
    EXPECT_EQ(reopened.findObject(QStringLiteral("mmCustomField4")), nullptr);
    reopened.setFileName(QString());
    // The reopened report, with its file name cleared, must serialize to as many bytes as the
    // designer's report did after saving. Only the sizes are compared.
    EXPECT_EQ(reopened.saveToData().size(), saved.size());
}

// The data tree names the ticket's fields as the installation does: the ticket's captions and the
// titles of the custom fields in use before the column names, the rest by their names alone.
TEST_F(LaunchTest, TheDataTreeShowsTheInstallationsTitlesOfTheFields)
{
    auto module = installation();
    QMap<QString, QString> shown;
    designer::DesignOptions options;
    options.drive = [&](reportdesigner::DesignerWindow& window) {
        // Exactly one top-level item named frxDBDataset1. Its children are the fields.
        const QList<QTreeWidgetItem*> sets =
            window.dataTree()->findItems(QStringLiteral("frxDBDataset1"), Qt::MatchExactly);
        ASSERT_EQ(sets.size(), 1);
        // Maps each column to its shown text. The column name is the text between the first and
        // second double quote of the tooltip.
        for (int i = 0; i < sets.first()->childCount(); ++i) {
            const QTreeWidgetItem* item = sets.first()->child(i);
            // The expression in the tooltip names the column.
            shown.insert(item->toolTip(0).section(QLatin1Char('"'), 1, 1), item->text(0));
        }
    };
    designer::LaunchDesigner(*module, {}, options);
    // Wraps the title and the column each in U+2068 and U+2069 (first-strong isolate, pop
    // directional isolate), so an Arabic title and a Latin column keep their own direction. For
    // example, titled("A", "CustomField1") gives FSI A PDI, then " (", then FSI CustomField1 PDI,
    // then ")".
    const auto titled = [](const QString& title, const char* column) {
        return QChar(0x2068) + title + QChar(0x2069) + QStringLiteral(" (") + QChar(0x2068) +
               QLatin1StringView(column) + QChar(0x2069) + QStringLiteral(")");
    };
    // The ticket's own captions come from the installation, not from the custom field rows.
    EXPECT_EQ(shown.value(QStringLiteral("TICKETNUMBER")), titled(QStringLiteral("رقم البطاقة"), "TICKETNUMBER"));
    EXPECT_EQ(shown.value(QStringLiteral("TrkPlate")), titled(QStringLiteral("رقم السيارة"), "TrkPlate"));
    EXPECT_EQ(shown.value(QStringLiteral("CustomField1")), titled(QStringLiteral("A"), "CustomField1"));
    EXPECT_EQ(shown.value(QStringLiteral("CustomField3")), titled(QStringLiteral("C"), "CustomField3"));
    // Not in use, or without a title: the column's name.
    EXPECT_EQ(shown.value(QStringLiteral("CustomField4")), QStringLiteral("CustomField4"));
    EXPECT_EQ(shown.value(QStringLiteral("TBLID")), QStringLiteral("TBLID"));
}

// Only "-m" as the first argument selects the multi-weighing mode. Upper case, a slash, a double
// dash, a trailing blank or another position all leave the single mode.
TEST_F(LaunchTest, MultiModeKeepsTheStoredTemplateAndOpensTheSubWeighings)
{
    struct Case {
        const char* name;
        QStringList arguments;
        bool multi;
    };
    const Case cases[] = {
        {"-m", {QStringLiteral("-m")}, true},
        {"-m with an extra argument", {QStringLiteral("-m"), QStringLiteral("extra")}, true},
        {"upper case -M", {QStringLiteral("-M")}, false},
        {"slash m", {QStringLiteral("/m")}, false},
        {"double dash", {QStringLiteral("--m")}, false},
        {"trailing blank", {QStringLiteral("-m ")}, false},
        {"-m not first", {QStringLiteral("x"), QStringLiteral("-m")}, false},
    };
    // Each case gets a fresh database and releases the form at the end of the loop body, because
    // TearDown runs only once, after all cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = installation();
        report::Report* designed = nullptr;
        designer::DesignOptions options;
        QStringList multiFields;
        options.drive = [&](reportdesigner::DesignerWindow& window) {
            ticket::TRepWeightTicketSample1* form = designer::RepWeightTicketSample1();
            // Which report the case designs. After the launch it is only checked to be non-null,
            // which proves the drive ran.
            designed = c.multi ? &form->repMultiWeightsTicket : &form->frxReport1;
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Morvenda - Untitled.tkt"));
            // Its unsaved work is kept, and offered, as the work of the ticket of this mode.
            EXPECT_EQ(window.settings().recoveryTemplate,
                      c.multi ? QStringLiteral("multi") : QStringLiteral("single"));
            // The data tree lists the sub-weighings' fields in the multi-weighing mode only.
            multiFields = window.dataTree()->fieldsOf(QStringLiteral("MultiWeights"));
            // The ticket's own fields are listed in both modes.
            EXPECT_FALSE(window.dataTree()->fieldsOf(QStringLiteral("frxDBDataset1")).isEmpty());
        };
        designer::LaunchDesigner(*module, c.arguments, options);
        // The arguments joined by '|' label each failure, for example "-m|extra".
        const std::string name = c.arguments.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(designer::MultiWeighingMode, c.multi) << name;
        ticket::TRepWeightTicketSample1* form = designer::RepWeightTicketSample1();
        ASSERT_NE(designed, nullptr);
        // The template preparation acts on the single template only.
        EXPECT_EQ(form->repMultiWeightsTicket.saveToData(), ticket::builtinMultiTemplate()) << name;
        EXPECT_EQ(form->frxReport1.findObject(QStringLiteral("mmCustomField4")), nullptr) << name;
        // The sub-weighings' client data set. It stays closed in the single mode.
        sql::ClientDataSet& subs = module->clientDataSet(QStringLiteral("cdsPosSubWeightsTemp"));
        EXPECT_EQ(multiFields.contains(QStringLiteral("NETWEIGHT")), c.multi) << name;
        EXPECT_EQ(multiFields.contains(QStringLiteral("lkProductName")), c.multi) << name;
        if (c.multi) {
            ASSERT_TRUE(subs.isActive()) << name;
            // The two sub-weighings inserted for weighing 1.
            EXPECT_EQ(subs.recordCount(), 2) << name;
            // The multi report's data set also offers the looked-up product name.
            ASSERT_NE(form->dsMultiWeights, nullptr);
            EXPECT_TRUE(form->dsMultiWeights->fieldNames().contains(QStringLiteral("lkProductName")));
        } else {
            EXPECT_FALSE(subs.isActive()) << name;
        }
        designer::ReleaseTicketForm();
    }
}

// A bare schema with no weighings. The multi mode still opens the sub-weighings' data set, with no
// rows.
TEST_F(LaunchTest, MultiModeWithoutWeighingOneOpensNoSampleRows)
{
    // A file name of its own, apart from the numbered ones from installation().
    const QString path = testsupport::createSchemaDatabase(QStringLiteral("launch-empty.fdb"));
    auto module = testsupport::connectModule(path);
    designer::DesignOptions options;
    // A drive that does nothing; only what the launch itself opened is checked.
    options.drive = [](reportdesigner::DesignerWindow&) {
    };
    designer::LaunchDesigner(*module, {QStringLiteral("-m")}, options);
    sql::ClientDataSet& subs = module->clientDataSet(QStringLiteral("cdsPosSubWeightsTemp"));
    EXPECT_TRUE(subs.isActive());
    EXPECT_EQ(subs.recordCount(), 0);
}

TEST_F(LaunchTest, RestrictedCommandsAreAbsent)
{
    auto module = installation();
    designer::DesignOptions options;
    options.drive = [](reportdesigner::DesignerWindow& window) {
        QStringList texts;
        // Mnemonic ampersands are removed and the text lowercased, so "&Preview" compares as
        // "preview".
        for (QAction* action : window.findChildren<QAction*>()) {
            texts.append(action->text().remove(QLatin1Char('&')).toLower());
        }
        for (const QString& absent : {QStringLiteral("new report"), QStringLiteral("preview"),
                                      QStringLiteral("variables"), QStringLiteral("report data")}) {
            // A prefix match, so longer commands such as "preview..." count as present too.
            for (const QString& text : texts) {
                EXPECT_FALSE(text.startsWith(absent)) << text.toStdString();
            }
        }
        // Save must remain, with or without the ellipsis.
        EXPECT_TRUE(texts.contains(QStringLiteral("save")) || texts.contains(QStringLiteral("save...")));
    };
    designer::LaunchDesigner(*module, {}, options);
}

TEST_F(LaunchTest, CheckTemplatePrintsValuesAsWideAsTheColumnsWithoutTouchingTheTemplate)
{
    auto module = installation();
    designer::DesignOptions options;
    options.drive = [](reportdesigner::DesignerWindow& window) {
        // The template's bytes before the check, kept to prove the check leaves them unchanged.
        const QByteArray before = window.document()->report()->saveToData();
        // Looked up by object name. A missing action fails the lambda before the trigger.
        QAction* check = window.action(QStringLiteral("actionCheckTemplate"));
        ASSERT_NE(check, nullptr);
        check->trigger();
        QStringList lines;
        for (const QListWidgetItem* item : window.checkPanel()->findingItems()) {
            lines.append(item->text());
        }
        const std::string shown = lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(lines.isEmpty());
        for (const QString& line : lines) {
            // Every finding is a warning; no line may carry another severity.
            EXPECT_TRUE(line.startsWith(QStringLiteral("warning: "))) << shown;
        }
        // The client's address column holds 500 characters; the memo shows a line or two of them.
        EXPECT_TRUE(lines.filter(QStringLiteral("warning: frxDBDataset1CompanyAddress: the text is cut")).size() == 1)
            << shown;
        // The check neither changes the template nor marks the document modified.
        EXPECT_EQ(window.document()->report()->saveToData(), before);
        EXPECT_FALSE(window.document()->isModified());
    };
    designer::LaunchDesigner(*module, {}, options);
}
