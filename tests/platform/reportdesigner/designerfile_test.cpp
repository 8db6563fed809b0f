// The designer's file commands as a host uses them: caption, save and open through the injected
// dialogs, the overwrite and save-changes questions, the recent-file list and the restrictions.

#include "designerfixture.h"

#include "platform/reportdesigner/recentfiles.h"
#include "support/testenvironment.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace designertest {

using namespace reportdesigner;

namespace {

// Exercises the designer window's file commands as a host would: save and open go through the
// fixture's scripted dialogs, which record each call and return queued answers, and questions go
// through its message recorder, which returns a set answer. A save with no file name asks for one;
// a later save writes to the remembered name. Overwrite and unsaved-changes questions decide
// whether a dialog is shown and whether the command goes ahead. Recent files are persisted in
// settings and read back by a new window, and restrictions remove actions from the window. fixture
// builds the path of a template under the source tree's test fixtures.
QString fixture(const QString& name)
{
    return testsupport::sourceDir() + QStringLiteral("/tests/fixtures/templates/") + name;
}

} // namespace

// toQtFilter turns description|patterns pairs into the toolkit's description (patterns) form, with
// semicolons between patterns becoming spaces and pairs joined by ;;.
TEST(FileFilter, ConvertsPairsToTheToolkitForm)
{
    struct Case {
        const char* name;
        const char* pairs;
        const char* expected;
    };
    const Case cases[] = {
        {"ticket filter", "Kestrova Ticket(*.tkt)|*.tkt", "Kestrova Ticket (*.tkt)"},
        {"description without patterns", "Templates|*.tkt", "Templates (*.tkt)"},
        {"several patterns and pairs", "Reports|*.tkt;*.xml|All files|*.*", "Reports (*.tkt *.xml);;All files (*.*)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toQtFilter(QString::fromUtf8(c.pairs)), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(DesignerTest, CaptionNamesTheFileAfterTheFirstSaveAndLaterSavesGoThereWithoutADialog)
{
    // An unsaved report is shown as Untitled with the template extension.
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - Untitled.tkt"));
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    canvas()->moveSelection(8, 0);
    ASSERT_TRUE(m_window->document()->isModified());

    // A name typed without extension gets the template extension.
    m_dialogs.answers = {m_folder + QStringLiteral("/single")};
    ASSERT_TRUE(m_window->save());
    // A report with no file name shows the save dialog exactly once.
    ASSERT_EQ(m_dialogs.calls.size(), 1);
    EXPECT_TRUE(m_dialogs.calls[0].save);
    // The dialog starts in the fixture's folder and filters on the template type.
    EXPECT_EQ(m_dialogs.calls[0].dir, m_folder);
    EXPECT_EQ(m_dialogs.calls[0].filter, QStringLiteral("Kestrova Ticket (*.tkt)"));
    EXPECT_EQ(m_dialogs.calls[0].suffix, QStringLiteral("tkt"));
    EXPECT_TRUE(QFile::exists(m_folder + QStringLiteral("/single.tkt")));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - single.tkt"));
    EXPECT_FALSE(m_window->document()->isModified());
    // Saving records when the report last changed.
    EXPECT_TRUE(m_report->lastChange().isValid());

    canvas()->moveSelection(8, 0);
    ASSERT_TRUE(m_window->save());
    // With a remembered name the second save writes without a dialog, so the call count stays at
    // one.
    EXPECT_EQ(m_dialogs.calls.size(), 1);
    EXPECT_FALSE(m_window->document()->isModified());
    keepScreenshot(QStringLiteral("after-save"));
}

TEST_F(DesignerTest, CancelledSaveWritesNothingAndKeepsTheChanges)
{
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    canvas()->moveSelection(0, 8);
    // An empty answer stands for a cancelled dialog.
    m_dialogs.answers = {QString()};
    EXPECT_FALSE(m_window->save());
    EXPECT_TRUE(m_window->document()->isModified());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - Untitled.tkt"));
    // Nothing was written to the folder.
    EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files).isEmpty());
}

TEST_F(DesignerTest, SavingOverAnExistingFileAsksFirst)
{
    struct Case {
        const char* name;
        int answer;
        bool replaced;
    };
    const Case cases[] = {{"replace", common::mrYes, true}, {"keep, then cancel the dialog", common::mrNo, false}};
    for (const Case& c : cases) {
        const QString path = m_folder + QStringLiteral("/existing.tkt");
        // The file is re-created for each case so every case starts from the same old content.
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        m_messages.messages.clear();
        m_messages.answer = c.answer;
        m_dialogs.calls.clear();
        // The second answer cancels the dialog that follows a No, so that case ends without
        // saving.
        m_dialogs.answers = {path, QString()};
        // Passing true forces the dialog, as Save As does, even for a named report.
        EXPECT_EQ(m_window->save(true), c.replaced) << c.name;
        ASSERT_EQ(m_messages.messages.size(), 1) << c.name;
        EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Confirmation);
        EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("existing.tkt")));
        QFile check(path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        // A replaced file no longer holds the three bytes written above.
        EXPECT_EQ(check.readAll() != "old", c.replaced) << c.name;
        // "No" asks for another name.
        EXPECT_EQ(m_dialogs.calls.size(), c.replaced ? 1 : 2) << c.name;
    }
}

TEST_F(DesignerTest, SavedTemplateReopensIdenticallyInANewDesigner)
{
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    canvas()->moveSelection(8, 16);
    canvas()->insertBand(report::Band::Type::PageFooter);
    m_window->scriptEditor()->setPlainText(QStringLiteral("begin end."));
    m_dialogs.answers = {m_folder + QStringLiteral("/roundtrip.tkt")};
    ASSERT_TRUE(m_window->save());
    const QByteArray saved = m_report->saveToData();
    keepScreenshot(QStringLiteral("designer-single"));

    // A second designer opens the saved file so the whole template is read back from disk.
    DesignerWindow* second = openDesigner(false);
    m_dialogs.answers = {m_folder + QStringLiteral("/roundtrip.tkt")};
    ASSERT_TRUE(second->open());
    // The open dialog starts in the same folder and is not a save dialog.
    EXPECT_EQ(m_dialogs.calls.last().dir, m_folder);
    EXPECT_FALSE(m_dialogs.calls.last().save);
    // The reopened report serialises to the same bytes as the saved one, script included.
    EXPECT_EQ(m_report->saveToData(), saved);
    EXPECT_EQ(m_report->script(), QStringLiteral("begin end."));
    EXPECT_EQ(second->scriptEditor()->toPlainText(), QStringLiteral("begin end."));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Morvenda - roundtrip.tkt"));
    EXPECT_FALSE(second->document()->isModified());
}

TEST_F(DesignerTest, OpenOffersToSaveUnsavedChangesFirst)
{
    const QString other = m_folder + QStringLiteral("/other.tkt");
    report::Report plain;
    // An empty report is written as the file the second case opens.
    plain.saveToFile(other);
    struct Case {
        const char* name;
        int answer;
        bool opened;
    };
    // Cancel stops before the open dialog; No discards the changes and goes on to open.
    const Case cases[] = {{"cancel keeps the report", common::mrCancel, false}, {"discard opens", common::mrNo, true}};
    for (const Case& c : cases) {
        canvas()->setSelectedNames({QStringLiteral("mmTitle")});
        // Each case makes the report modified so the question is asked.
        canvas()->moveSelection(8, 0);
        m_messages.messages.clear();
        m_messages.answer = c.answer;
        m_dialogs.calls.clear();
        m_dialogs.answers = {other};
        EXPECT_EQ(m_window->open(), c.opened) << c.name;
        ASSERT_EQ(m_messages.messages.size(), 1) << c.name;
        EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Confirmation);
        EXPECT_EQ(m_dialogs.calls.size(), c.opened ? 1 : 0) << c.name;
        // The opened empty report has no mmTitle, so its absence shows the file was loaded.
        EXPECT_EQ(object(QStringLiteral("mmTitle")) == nullptr, c.opened) << c.name;
    }
}

TEST_F(DesignerTest, UnreadableFileIsReportedAndLeavesAnEmptyReport)
{
    // The fixture file is not valid XML.
    m_dialogs.answers = {fixture(QStringLiteral("broken-not-xml.tkt"))};
    EXPECT_FALSE(m_window->open());
    ASSERT_EQ(m_messages.messages.size(), 1);
    // The failure is reported as an error naming the file.
    EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Error);
    EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("broken-not-xml.tkt")));
    // After a failed load the report is left empty with two pages and no objects, unmodified and
    // untitled.
    EXPECT_EQ(m_report->pages().size(), 2u);
    EXPECT_EQ(m_report->objectCount(), 0);
    EXPECT_FALSE(m_window->document()->isModified());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - Untitled.tkt"));
}

TEST_F(DesignerTest, ClosingWithUnsavedChangesAsks)
{
    struct Case {
        const char* name;
        int answer;
        QString savePath;
        bool closes;
    };
    // Yes with an empty dialog answer means the save was cancelled, so the window stays open.
    const Case cases[] = {
        {"cancel stays open", common::mrCancel, {}, false},
        {"save but cancel the dialog stays open", common::mrYes, {}, false},
        {"save closes", common::mrYes, m_folder + QStringLiteral("/closing.tkt"), true},
        {"discard closes", common::mrNo, {}, true},
    };
    for (const Case& c : cases) {
        // Each case opens a fresh designer because the previous case may have closed the window.
        openDesigner();
        canvas()->setSelectedNames({QStringLiteral("mmTitle")});
        canvas()->moveSelection(8, 0);
        m_messages.messages.clear();
        m_messages.answer = c.answer;
        m_dialogs.answers = {c.savePath};
        EXPECT_EQ(m_window->close(), c.closes) << c.name;
        EXPECT_EQ(m_window->isVisible(), !c.closes) << c.name;
        // Exactly one question is asked in each case.
        EXPECT_EQ(m_messages.messages.size(), 1) << c.name;
        if (!c.savePath.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.savePath)) << c.name;
        }
    }
    // Nothing to save: no question.
    openDesigner();
    m_messages.messages.clear();
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_messages.messages.isEmpty());
}

TEST_F(DesignerTest, RecentFilesKeepTheNewestEightFirstAndSurviveTheWindow)
{
    QStringList paths;
    // Ten Save As calls to t1 to t10 each add a recent entry.
    for (int i = 1; i <= 10; ++i) {
        paths.append(m_folder + QStringLiteral("/t%1.tkt").arg(i));
        m_dialogs.answers = {paths.last()};
        ASSERT_TRUE(m_window->save(true));
    }
    // Saving an older name again brings it to the front.
    m_dialogs.answers = {paths.at(4)};
    // t5 already exists, so Yes answers the overwrite question.
    m_messages.answer = common::mrYes;
    ASSERT_TRUE(m_window->save(true));

    // Saving t5 again moves it to the front without a duplicate, and only eight entries are kept,
    // so t1 and t2 drop off.
    const QStringList expected = {paths.at(4), paths.at(9), paths.at(8), paths.at(7),
                                  paths.at(6), paths.at(5), paths.at(3), paths.at(2)};
    EXPECT_EQ(m_window->recentFiles(), expected);

    // A new window reads the same list from settings.
    DesignerWindow* next = openDesigner();
    EXPECT_EQ(next->recentFiles(), expected);
    auto* menu = next->findChild<QMenu*>(QStringLiteral("recentMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 8);
    // The first menu entry ends with the newest path.
    EXPECT_TRUE(menu->actions().first()->text().endsWith(paths.at(4)));

    // A recent entry opens its file.
    menu->actions().at(1)->trigger();
    // The report stores the absolute path of the opened file.
    EXPECT_EQ(m_report->fileName(), QFileInfo(paths.at(9)).absoluteFilePath());
    EXPECT_EQ(next->windowTitle(), QStringLiteral("Morvenda - t10.tkt"));
}

TEST_F(DesignerTest, RestrictedCommandsAreAbsent)
{
    struct Case {
        Restriction restriction;
        const char* action;
    };
    const Case cases[] = {
        {Restriction::DontCreateReport, "actionNewReport"},
        {Restriction::DontPreviewReport, "actionPreview"},
        {Restriction::DontEditVariables, "actionVariables"},
        {Restriction::DontEditReportData, "actionReportData"},
    };
    Restrictions all;
    for (const Case& c : cases) {
        EXPECT_NE(m_window->action(QString::fromLatin1(c.action)), nullptr) << c.action;
        // Each call replaces the restrictions: the previous case's action is present again, so the
        // check before the call passes.
        m_window->setRestrictions(c.restriction);
        EXPECT_EQ(m_window->action(QString::fromLatin1(c.action)), nullptr) << c.action;
        all |= c.restriction;
    }
    // With all restrictions set, including internal datasets, none of the restricted actions
    // exists.
    m_window->setRestrictions(all | Restriction::DontEditInternalDatasets);
    for (const Case& c : cases) {
        EXPECT_EQ(m_window->action(QString::fromLatin1(c.action)), nullptr) << c.action;
    }
    // What stays allowed under every restriction.
    for (const char* name : {"actionOpen", "actionSave", "actionSaveAs", "actionInsertMemo", "actionInsertMasterData",
                             "actionAddPage", "actionDelete", "actionUndo"}) {
        EXPECT_NE(m_window->action(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_NE(m_window->scriptEditor(), nullptr);
}

TEST_F(DesignerTest, ExecReturnsWhenTheWindowCloses)
{
    DesignerWindow* window = openDesigner();
    // The window is hidden first so exec must show it and run until it closes.
    window->hide();
    bool closed = false;
    QObject::connect(window, &DesignerWindow::closed, window, [&closed] { closed = true; });
    // The close is queued so it runs inside exec's event loop.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    EXPECT_EQ(window->exec(), 0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->isVisible());
    // exec runs the window application-modal.
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
}

TEST_F(DesignerTest, ChangesTheHostMadeBeforeAnEditSurviveItsUndo)
{
    // The variable is set directly on the report, outside the undo stack.
    m_report->setVariable(QStringLiteral("vCaption1"), QStringLiteral("'Field 1'"));
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    canvas()->moveSelection(8, 0);
    // Undoing the move restores mmTitle's left edge but keeps the variable the host added.
    m_window->document()->undoStack()->undo();
    EXPECT_TRUE(m_report->variables().contains(QStringLiteral("vCaption1")));
    EXPECT_DOUBLE_EQ(object(QStringLiteral("mmTitle"))->left(), 16);
}

TEST(RecentFilesList, DropsTheOldestBeyondEight)
{
    const QString org = QStringLiteral("MorvendaTest");
    const QString app = QStringLiteral("RecentOnly");
    // Settings from earlier runs are cleared so the list starts empty.
    QSettings(QSettings::IniFormat, QSettings::UserScope, org, app).clear();
    RecentFiles recent(org, app);
    for (int i = 0; i < 12; ++i) {
        recent.add(QStringLiteral("/t/%1.tkt").arg(i));
    }
    // Twelve additions leave kMaxEntries entries, newest first, 11 down to 4.
    ASSERT_EQ(recent.files().size(), RecentFiles::kMaxEntries);
    EXPECT_EQ(recent.files().first(), QStringLiteral("/t/11.tkt"));
    EXPECT_EQ(recent.files().last(), QStringLiteral("/t/4.tkt"));
    // A new instance with the same names reads back the same persisted list.
    EXPECT_EQ(RecentFiles(org, app).files(), recent.files());
}

} // namespace designertest
