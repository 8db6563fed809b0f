/*
 * Sets up what the designer's tests share: a sample report with one master data band, host
 * settings that point the file dialogs at a fresh folder, and a shown designer window whose file
 * dialogs and questions are scripted. SetUp clears the stored designer settings, makes No the
 * default answer and opens one designer. Each later openDesigner call adds another report and
 * window, both owned until TearDown, and m_report and m_window then name the newest. shownNumbers
 * collects every displayed text that still holds digits once names are removed, and
 * expectOneDigitSystem checks each of those digits against a locale's zero.
 */
#include "designerfixture.h"

#include "platform/report/model/memoryrowsource.h"
#include "platform/report/model/qrview.h"
#include "platform/reportdesigner/canvas/ruler.h"
#include "platform/reportdesigner/dialogs/templatecheckpanel.h"
#include "platform/reportdesigner/inspector/objectinspector.h"
#include "support/testenvironment.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include <algorithm>

namespace designertest {

using namespace report;

// Takes the report's first page, so the report must already have at least one page; everything is
// named so that tests can look it up with object().
void fillSampleReport(Report& report)
{
    report.setDataSetNames({QStringLiteral("frxDBDataset1")});
    report.setVariable(QStringLiteral("vOwnerName"), QStringLiteral("'Owner'"));
    ReportPage* page = report.reportPages().front();
    auto* band = page->addChild(std::make_unique<Band>(QStringLiteral("MasterData1"), Band::Type::MasterData));
    band->setDataSet(QStringLiteral("frxDBDataset1"));
    // The band spans the page's content width and is 320 high, and the children below stay inside
    // it: the lowest, the QR code, ends at 160 + 96 = 256.
    band->setGeometry(0, 16, page->contentWidth(), 320);
    auto* title = band->addChild(std::make_unique<MemoView>(QStringLiteral("mmTitle")));
    title->setGeometry(16, 16, 200, 24);
    title->setText(QStringLiteral("بطاقة الوزن"));
    title->setFrameLines(View::FrameAll);
    auto* plate = band->addChild(std::make_unique<MemoView>(QStringLiteral("mmPlate")));
    plate->setGeometry(16, 64, 160, 24);
    // The bracketed expression reads field TrkPlate of the band's dataset; tests that attach a row
    // source supply that field, and misspelling it makes the check report an unknown field.
    plate->setText(QStringLiteral("Plate: [frxDBDataset1.\"TrkPlate\"]"));
    auto* qr = band->addChild(std::make_unique<QrView>(QStringLiteral("QRCode1")));
    qr->setGeometry(400, 160, 96, 96);
    qr->setText(QStringLiteral("TICKET-1"));
}

// Open and save dialogs both start in the given folder; the save dialog is later handed only the
// filter part before the bar, and templatesExt becomes its default suffix.
reportdesigner::DesignerSettings hostSettings(const QString& folder)
{
    reportdesigner::DesignerSettings settings;
    settings.captionPrefix = QStringLiteral("Morvenda - ");
    settings.fileFilter = QStringLiteral("Kestrova Ticket(*.tkt)|*.tkt");
    settings.templatesExt = QStringLiteral("tkt");
    settings.openDir = folder;
    settings.saveDir = folder;
    // These names must match the QSettings store that SetUp clears, so each test starts with no
    // recent files or stored window layout.
    settings.settingsOrganization = QStringLiteral("MorvendaTest");
    settings.settingsApplication = QStringLiteral("Designer");
    // Tests rely on this step: duplicates and plain pastes land 8 units right and down from their
    // originals.
    settings.gridStep = 8;
    return settings;
}

void DesignerTest::SetUp()
{
    // A new folder per test keeps the files that one test saves out of the next test's dialogs and
    // directory listings.
    m_folder = testsupport::freshFolder(QStringLiteral("templates"));
    // Clears what earlier tests left in the shared store, which the designer reads back when a
    // window opens.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("MorvendaTest"), QStringLiteral("Designer"))
        .clear();
    // A question the test did not prepare for gets No, so nothing is replaced and unsaved changes
    // are dropped without saving.
    m_messages.answer = common::mrNo;
    openDesigner();
}

void DesignerTest::TearDown()
{
    for (auto& window : m_windows) {
        // Nothing may ask a question while the test cleans up.
        window->document()->undoStack()->setClean();
        // Hiding comes after marking the stack clean, so that hiding cannot raise a save-changes
        // question.
        window->hide();
    }
    // Windows are destroyed before the reports, so no window outlives the report it was given.
    m_windows.clear();
    m_reports.clear();
}

reportdesigner::DesignerWindow* DesignerTest::openDesigner(bool sample)
{
    // Earlier reports stay alive in m_reports, because windows opened before this call still point
    // at them.
    m_reports.push_back(std::make_unique<Report>());
    m_report = m_reports.back().get();
    if (sample) {
        fillSampleReport(*m_report);
    }
    m_windows.push_back(std::make_unique<reportdesigner::DesignerWindow>(m_report, hostSettings(m_folder)));
    m_window = m_windows.back().get();
    // Routes every open and save dialog of this window to m_dialogs, which answers from its
    // prepared list.
    m_window->setFileDialogProvider(&m_dialogs);
    m_window->resize(1200, 800);
    m_window->show();
    // Tests that need real painting and mapping fail here if the window never appears, but setup
    // still carries on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window));
    // Zoom 1 and the origin in view make scene and viewport coordinates predictable for the tests
    // that click or map points.
    canvas()->setZoom(1);
    canvas()->centerOn(0, 0);
    // Lets the panels' queued refreshes run before the test reads them.
    settle();
    return m_window;
}

QWidget* DesignerTest::viewport() const
{
    return canvas()->viewport();
}

// The object must exist; the centre is in viewport coordinates, ready for mouse and context-menu
// events sent to viewport().
QPoint DesignerTest::centreOf(const QString& name) const
{
    return canvas()->viewportRectOf(object(name)).center();
}

void DesignerTest::keepScreenshot(const QString& name) const
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/designer-screenshots");
    QDir().mkpath(folder);
    // Runs pending events first so the picture shows the latest repaints; a file of the same name
    // is overwritten.
    settle();
    m_window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

std::map<QString, QStringList> DesignerTest::shownNumbers()
{
    // Matches double-quoted text, «»-quoted text, and any word that holds a Latin letter, digits
    // included: "mmTitle", "A4" and "U+0627" all go, so "12.5 mm" leaves "12.5 ".
    static const QRegularExpression names(QStringLiteral("\"[^\"]*\"|«[^»]*»|[A-Za-z_+]*[A-Za-z][A-Za-z0-9_+]*"));
    std::map<QString, QStringList> shown;
    // A text is kept only if a digit survives the removal; QChar::isDigit also counts non-Latin
    // decimal digits, which is what the locale check needs.
    const auto add = [&](const QString& where, QString text) {
        text.remove(names);
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); })) {
            shown[where].append(text);
        }
    };
    // The inspector: the page's fields and paper list, a memo's positions and sizes.
    reportdesigner::ObjectInspector* inspector = m_window->inspector();
    // The first pass, with nothing selected, shows the page's fields and paper list; the second
    // shows mmTitle's positions and sizes.
    for (const QStringList& selection : {QStringList(), QStringList{QStringLiteral("mmTitle")}}) {
        canvas()->setSelectedNames(selection);
        // Rebuilds the rows now, so they match the selection just set before column 1's editors
        // are read.
        inspector->refreshNow();
        for (int row = 0; row < inspector->rowCount(); ++row) {
            QWidget* editor = inspector->cellWidget(row, 1);
            // Spin boxes contribute their shown text; combo boxes contribute every item, not just
            // the current one.
            if (const auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
                add(QStringLiteral("inspector"), spin->text());
            } else if (const auto* combo = qobject_cast<QComboBox*>(editor)) {
                for (int i = 0; i < combo->count(); ++i) {
                    add(QStringLiteral("inspector"), combo->itemText(i));
                }
            }
        }
    }
    // Covers both rulers by collecting each ruler child of the window.
    for (const reportdesigner::Ruler* ruler : m_window->findChildren<reportdesigner::Ruler*>()) {
        for (const reportdesigner::Ruler::Mark& mark : ruler->marks()) {
            add(QStringLiteral("rulers"), mark.label);
        }
    }
    const auto* zoom = m_window->findChild<QComboBox*>(QStringLiteral("zoomBox"));
    // The null check guards against a window without a zoom box; the list items and the current
    // text are both read.
    for (int i = 0; zoom && i < zoom->count(); ++i) {
        add(QStringLiteral("zoom"), zoom->itemText(i));
    }
    if (zoom) {
        // The current text is read apart from the items, because the zoom the test set need not be
        // one of them.
        add(QStringLiteral("zoom"), zoom->currentText());
    }
    // Runs Check Template on the current report, so the status bar and check panel show findings;
    // settle lets the panel and status bar update.
    m_window->action(QStringLiteral("actionCheckTemplate"))->trigger();
    settle();
    for (const QLabel* label : m_window->statusBar()->findChildren<QLabel*>()) {
        add(QStringLiteral("status bar"), label->text());
    }
    // The summary has the form "1 error(s), 0 warning(s)", whose counts are numbers too.
    add(QStringLiteral("check panel"), m_window->checkPanel()->summary());
    for (int i = 0; i < m_window->checkPanel()->list()->count(); ++i) {
        add(QStringLiteral("check panel"), m_window->checkPanel()->list()->item(i)->text());
    }
    return shown;
}

void DesignerTest::expectOneDigitSystem(const QLocale& locale)
{
    // A default-constructed QLocale is a copy of the current default, kept so it can be restored.
    const QLocale before;
    QLocale::setDefault(locale);
    // The default locale is changed before the window is built, so every part of the window is
    // created in it.
    openDesigner();
    static_cast<report::MemoView*>(object(QStringLiteral("mmTitle")))
        ->setText(QStringLiteral("بطاقة الوزن للشاحنات الثقيلة والمتوسطة والخفيفة في المستودع الرئيسي "
                                 "والفرعي والمؤقت مع بيانات السائق والعميل والمادة"));
    // With a row to print, the check prepares the page and says how much of the text is cut.
    MemoryRowSource rows({QStringLiteral("TrkPlate")});
    // One row is enough for the check to lay out the page and report how much of the long title is
    // cut.
    rows.appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("1234")}});
    m_report->setRowSource(QStringLiteral("frxDBDataset1"), &rows);
    // The model was changed directly, so the designer has to reread it before the check and the
    // panels use it.
    m_window->document()->resync();
    // A zoom that is not 100% gives the zoom box a value with more digits to check.
    canvas()->setZoom(0.7);
    settle();
    const std::map<QString, QStringList> shown = shownNumbers();
    keepScreenshot(QStringLiteral("digits-") + locale.name());
    // Detaches the local rows before they go out of scope at the end of this method.
    m_report->setRowSource(QStringLiteral("frxDBDataset1"), nullptr);
    // The locale is restored before any ASSERT can return early, so a failure leaves no other test
    // in the wrong locale.
    QLocale::setDefault(before);
    const QChar zero = locale.zeroDigit().at(0);
    for (const char* where : {"inspector", "rulers", "zoom", "status bar", "check panel"}) {
        SCOPED_TRACE(where);
        const auto found = shown.find(QString::fromLatin1(where));
        // Each place must show at least one number, otherwise an empty place would pass without
        // checking anything.
        ASSERT_NE(found, shown.end()) << "no number shown";
        for (const QString& text : found->second) {
            for (const QChar c : text) {
                if (c.isDigit()) {
                    // A digit belongs to the locale's system only if its code point minus its
                    // value is that system's zero: Arabic-Indic ٣ (U+0663) minus 3 gives U+0660,
                    // while a Latin 3 gives U+0030 and fails.
                    EXPECT_EQ(c.unicode() - c.digitValue(), zero.unicode()) << text.toStdString();
                }
            }
        }
    }
}

void DesignerTest::settle()
{
    // Runs only events that are already due; timers that fire later are not waited for, so checks
    // that wait on delayed work use QTest::qWaitFor.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace designertest
