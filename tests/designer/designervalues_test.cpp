// The designer's values view on a real installation: the demo placeholders, a stored weighing with
// Arabic values at full column widths and 16 custom fields, and the longest stored values, on both
// built-in templates; the database is only read.

#include "../cli/clirun.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "designer/designerlaunch.h"
#include "platform/report/check/templatecheck.h"
#include "platform/report/model/band.h"
#include "platform/report/model/page.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "platform/reportdesigner/window/templatefiles.h"
#include "platform/sql/sqlquery.h"
#include "support/readers.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "ticket/ticketforms.h"

#include <QAction>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

using reportdesigner::CanvasContent;

// The ticket number of the stored weighing. The tests show it as the chosen sample, and the CLI's
// 999 counterpart has no weighing.
constexpr int kTicket = 7;

// Arabic words repeated to exactly `length` characters, ending in a letter.
QString arabicText(const QString& word, int length)
{
    QString text;
    // Repeats the word plus a blank until the length is reached or passed. A four-letter word
    // gives five characters per round, so twenty rounds for 100.
    while (text.size() < length) {
        text += word + QLatin1Char(' ');
    }
    text.truncate(length);
    // Cutting to length can leave a blank at the end: with 100 from a four-letter word, the
    // hundredth character is the last round's blank. It is replaced by a fixed Arabic letter, so
    // the text keeps exactly `length` characters. A length of 0 gives an empty text and skips this
    // branch.
    if (text.endsWith(QLatin1Char(' '))) {
        text[length - 1] = QChar(0x0628);
    }
    return text;
}

// What installation() stored, kept so the tests can compare the shown values with it.
struct Installation {
    QString path;
    // The full-width client name, 100 characters. It is the longest client name but not the
    // weighing's client.
    QString company = arabicText(QStringLiteral("شركة"), 100);
    // The client the weighing refers to.
    QString shortCompany = QStringLiteral("شركة الرمال");
    // 500 characters, the full address column.
    QString address = arabicText(QStringLiteral("عنوان"), 500);
    QString plate = arabicText(QStringLiteral("لوحة"), 50);
    // Sixteen entries each, 50 characters, at index i-1 for custom field i.
    QStringList titles;
    QStringList values;
};

// Runs one statement, binding each map entry as the named parameter of its key. Nothing is read
// back.
void exec(data::TFirebirdDataModule& module, const QString& statement, const QVariantMap& params = {})
{
    sql::SqlQuery q(module.DBConnection);
    q.setSql(statement);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        q.setParam(it.key(), it.value());
    }
    q.execSql();
}

// 16 custom fields in use; weighing kTicket of the short-named client, and one more client with a
// name and an address at their full column widths.
Installation installation()
{
    static int counter = 0;
    Installation in;
    in.path = testsupport::createSchemaDatabase(QStringLiteral("values-%1.fdb").arg(counter++));
    auto module = testsupport::connectModule(in.path);
    data::TFirebirdDataModule& m = *module;
    // The short-named client is inserted first and the full-width one second. The weighing below
    // refers to client 1.
    exec(m, QStringLiteral("insert into tblCompanies (NAME, ADDRESS) values (:name, :address)"),
         {{QStringLiteral("name"), in.shortCompany}, {QStringLiteral("address"), QStringLiteral("الرياض")}});
    exec(m, QStringLiteral("insert into tblCompanies (NAME, ADDRESS) values (:name, :address)"),
         {{QStringLiteral("name"), in.company}, {QStringLiteral("address"), in.address}});
    exec(m, QStringLiteral("insert into tblTrucks (TRKPLATE) values (:plate)"), {{QStringLiteral("plate"), in.plate}});
    QString columns;
    QString params;
    QVariantMap weighing = {{QStringLiteral("ticket"), kTicket}};
    // For each i from 1 to 16: a title row naming table tblCustomField<i>, one value row in that
    // table, and the weighing column CF<i>ID set to 1.
    for (int i = 1; i <= 16; ++i) {
        in.titles << arabicText(QStringLiteral("عنوان%1").arg(i), 50);
        in.values << arabicText(QStringLiteral("قيمة%1").arg(i), 50);
        exec(m,
             QStringLiteral("insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE) "
                            "values (:table, 'Y', :title, 0)"),
             {{QStringLiteral("table"), QStringLiteral("tblCustomField%1").arg(i)},
              {QStringLiteral("title"), in.titles.last()}});
        exec(m, QStringLiteral("insert into tblCustomField%1 (FIELDVALUE) values (:value)").arg(i),
             {{QStringLiteral("value"), in.values.last()}});
        // These grow to ", CF1ID, ..., CF16ID" and to sixteen ", 1" entries, spliced into the
        // weighing insert by the two args.
        columns += QStringLiteral(", CF%1ID").arg(i);
        params += QStringLiteral(", 1");
    }
    exec(m, QStringLiteral("insert into tblConfig (CONFIGPARAM, CONFIGVALUE) values ('BACKUP_FIELDS_COUNT', '16')"));
    // 42870 minus 14250 gives the net of 28620.
    exec(m,
         QStringLiteral("insert into tblWeights (TICKETNUMBER, FIRSTWEIGHT, SECONDWEIGHT, NETWEIGHT, CMPID, TRKID%1) "
                        "values (:ticket, 14250, 42870, 28620, 1, 1%2)")
             .arg(columns, params),
         weighing);
    return in;
}

// Every row of the tables the values come from, as one fingerprint, read through its own connection.
QByteArray fingerprint(const QString& path)
{
    // Its own connection, opened and closed here, apart from any module the designer uses.
    auto module = testsupport::connectModule(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Of the custom value tables, only tblCustomField1 is read.
    for (const char* table : {"tblWeights", "tblCompanies", "tblTrucks", "tblBackupFields", "tblCustomField1",
                              "tblConfig"}) {
        sql::SqlQuery q(module->DBConnection);
        q.setSql(QStringLiteral("select * from %1").arg(QLatin1String(table)));
        q.open();
        for (; !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) {
                // Each value as text followed by "|", so neighbouring values cannot merge:
                // "ab","c" and "a","bc" hash differently.
                hash.addData(q.value(i).toString().toUtf8());
                hash.addData(QByteArrayView("|"));
            }
        }
    }
    return hash.result();
}

class ValuesViewTest : public ::testing::Test {
protected:
    void TearDown() override { designer::ReleaseTicketForm(); }

    // Runs the designer in a run mode on the installation, handing the shown window to `check`.
    void design(const Installation& in, const QStringList& arguments,
                const std::function<void(reportdesigner::DesignerWindow&)>& check)
    {
        // Each call opens a connection of its own to the installation's file. It ends when design
        // returns.
        auto module = testsupport::connectModule(in.path);
        designer::DesignOptions options;
        options.drive = [&](reportdesigner::DesignerWindow& window) {
            check(window);
            // The undo stack is marked clean after `check`, so whatever the check did is not left
            // as undone history when the drive ends.
            window.document()->undoStack()->setClean();
        };
        designer::LaunchDesigner(*module, arguments, options);
    }

    testsupport::RecordingPresenter presenter;
};

} // namespace

TEST_F(ValuesViewTest, SingleTemplateShowsPlaceholdersStoredAndLongestValues)
{
    const Installation in = installation();
    const QByteArray before = fingerprint(in.path);
    // One window goes through the expressions, demo values, the chosen sample, the longest values
    // and a failing sample, in that order.
    design(in, {}, [&](reportdesigner::DesignerWindow& window) {
        reportdesigner::DesignCanvas* canvas = window.canvas();
        report::Report* report = window.document()->report();
        const auto shown = [&](const char* name) {
            return canvas->shownText(report->findObject(QString::fromLatin1(name)));
        };
        // Before any content is chosen, a memo shows its expression.
        EXPECT_EQ(shown("frxDBDataset1Company"), QStringLiteral("[frxDBDataset1.\"Company\"]"));

        ASSERT_TRUE(window.showContent(CanvasContent::DemoValues));
        // Demo values are placeholders in angle brackets. A custom field's placeholder is its
        // stored title, so field 16 shows its title between < and >.
        EXPECT_EQ(shown("frxDBDataset1Company"), QStringLiteral("<العميل>"));
        EXPECT_EQ(shown("frxDBDataset1CustomField16"), QString(QLatin1Char('<') + in.titles[15] + QLatin1Char('>')));

        // showContent reports failure by returning false, so the ASSERT ends the lambda if the
        // sample cannot be shown.
        ASSERT_TRUE(window.showContent(CanvasContent::ChosenSample, kTicket));
        EXPECT_EQ(shown("frxDBDataset1Company"), in.shortCompany);
        EXPECT_EQ(shown("frxDBDataset1TrkPlate"), in.plate);
        EXPECT_EQ(shown("frxDBDataset1CustomField1"), in.values[0]);
        EXPECT_EQ(shown("frxDBDataset1CustomField16"), in.values[15]);
        // The short name fits its memo.
        EXPECT_FALSE(canvas->cutMemos().contains(QStringLiteral("frxDBDataset1Company")));

        // The longest client name of the database is not this weighing's: values as long as it, in
        // Arabic, do not fit; the plate, as long as the longest stored, does.
        ASSERT_TRUE(window.showContent(CanvasContent::LongestValues));
        EXPECT_EQ(shown("frxDBDataset1Company").size(), in.company.size());
        EXPECT_EQ(shown("frxDBDataset1TrkPlate").size(), in.plate.size());
        // cutMemos names the memos whose text overflows. The 500-character address is cut as well.
        EXPECT_TRUE(canvas->cutMemos().contains(QStringLiteral("frxDBDataset1Company")));
        EXPECT_TRUE(canvas->cutMemos().contains(QStringLiteral("frxDBDataset1CompanyAddress")));

        // A ticket number with no weighing is reported and the view stays as it was.
        EXPECT_FALSE(window.showContent(CanvasContent::ChosenSample, 999));
        // The failed request leaves both the content kind and the shown values unchanged.
        EXPECT_EQ(window.content(), CanvasContent::LongestValues);
        EXPECT_EQ(shown("frxDBDataset1Company").size(), in.company.size());
    });
    // Any write to the hashed tables changes the fingerprint.
    EXPECT_EQ(fingerprint(in.path), before) << "the values view wrote to the database";
}

TEST_F(ValuesViewTest, MultiTemplateShowsTheStoredWeighing)
{
    const Installation in = installation();
    design(in, {QStringLiteral("-m")}, [&](reportdesigner::DesignerWindow& window) {
        report::Report* report = window.document()->report();
        // With -m the designed report is the form's multi-weighing ticket.
        ASSERT_EQ(report, &designer::RepWeightTicketSample1()->repMultiWeightsTicket);
        // The ticket's own sample, a stored weighing, has its command among the contents.
        const QAction* stored = window.action(QStringLiteral("actionShowStoredWeighing"));
        ASSERT_NE(stored, nullptr);
        // The command's text with its mnemonic ampersand, on Ctrl+3.
        EXPECT_EQ(stored->text(), QStringLiteral("Show Stored &Weighing..."));
        EXPECT_EQ(stored->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
        ASSERT_TRUE(window.showContent(CanvasContent::ChosenSample, kTicket));
        QStringList shownValues;
        // Every object's shown text is collected, so the check finds the client's name without
        // naming its memo.
        for (const report::ReportObject* object : report->objects()) {
            shownValues.append(window.canvas()->shownText(object));
        }
        EXPECT_TRUE(shownValues.contains(in.shortCompany)) << shownValues.join(QLatin1Char('\n')).toStdString();
    });
}

// The station's own values reach every data view and the check as they reach print: the owner's
// heading from the machine settings, and the user's print offset, which moves views off the paper.
TEST_F(ValuesViewTest, DataViewsShowTheOwnersHeadingAndTheCheckJudgesTheUsersOffset)
{
    // Both values hold single quotes, so they must reach the views whole, quotes included.
    const QString name = QStringLiteral("مؤسسة أوبراين O'Brien للموازين");
    const QString address = QStringLiteral("شارع 'الملك' فهد، الرياض");
    // The owner's heading comes from machine settings and the offset from the user setting.
    // LoadInstallationSettings reads them into the running program before the designer starts.
    testsupport::writeMachineSetting(common::settingname::ownerName(), name);
    testsupport::writeMachineSetting(common::settingname::ownerAddress(), address);
    testsupport::writeUserSetting(common::settingname::printOffsetX(), QStringLiteral("100"));
    common::LoadInstallationSettings();
    // On leaving the test, even after a failed ASSERT, the guard clears the settings and reloads,
    // so later tests see none of them.
    const auto restore = qScopeGuard([] {
        testsupport::clearSettings();
        common::LoadInstallationSettings();
    });
    const Installation in = installation();
    // Both run modes on one installation: the empty list for single, -m for multi.
    for (const QStringList& mode : {QStringList(), QStringList{QStringLiteral("-m")}}) {
        SCOPED_TRACE(mode.join(QString()).toStdString());
        design(in, mode, [&](reportdesigner::DesignerWindow& window) {
            report::Report* report = window.document()->report();
            const auto shown = [&](const char* object) {
                return window.canvas()->shownText(report->findObject(QString::fromLatin1(object)));
            };
            // Without a data content, the memo shows its variable's expression.
            EXPECT_EQ(shown("mmOwnerName"), QStringLiteral("[vOwnerName]"));
            const std::pair<CanvasContent, int> contents[] = {{CanvasContent::DemoValues, 0},
                                                              {CanvasContent::ChosenSample, kTicket},
                                                              {CanvasContent::LongestValues, 0}};
            // Each data content in turn. Sample 0 goes with the two that take no ticket number.
            for (const auto& [content, sample] : contents) {
                SCOPED_TRACE(int(content));
                ASSERT_TRUE(window.showContent(content, sample));
                EXPECT_EQ(shown("mmOwnerName"), name);
                EXPECT_EQ(shown("mmOwnerAddress"), address);
            }

            // checkTemplate fills window.findings().
            window.checkTemplate();
            QStringList offFromOffset;
            for (const report::Finding& finding : window.findings()) {
                // The offset must not turn into OutsidePage findings. It has its own kind,
                // OffsetCut, whose message names the 100 mm.
                EXPECT_NE(finding.kind, report::Finding::Kind::OutsidePage) << finding.line().toStdString();
                if (finding.kind == report::Finding::Kind::OffsetCut) {
                    offFromOffset << finding.object;
                    EXPECT_TRUE(finding.message.startsWith(QStringLiteral("the print offset of 100 mm to the right moves it")))
                        << finding.line().toStdString();
                }
            }
            EXPECT_TRUE(offFromOffset.contains(QStringLiteral("mmOwnerName")))
                << offFromOffset.join(u' ').toStdString();
            // The heading is the station's: the template keeps its own empty variables.
            EXPECT_TRUE(report->variables().value(QStringLiteral("vOwnerName")).isEmpty());
            // The owner's name must not appear anywhere in the saved template's UTF-8 bytes.
            EXPECT_FALSE(report->saveToData().contains(name.toUtf8()));
        });
        // Released for each mode, because TearDown runs once after the loop.
        designer::ReleaseTicketForm();
    }
}

namespace {

// What the canvas shows of a template with the host's sample rows against what `render --items`
// lists for the same ticket: every printed view, where and as large as it prints, and every QR
// symbol with the payload it prints.
struct PrintedView {
    QString name;
    QString kind;
    // Where and as large as the view prints, in the units of the items file.
    QRectF rect;
    QString text;
};

// Drawn on the canvas where and as large as printed, to half a unit.
void expectSameBox(const QRectF& shown, const QRectF& printed)
{
    // Every edge and size must match to within 0.5.
    EXPECT_NEAR(shown.left(), printed.left(), 0.5);
    EXPECT_NEAR(shown.top(), printed.top(), 0.5);
    EXPECT_NEAR(shown.width(), printed.width(), 0.5);
    EXPECT_NEAR(shown.height(), printed.height(), 0.5);
}

// Keeps the first item of each name on the given page, in file order; later items with the same
// name are dropped. A page with no items gives an empty vector.
std::vector<PrintedView> firstItemsOfPage(const QString& itemsPath, int page)
{
    std::vector<PrintedView> views;
    QSet<QString> seen;
    for (const clitest::Item& item : clitest::readItems(itemsPath)) {
        if (item.page == page && !seen.contains(item.name)) {
            seen.insert(item.name);
            views.push_back({item.name, item.kind, item.rect, item.text});
        }
    }
    return views;
}

class PrintedViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any earlier local database is removed and the demo one is created through the CLI, so
        // each test starts from the same data. TearDown removes it again.
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        ASSERT_EQ(clitest::runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    }
    void TearDown() override
    {
        designer::ReleaseTicketForm();
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
    }
    testsupport::RecordingPresenter presenter;
};

} // namespace

TEST_F(PrintedViewsTest, DataViewsDrawEveryViewWhereAndAsLargeAsItPrints)
{
    struct Case {
        const char* name;
        QStringList runMode;
        const char* builtin;
        CanvasContent content;
        QStringList data;
    };
    // Each case renders a built-in template through the CLI, with demo data or ticket 1, and
    // compares it with the same content on the canvas.
    const Case cases[] = {
        {"single, demo values", {}, "single", CanvasContent::DemoValues, {QStringLiteral("--demo")}},
        {"single, stored weighing", {}, "single", CanvasContent::ChosenSample, {QStringLiteral("--ticket"), QStringLiteral("1")}},
        {"multi, stored weighing", {QStringLiteral("-m")}, "multi", CanvasContent::ChosenSample,
         {QStringLiteral("--ticket"), QStringLiteral("1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so no case reads another's PNG or items.
        const QString folder = testsupport::freshFolder(QStringLiteral("printed-views"));
        const QString items = folder + QStringLiteral("/items");
        // The CLI prints page images as PNG and lists every printed item in the items file.
        const clitest::CliRun run = clitest::runCli(
            QStringList{QStringLiteral("render"), QStringLiteral("--builtin"), QString::fromLatin1(c.builtin)} + c.data +
            QStringList{QStringLiteral("--png"), folder + QStringLiteral("/t.png"), QStringLiteral("--items"), items});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const std::vector<PrintedView> printed = firstItemsOfPage(items, 1);
        ASSERT_FALSE(printed.empty());

        // A connection to the same demo database the CLI rendered from.
        auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
        designer::DesignOptions options;
        // Counts the views compared. It reaches printed.size() only if the drive got through every
        // view, since a failing ASSERT leaves the lambda early.
        int compared = 0;
        options.drive = [&](reportdesigner::DesignerWindow& window) {
            // Sample 1 matches the CLI's --ticket 1. The demo case passes it too.
            ASSERT_TRUE(window.showContent(c.content, 1));
            reportdesigner::DesignCanvas* canvas = window.canvas();
            report::Report* report = window.document()->report();
            for (const PrintedView& view : printed) {
                SCOPED_TRACE(view.name.toStdString());
                const report::ReportObject* object = report->findObject(view.name);
                ASSERT_NE(object, nullptr);
                const QRectF shown = canvas->sheetRectOf(object);
                expectSameBox(shown, view.rect);
                if (view.kind == QStringLiteral("qr")) {
                    // The ticket's own payload, not a placeholder, in a symbol a reader decodes from
                    // the canvas's drawing as it does from the printed page.
                    EXPECT_EQ(canvas->shownText(object), view.text);
                    // More than 40 characters.
                    EXPECT_GT(view.text.size(), 40);
                    // Three times the canvas size, on a white fill.
                    QImage drawn((shown.size() * 3).toSize(), QImage::Format_RGB32);
                    drawn.fill(Qt::white);
                    {
                        QPainter painter(&drawn);
                        // Maps the shown sheet rectangle onto the whole image.
                        canvas->scene()->render(&painter, QRectF(QPointF(), drawn.size()), shown);
                    }
                    const testsupport::DecodedQr onCanvas = testsupport::decodeQr(drawn);
                    // The printed PNG is decoded whole.
                    const testsupport::DecodedQr onPaper =
                        testsupport::decodeQr(QImage(folder + QStringLiteral("/t.png")));
                    ASSERT_TRUE(onCanvas.valid);
                    ASSERT_TRUE(onPaper.valid);
                    EXPECT_EQ(onCanvas.bytes, onPaper.bytes);
                }
                ++compared;
            }
        };
        designer::LaunchDesigner(*module, c.runMode, options);
        designer::ReleaseTicketForm();
        // Every printed view on page 1 was matched on the canvas.
        EXPECT_EQ(compared, int(printed.size()));
    }
}

namespace {

// A small logo as an operator would put one on the ticket.
QByteArray logoBytes()
{
    // A 64 by 64 single-colour PNG, kept in memory.
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(QColor(20, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

// The built-in single ticket edited the way hands edit it.
struct Edit {
    const char* name;
    std::function<void(report::Report&)> apply;
};

const std::vector<Edit>& operatorEdits()
{
    // Built once, on the first call. The index of each edit names its variant file, and the test
    // below relies on index 2 being the widened memo.
    static const std::vector<Edit> edits = {
        {"a logo 5 mm beside the QR",
         [](report::Report& r) {
             auto* qr = r.findObject<report::QrView>(QStringLiteral("TicketBarcode"));
             // Added to the QR's parent band, next to the QR.
             auto* logo = qr->parent()->addChild(std::make_unique<report::PictureView>(QStringLiteral("Logo")));
             // 19 units right of the QR's right edge, at the same top, 100 by 100.
             logo->setGeometry(qr->left() + qr->width() + 19, qr->top(), 100, 100);
             logo->setImageData(logoBytes());
         }},
        {"the QR dragged to its band's foot",
         [](report::Report& r) {
             auto* qr = r.findObject<report::QrView>(QStringLiteral("TicketBarcode"));
             // The QR's top sits 40 units above its band's bottom edge.
             qr->setTop(qr->parent()->height() - 40);
         }},
        {"a memo widened past the sheet",
         [](report::Report& r) {
             auto* memo = r.findObject(QStringLiteral("frxDBDataset1Company"));
             // 400 units wider than before.
             memo->setWidth(memo->width() + 400);
         }},
        {"a small QR box", [](report::Report& r) { r.findObject(QStringLiteral("TicketBarcode"))->setGeometry(600, 40, 30, 30); }},
        {"the A4 ticket switched to an 80 mm roll",
         [](report::Report& r) { r.reportPages().front()->applyRollPreset(QStringLiteral("Roll 80 mm")); }},
    };
    return edits;
}

} // namespace

TEST_F(PrintedViewsTest, DataViewsOfTemplatesMadeByHandDrawWhatPrints)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("made-by-hand"));
    std::vector<std::vector<PrintedView>> printed;
    // Each variant starts from the built-in single template, gets one edit, is saved, and is
    // rendered by the CLI with ticket 1 into its own PDF and items file.
    for (std::size_t i = 0; i < operatorEdits().size(); ++i) {
        report::Report edited;
        edited.loadFromData(ticket::builtinSingleTemplate());
        operatorEdits()[i].apply(edited);
        const QString path = folder + QStringLiteral("/variant%1.tkt").arg(i);
        edited.saveToFile(path);
        const QString items = folder + QStringLiteral("/variant%1.items").arg(i);
        const clitest::CliRun run = clitest::runCli({QStringLiteral("render"), QStringLiteral("--template"), path,
                                                     QStringLiteral("--ticket"), QStringLiteral("1"), QStringLiteral("--pdf"),
                                                     folder + QStringLiteral("/variant%1.pdf").arg(i),
                                                     QStringLiteral("--items"), items});
        // The edit's name labels a failing render.
        ASSERT_EQ(run.exitCode, 0) << operatorEdits()[i].name << ": " << run.errors.toStdString();
        // printed[i] belongs to variant i.
        printed.push_back(firstItemsOfPage(items, 1));
    }

    auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    designer::DesignOptions options;
    options.drive = [&](reportdesigner::DesignerWindow& window) {
        for (std::size_t i = 0; i < operatorEdits().size(); ++i) {
            SCOPED_TRACE(operatorEdits()[i].name);
            // Each file is opened into the same window, and the sample is chosen again after every
            // open.
            ASSERT_TRUE(window.files()->openFile(folder + QStringLiteral("/variant%1.tkt").arg(i)));
            ASSERT_TRUE(window.showContent(CanvasContent::ChosenSample, 1));
            report::Report* report = window.document()->report();
            ASSERT_FALSE(printed[i].empty());
            for (const PrintedView& view : printed[i]) {
                SCOPED_TRACE(view.name.toStdString());
                expectSameBox(window.canvas()->sheetRectOf(report->findObject(view.name)), view.rect);
            }
            // Whatever the check finds is marked on the objects it names, in this view as in the others.
            window.checkNow();
            const QStringList marked = window.canvas()->markedObjects();
            for (const report::Finding& finding : window.findings()) {
                // Both named objects of a finding are checked, skipping empty names and names the
                // report does not hold.
                for (const QString& name : {finding.object, finding.other}) {
                    if (!name.isEmpty() && report->findObject(name)) {
                        EXPECT_TRUE(marked.contains(name)) << finding.line().toStdString();
                    }
                }
            }
            // Index 2 is the memo widened past the sheet; the check must mark it.
            if (i == 2) {
                EXPECT_TRUE(marked.contains(QStringLiteral("frxDBDataset1Company")));
            }
        }
    };
    designer::LaunchDesigner(*module, {}, options);
}
