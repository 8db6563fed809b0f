// The designer window as a host and its user meet it: caption, save and open through the injected
// dialogs, the overwrite and save-changes questions, the recent-file list, the restrictions, the
// clipboard commands and the page commands.

#include "designerfixture.h"

#include "common/textutil.h"

#include "platform/report/model/memoryrowsource.h"
#include "platform/report/model/qrview.h"
#include "platform/reportdesigner/document/editoperations.h"
#include "platform/reportdesigner/inspector/reporttree.h"
#include "platform/reportdesigner/dialogs/templatecheckpanel.h"
#include "common/version.h"
#include "support/testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSettings>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QUndoStack>
#include <QUrl>
#include <QWidgetAction>

#include <algorithm>
#include <functional>
#include <map>

namespace designertest {

using namespace reportdesigner;
using report::MemoView;

namespace {

// Builds a path under the source tree's template fixtures; the file need not exist, and
// no-such-file.tkt relies on that.
QString fixture(const QString& name)
{
    return testsupport::sourceDir() + QStringLiteral("/tests/fixtures/templates/") + name;
}

// What a user sees of a menu or tool bar, one entry a line: "name text shortcuts", "-" for a
// separator, "> title" for a submenu, "[widget]" for an embedded widget.
QStringList entriesOf(const QList<QAction*>& actions)
{
    // One string per action, in the order the widget holds them, so the comparison also checks
    // ordering.
    QStringList entries;
    for (const QAction* act : actions) {
        if (act->isSeparator()) {
            entries.append(QStringLiteral("-"));
        } else if (act->menu()) {
            entries.append(QStringLiteral("> ") + act->text());
        } else if (const auto* embedded = qobject_cast<const QWidgetAction*>(act)) {
            // A widget action without a default widget is listed as "[]".
            entries.append(QStringLiteral("[%1]").arg(embedded->defaultWidget() ? embedded->defaultWidget()->objectName()
                                                                                 : QString()));
        } else {
            QStringList keys;
            // PortableText gives the same key names on any platform or language, and a command
            // with several keys lists them comma-separated in the action's order.
            for (const QKeySequence& key : act->shortcuts()) {
                keys.append(key.toString(QKeySequence::PortableText));
            }
            // Trimming removes the trailing space of an action with no keys, so "actionInsertMemo
            // &Text" has no space at the end.
            entries.append((act->objectName() + QLatin1Char(' ') + act->text() + QLatin1Char(' ') +
                            keys.join(QLatin1Char(',')))
                               .trimmed());
        }
    }
    return entries;
}

} // namespace

TEST_F(DesignerTest, CaptionNamesTheFileAfterTheFirstSaveAndLaterSavesGoThereWithoutADialog)
{
    // Before any save the caption is the prefix from hostSettings plus a default file name that
    // already carries the template extension.
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - Untitled.tkt"));
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    // Moving a memo by 8 is an undoable change, which makes the document modified and gives save
    // something to write.
    canvas()->moveSelection(8, 0);
    ASSERT_TRUE(m_window->document()->isModified());

    // A name typed without extension gets the template extension.
    m_dialogs.answers = {m_folder + QStringLiteral("/single")};
    // The first save of an untitled report must ask for a name, which takes the one prepared
    // answer.
    ASSERT_TRUE(m_window->files()->save());
    ASSERT_EQ(m_dialogs.calls.size(), 1);
    EXPECT_TRUE(m_dialogs.calls[0].save);
    EXPECT_EQ(m_dialogs.calls[0].dir, m_folder);
    // Only the description and pattern before the bar of the host's filter reach the dialog.
    EXPECT_EQ(m_dialogs.calls[0].filter, QStringLiteral("Kestrova Ticket(*.tkt)"));
    EXPECT_EQ(m_dialogs.calls[0].suffix, QStringLiteral("tkt"));
    EXPECT_TRUE(QFile::exists(m_folder + QStringLiteral("/single.tkt")));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - single.tkt"));
    EXPECT_FALSE(m_window->document()->isModified());
    // Saving records when the report last changed.
    EXPECT_TRUE(m_report->lastChange().isValid());

    canvas()->moveSelection(8, 0);
    // The report now has a file name, so this save must not open a dialog: the call count stays at
    // one.
    ASSERT_TRUE(m_window->files()->save());
    EXPECT_EQ(m_dialogs.calls.size(), 1);
    EXPECT_FALSE(m_window->document()->isModified());
    keepScreenshot(QStringLiteral("after-save"));
}

TEST_F(DesignerTest, CancelledSaveWritesNothingAndKeepsTheChanges)
{
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    canvas()->moveSelection(0, 8);
    // An empty answer is how ScriptedDialogs cancels a dialog.
    m_dialogs.answers = {QString()};
    EXPECT_FALSE(m_window->files()->save());
    EXPECT_TRUE(m_window->document()->isModified());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - Untitled.tkt"));
    // The fresh folder has to stay empty: a cancelled save may not leave even a partial file.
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
        SCOPED_TRACE(c.name);
        const QString path = m_folder + QStringLiteral("/existing.tkt");
        // Each case starts with a file holding exactly "old", so whether it was replaced can be
        // read from its content.
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        m_messages.messages.clear();
        m_messages.answer = c.answer;
        m_dialogs.calls.clear();
        // The second answer is reached only after No, when the designer asks for another name; it
        // cancels that second dialog.
        m_dialogs.answers = {path, QString()};
        // save(true) asks for a name even though a file name may already be known, so the
        // overwrite question comes up for the chosen path.
        EXPECT_EQ(m_window->files()->save(true), c.replaced) << c.name;
        ASSERT_EQ(m_messages.messages.size(), 1) << c.name;
        EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Confirmation);
        EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("existing.tkt")));
        QFile check(path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        // Replaced means the content is no longer "old", whatever the designer wrote.
        EXPECT_EQ(check.readAll() != "old", c.replaced) << c.name;
        // "No" asks for another name.
        EXPECT_EQ(m_dialogs.calls.size(), c.replaced ? 1 : 2) << c.name;
    }
}

TEST_F(DesignerTest, SavedTemplateReopensIdenticallyInANewDesigner)
{
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    canvas()->moveSelection(8, 16);
    // A new band and a script make the round trip cover more than moved objects.
    canvas()->insertBand(report::Band::Type::PageFooter);
    m_window->scriptEditor()->setPlainText(QStringLiteral("begin end."));
    m_dialogs.answers = {m_folder + QStringLiteral("/roundtrip.tkt")};
    ASSERT_TRUE(m_window->files()->save());
    // These bytes are the reference the reopened report must reproduce exactly.
    const QByteArray saved = m_report->saveToData();
    keepScreenshot(QStringLiteral("designer-single"));

    // openDesigner switches m_report to the new window's empty report, so the comparisons below
    // read the reopened copy, not the original.
    DesignerWindow* second = openDesigner(false);
    m_dialogs.answers = {m_folder + QStringLiteral("/roundtrip.tkt")};
    ASSERT_TRUE(second->files()->open());
    // The open dialog, like the save dialog, starts in the host's folder.
    EXPECT_EQ(m_dialogs.calls.last().dir, m_folder);
    EXPECT_FALSE(m_dialogs.calls.last().save);
    EXPECT_EQ(m_report->saveToData(), saved);
    EXPECT_EQ(m_report->script(), QStringLiteral("begin end."));
    EXPECT_EQ(second->scriptEditor()->toPlainText(), QStringLiteral("begin end."));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Morvenda - roundtrip.tkt"));
    EXPECT_FALSE(second->document()->isModified());
}

TEST_F(DesignerTest, OpenOffersToSaveUnsavedChangesFirst)
{
    const QString other = m_folder + QStringLiteral("/other.tkt");
    // An empty report saved to disk gives a readable file without the sample's objects.
    report::Report plain;
    plain.saveToFile(other);
    struct Case {
        const char* name;
        int answer;
        bool opened;
    };
    // The cancel case must come first: after the discard case opens the plain file, mmTitle no
    // longer exists for the move at the top of the loop.
    const Case cases[] = {{"cancel keeps the report", common::mrCancel, false}, {"discard opens", common::mrNo, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas()->setSelectedNames({QStringLiteral("mmTitle")});
        canvas()->moveSelection(8, 0);
        m_messages.messages.clear();
        m_messages.answer = c.answer;
        m_dialogs.calls.clear();
        m_dialogs.answers = {other};
        // Each round makes a fresh change first, so the save-changes question is asked every time.
        EXPECT_EQ(m_window->files()->open(), c.opened) << c.name;
        ASSERT_EQ(m_messages.messages.size(), 1) << c.name;
        EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Confirmation);
        // Cancel stops before the open dialog; discard shows exactly one open dialog.
        EXPECT_EQ(m_dialogs.calls.size(), c.opened ? 1 : 0) << c.name;
        // The plain report has no mmTitle, so its absence shows the file really replaced the
        // template.
        EXPECT_EQ(object(QStringLiteral("mmTitle")) == nullptr, c.opened) << c.name;
    }
}

// A file that cannot be opened is reported and costs nothing: the template being edited, its
// datasets, its unsaved change and its undo history stay exactly as they were, also after the user
// chose to discard the change for the file that then failed.
TEST_F(DesignerTest, UnreadableFileIsReportedAndLeavesTheTemplateAsItWas)
{
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    canvas()->moveSelection(8, 0);
    ASSERT_TRUE(m_window->document()->isModified());
    // Snapshot of the edited template, its datasets and its undo depth, compared after each failed
    // open.
    const QByteArray edited = m_report->saveToData();
    const QStringList dataSets = m_report->dataSetNames();
    const int undoSteps = m_window->document()->undoStack()->count();
    // Four damaged files and one missing file each must fail in the same harmless way.
    for (const char* name : {"broken-not-xml.tkt", "broken-truncated.tkt", "broken-wrong-root.tkt",
                             "broken-duplicate-names.tkt", "no-such-file.tkt"}) {
        SCOPED_TRACE(name);
        m_messages.messages.clear();
        m_messages.answer = common::mrNo; // discard the change for the file asked for
        m_dialogs.answers = {fixture(QLatin1StringView(name))};
        EXPECT_FALSE(m_window->files()->open());
        // The save-changes question comes first and the error second; the document stays modified,
        // so the question is asked again every round.
        ASSERT_EQ(m_messages.messages.size(), 2);
        EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Confirmation);
        EXPECT_EQ(m_messages.messages[1].kind, common::MessageKind::Error);
        // The error names the file, so the user knows which one failed.
        EXPECT_TRUE(m_messages.messages[1].text.contains(QLatin1StringView(name)));
        EXPECT_EQ(m_report->saveToData(), edited);
        EXPECT_EQ(m_report->dataSetNames(), dataSets);
        EXPECT_NE(object(QStringLiteral("mmTitle")), nullptr);
        EXPECT_TRUE(m_window->document()->isModified());
        EXPECT_EQ(m_window->document()->undoStack()->count(), undoSteps);
        // The caption keeps the untitled name: no failed file is taken over as the current one.
        EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - Untitled.tkt"));
    }
    // The change is still the last step: undo takes it back.
    m_window->document()->undoStack()->undo();
    // The undo stack still ends with the move from the top of the test, so undoing it changes the
    // saved bytes.
    EXPECT_NE(m_report->saveToData(), edited);
}

TEST_F(DesignerTest, ClosingWithUnsavedChangesAsks)
{
    struct Case {
        const char* name;
        int answer;
        QString savePath;
        bool closes;
    };
    // Yes with an empty path means save, then cancel the save dialog; closing must then be
    // refused, as with Cancel.
    const Case cases[] = {
        {"cancel stays open", common::mrCancel, {}, false},
        {"save but cancel the dialog stays open", common::mrYes, {}, false},
        {"save closes", common::mrYes, m_folder + QStringLiteral("/closing.tkt"), true},
        {"discard closes", common::mrNo, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own designer; the windows that stay open are cleaned up in TearDown.
        openDesigner();
        canvas()->setSelectedNames({QStringLiteral("mmTitle")});
        canvas()->moveSelection(8, 0);
        m_messages.messages.clear();
        m_messages.answer = c.answer;
        // Only the "save closes" case has a path; the others leave one empty answer, which cancels
        // any dialog that is opened.
        m_dialogs.answers = {c.savePath};
        // close() returns whether the close was accepted, which must match the visibility checked
        // next.
        EXPECT_EQ(m_window->close(), c.closes) << c.name;
        EXPECT_EQ(m_window->isVisible(), !c.closes) << c.name;
        // Exactly one question in every case, even when that answer then leads to a save dialog.
        EXPECT_EQ(m_messages.messages.size(), 1) << c.name;
        if (!c.savePath.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.savePath)) << c.name;
        }
    }
    // Nothing to save: no question.
    openDesigner();
    m_messages.messages.clear();
    // With no unsaved change the window closes without any question.
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_messages.messages.isEmpty());
}

TEST_F(DesignerTest, RecentFilesKeepTheNewestEightFirstAndSurviveTheWindow)
{
    QStringList paths;
    // Ten saves as t1..t10, each with save(true) so every one goes through the dialog and onto the
    // recent list.
    for (int i = 1; i <= 10; ++i) {
        paths.append(m_folder + QStringLiteral("/t%1.tkt").arg(i));
        m_dialogs.answers = {paths.last()};
        ASSERT_TRUE(m_window->files()->save(true));
    }
    // Saving an older name again brings it to the front.
    m_dialogs.answers = {paths.at(4)};
    // t5 already exists, so the overwrite question comes up and Yes lets the save go on.
    m_messages.answer = common::mrYes;
    ASSERT_TRUE(m_window->files()->save(true));

    // After ten saves the list is t10..t3, the newest eight; saving t5 again moves it to the
    // front, giving t5, t10, t9, t8, t7, t6, t4, t3, and t2 and t1 stay off.
    const QStringList expected = {paths.at(4), paths.at(9), paths.at(8), paths.at(7),
                                  paths.at(6), paths.at(5), paths.at(3), paths.at(2)};
    EXPECT_EQ(m_window->files()->recentFiles(), expected);

    DesignerWindow* next = openDesigner();
    // A new window reads the same list, so it is stored in the settings and not in the window.
    EXPECT_EQ(next->files()->recentFiles(), expected);
    auto* menu = next->findChild<QMenu*>(QStringLiteral("recentMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 8);
    // The menu text ends with the path wrapped to read left to right, so it comes out whole in
    // either writing direction.
    EXPECT_TRUE(menu->actions().first()->text().endsWith(common::leftToRight(paths.at(4))));

    // A recent entry opens its file.
    menu->actions().at(1)->trigger();
    // m_report is the report of the window whose menu was used.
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
        SCOPED_TRACE(c.action);
        EXPECT_NE(m_window->action(QString::fromLatin1(c.action)), nullptr) << c.action;
        // A restricted command is removed from the window altogether, so action() returns null
        // instead of a disabled action.
        m_window->setRestrictions(c.restriction);
        EXPECT_EQ(m_window->action(QString::fromLatin1(c.action)), nullptr) << c.action;
        all |= c.restriction;
    }
    // All four at once, plus a restriction with no command in this list, still remove every
    // command listed.
    m_window->setRestrictions(all | Restriction::DontEditInternalDatasets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(m_window->action(QString::fromLatin1(c.action)), nullptr) << c.action;
    }
    // What stays allowed under every restriction.
    for (const char* name : {"actionOpen", "actionSave", "actionSaveAs", "actionInsertMemo", "actionInsertMasterData",
                             "actionAddPage", "actionDelete", "actionUndo", "actionCheckTemplate"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(m_window->action(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_NE(m_window->scriptEditor(), nullptr);
}

TEST_F(DesignerTest, ExecReturnsWhenTheWindowCloses)
{
    DesignerWindow* window = openDesigner();
    // Hidden first, so exec() is what shows the window again.
    window->hide();
    bool closed = false;
    QObject::connect(window, &DesignerWindow::closed, window, [&closed] { closed = true; });
    // The close is queued so it runs inside exec's event loop; a direct call would close before
    // exec started, and exec would then wait for nothing.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    // exec returns 0 once the window closes, after the closed signal has fired.
    EXPECT_EQ(window->exec(), 0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->isVisible());
    // exec makes the window application modal.
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
}

TEST_F(DesignerTest, ClipboardHoldsTemplateTextThatPastesAnywhere)
{
    canvas()->setSelectedNames({QStringLiteral("mmTitle"), QStringLiteral("QRCode1")});
    m_window->action(QStringLiteral("actionCopy"))->trigger();
    // The clipboard holds plain template text, which is what lets another run paste it.
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("mmTitle")));

    // Pasted into the same report with nothing selected: copies with free names, one grid step
    // from the originals (the pointer is not over the page), never exactly on them.
    canvas()->clearSelection();
    // Puts the pointer far outside the window, so paste cannot use the pointer's position and
    // falls back to the offset placement.
    QCursor::setPos(m_window->mapToGlobal(QPoint(-500, -500)));
    m_window->action(QStringLiteral("actionPaste"))->trigger();
    // Pasted copies get unused names: mmTitle becomes mmTitle1 and QRCode1 becomes QRCode2, and
    // the copies become the selection.
    EXPECT_EQ(canvas()->selectedNames(), (QStringList{QStringLiteral("mmTitle1"), QStringLiteral("QRCode2")}));
    auto* copy = dynamic_cast<MemoView*>(object(QStringLiteral("mmTitle1")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("بطاقة الوزن"));
    // The step is the canvas grid step, 8 from hostSettings, on both axes.
    const double step = canvas()->gridStep();
    EXPECT_EQ(sheetRect(*copy), sheetRect(*object(QStringLiteral("mmTitle"))).translated(step, step));

    // Pasted at a point of the sheet (the pointer, or where the context menu was opened): the
    // copies' top left corner is there.
    canvas()->clearSelection();
    // pasteAt takes a point in sheet coordinates, as used for the pointer or the spot where a
    // context menu was opened.
    m_window->edits()->pasteAt(QPointF(300, 500));
    const QList<report::ReportObject*> placed = canvas()->selection();
    ASSERT_EQ(placed.size(), 2);
    // The union of both copies' rectangles; the first one seeds it, because a null rectangle would
    // add a corner at the origin.
    QRectF group;
    for (const report::ReportObject* o : placed) {
        group = group.isNull() ? sheetRect(*o) : group.united(sheetRect(*o));
    }
    EXPECT_NEAR(group.left(), 300, 1e-6);
    EXPECT_NEAR(group.top(), 500, 1e-6);

    // Another run sees only the text on the clipboard, and a report without bands.
    QApplication::clipboard()->setText(text);
    // Without the sample there is no band, yet the paste must still place the memo and the QR
    // code.
    openDesigner(false);
    m_window->action(QStringLiteral("actionPaste"))->trigger();
    // In the empty report the original names are free, so the pasted objects keep them.
    auto* pasted = dynamic_cast<MemoView*>(object(QStringLiteral("mmTitle")));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->text(), QStringLiteral("بطاقة الوزن"));
    EXPECT_NE(dynamic_cast<report::QrView*>(object(QStringLiteral("QRCode1"))), nullptr);

    // Text that is no template changes nothing and says so.
    QApplication::clipboard()->setText(QStringLiteral("just words"));
    const int steps = m_window->document()->undoStack()->count();
    m_window->action(QStringLiteral("actionPaste"))->trigger();
    // A text that is not a template adds no undo step, meaning the report was not changed.
    EXPECT_EQ(m_window->document()->undoStack()->count(), steps);
    ASSERT_FALSE(m_messages.messages.isEmpty());
    // The user is told with an information message, not an error.
    EXPECT_EQ(m_messages.messages.last().kind, common::MessageKind::Information);
}

TEST_F(DesignerTest, CutRemovesAndDuplicateCopiesBesideTheOriginal)
{
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    m_window->action(QStringLiteral("actionDuplicate"))->trigger();
    // The duplicate gets the next free name and is the only selected object.
    ASSERT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("mmPlate1")});
    const QRectF original = sheetRect(*object(QStringLiteral("mmPlate")));
    // The copy sits one grid step (8) right and down from the original.
    EXPECT_EQ(sheetRect(*object(QStringLiteral("mmPlate1"))), original.translated(8, 8));

    // Cut works on the duplicate, which is still selected, and removes it from the report.
    m_window->action(QStringLiteral("actionCut"))->trigger();
    EXPECT_EQ(object(QStringLiteral("mmPlate1")), nullptr);
    m_window->action(QStringLiteral("actionPaste"))->trigger();
    // The cut object comes back under the same name, since that name is free again.
    EXPECT_NE(object(QStringLiteral("mmPlate1")), nullptr);
}

TEST_F(DesignerTest, PagesAreAddedShownAndRemovedWithTheirDefaults)
{
    // Margins are given in the order left, top, right, bottom, so 5 is the left one and 8 the
    // bottom one.
    m_window->setDefaultMargins(5, 6, 7, 8);
    m_window->action(QStringLiteral("actionAddPage"))->trigger();
    ASSERT_EQ(m_report->reportPages().size(), 2u);
    const report::ReportPage* added = m_report->reportPages().back();
    EXPECT_DOUBLE_EQ(added->leftMarginMm(), 5);
    EXPECT_DOUBLE_EQ(added->bottomMarginMm(), 8);
    // Adding a page switches the canvas and the tabs to the new page.
    EXPECT_EQ(canvas()->pageIndex(), 1);
    auto* tabs = m_window->findChild<QTabBar*>(QStringLiteral("pageTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);

    // Selecting an object of the first page shows that page again.
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    // Selecting an object on another page makes the canvas and the tab bar switch to that page.
    EXPECT_EQ(canvas()->pageIndex(), 0);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // Choosing the second tab moves the canvas there, so Delete Page removes the added page and
    // not the first one.
    tabs->setCurrentIndex(1);
    m_window->action(QStringLiteral("actionDeletePage"))->trigger();
    EXPECT_EQ(m_report->reportPages().size(), 1u);
    EXPECT_EQ(canvas()->pageIndex(), 0);
    EXPECT_EQ(tabs->count(), 1);
}

// A host with a sample of its own, chosen by number, as the ticket designer has its stored weighings.
class ChosenSampleHost final : public SampleDataProvider {
public:
    // Only the extra command matters here; the rows are empty because no test asks for this host's
    // data.
    SampleRows rows(CanvasContent, int) override { return {}; }
    std::optional<SampleCommand> sampleCommand() const override
    {
        return SampleCommand{QStringLiteral("actionShowStoredWeighing"), QStringLiteral("Show Stored &Weighing..."),
                             QKeySequence(Qt::CTRL | Qt::Key_3)};
    }
};

TEST_F(DesignerTest, MenusAndToolBarsOfferTheirCommandsInOrderWithTheirShortcuts)
{
    ChosenSampleHost host;
    // Set before the menus are read, so the host's extra command appears in the View menu and the
    // view tool bar.
    m_window->setSampleDataProvider(&host);
    struct Case {
        const char* name;
        QStringList entries;
    };
    const Case cases[] = {
        {"menu bar",
         {QStringLiteral("> &File"),
          QStringLiteral("> &Edit"),
          QStringLiteral("> &Insert"),
          QStringLiteral("> &Arrange"),
          QStringLiteral("> &View"),
          QStringLiteral("> &Report"),
          QStringLiteral("> &Help")}},
        {"&File",
         {QStringLiteral("actionNewReport &New Report Ctrl+N"),
          QStringLiteral("actionOpen &Open... Ctrl+O"),
          QStringLiteral("actionSave &Save Ctrl+S"),
          QStringLiteral("actionSaveAs Save &As... Ctrl+Shift+S"),
          QStringLiteral("-"),
          QStringLiteral("actionPreview Pre&view Ctrl+P"),
          QStringLiteral("-"),
          QStringLiteral("> Recent &Files"),
          QStringLiteral("-"),
          QStringLiteral("actionClose &Close Ctrl+F4"),
          QStringLiteral("actionQuit &Quit Ctrl+Q")}},
        {"Recent &Files",
         {}},
        {"&Edit",
         {QStringLiteral("actionUndo &Undo Ctrl+Z"),
          QStringLiteral("actionRedo &Redo Ctrl+Y,Alt+Shift+Backspace,Ctrl+Shift+Z"),
          QStringLiteral("-"),
          QStringLiteral("actionCut Cu&t Ctrl+X"),
          QStringLiteral("actionCopy &Copy Ctrl+C"),
          QStringLiteral("actionPaste &Paste Ctrl+V"),
          QStringLiteral("actionDuplicate Dupl&icate Ctrl+D"),
          QStringLiteral("actionDelete &Delete Del"),
          QStringLiteral("-"),
          QStringLiteral("actionSelectAll Select &All Ctrl+A"),
          QStringLiteral("actionEditText Edit Te&xt... Ctrl+E")}},
        {"&Insert",
         {QStringLiteral("actionInsertMemo &Text"),
          QStringLiteral("actionInsertPicture &Picture"),
          QStringLiteral("actionInsertQr &QR Code"),
          QStringLiteral("actionInsertLine &Line"),
          QStringLiteral("actionInsertRect &Rectangle"),
          QStringLiteral("> &Band")}},
        {"&Band",
         {QStringLiteral("actionInsertReportTitle Report &Title"),
          QStringLiteral("actionInsertPageHeader Page &Header"),
          QStringLiteral("actionInsertMasterData &Master Data"),
          QStringLiteral("actionInsertDetailData &Detail Data"),
          QStringLiteral("actionInsertPageFooter Page &Footer"),
          QStringLiteral("actionInsertReportSummary Report &Summary")}},
        {"&Arrange",
         {QStringLiteral("actionAlignLeft Align &Left Edges"),
          QStringLiteral("actionAlignRight Align &Right Edges"),
          QStringLiteral("actionAlignTop Align T&op Edges"),
          QStringLiteral("actionAlignBottom Align &Bottom Edges"),
          QStringLiteral("actionAlignHCenter Align Horizontal &Centres"),
          QStringLiteral("actionAlignVCenter Align &Vertical Centres"),
          QStringLiteral("-"),
          QStringLiteral("actionSameWidth Same &Width"),
          QStringLiteral("actionSameHeight Same &Height"),
          QStringLiteral("-"),
          QStringLiteral("actionDistributeH Distribute Hori&zontally"),
          QStringLiteral("actionDistributeV Distribute V&ertically"),
          QStringLiteral("-"),
          QStringLiteral("actionMirrorSelection &Mirror Selection"),
          QStringLiteral("actionMirrorBand Mirror Ba&nd"),
          QStringLiteral("actionMirrorPage Mirror &Page"),
          QStringLiteral("-"),
          QStringLiteral("actionBringToFront Bring to &Front Ctrl+]"),
          QStringLiteral("actionSendToBack Send to Bac&k Ctrl+[")}},
        {"&View",
         {QStringLiteral("actionZoomIn Zoom &In Ctrl++"),
          QStringLiteral("actionZoomOut Zoom &Out Ctrl+-"),
          QStringLiteral("actionZoom100 &Actual Size Ctrl+0"),
          QStringLiteral("actionFitWidth &Fit Width"),
          QStringLiteral("actionFitPage Fit &Page"),
          QStringLiteral("-"),
          QStringLiteral("actionShowGrid Show &Grid"),
          QStringLiteral("actionSnapToGrid &Snap to Grid"),
          QStringLiteral("actionGridStep Grid S&tep..."),
          QStringLiteral("actionSnapToGuides Snap to G&uides"),
          QStringLiteral("actionRulersFromRight Rulers from &Right Edge"),
          QStringLiteral("> U&nits"),
          QStringLiteral("> &Language"),
          QStringLiteral("-"),
          QStringLiteral("actionShowExpressions Show E&xpressions Ctrl+1"),
          QStringLiteral("actionShowDemoValues Show &Demo Values Ctrl+2"),
          QStringLiteral("actionShowStoredWeighing Show Stored &Weighing... Ctrl+3"),
          QStringLiteral("actionShowLongestValues Show Longest &Values Ctrl+4")}},
        {"U&nits",
         {QStringLiteral("actionUnitMillimetres &Millimetres"),
          QStringLiteral("actionUnitCentimetres &Centimetres"),
          QStringLiteral("actionUnitInches &Inches"),
          QStringLiteral("actionUnitLayout &Layout Units (1/96 inch)")}},
        // Each language named in its own words.
        {"&Language",
         {QStringLiteral("actionLanguageAutomatic &Automatic (from the system)"),
          QStringLiteral("actionLanguageEnglish &English"),
          QString::fromUtf8("actionLanguageArabic ال&عربية")}},
        {"&Report",
         {QStringLiteral("actionAddPage Add &Page"),
          QStringLiteral("actionDeletePage Delete Pa&ge"),
          QStringLiteral("actionVariables &Variables..."),
          QStringLiteral("actionReportData Report &Data..."),
          QStringLiteral("-"),
          QStringLiteral("actionCheckTemplate &Check Template F7")}},
        {"&Help",
         {QStringLiteral("actionManual &Manual F1"),
          QStringLiteral("actionShortcuts &Keyboard Shortcuts"),
          QStringLiteral("-"),
          QStringLiteral("actionAbout &About Morvenda")}},
        {"insertToolBar",
         {QStringLiteral("actionInsertMemo &Text"),
          QStringLiteral("actionInsertPicture &Picture"),
          QStringLiteral("actionInsertQr &QR Code"),
          QStringLiteral("actionInsertLine &Line"),
          QStringLiteral("actionInsertRect &Rectangle")}},
        {"viewToolBar",
         {QStringLiteral("[zoomBox]"),
          QStringLiteral("actionFitWidth &Fit Width"),
          QStringLiteral("actionFitPage Fit &Page"),
          QStringLiteral("-"),
          QStringLiteral("actionShowExpressions Show E&xpressions Ctrl+1"),
          QStringLiteral("actionShowDemoValues Show &Demo Values Ctrl+2"),
          QStringLiteral("actionShowStoredWeighing Show Stored &Weighing... Ctrl+3"),
          QStringLiteral("actionShowLongestValues Show Longest &Values Ctrl+4")}},
    };
    std::map<QString, QStringList> shown;
    shown[QStringLiteral("menu bar")] = entriesOf(m_window->menuBar()->actions());
    // findChildren also finds nested menus such as Recent Files, Band, Units and Language, each
    // stored under its title.
    for (const QMenu* menu : m_window->menuBar()->findChildren<QMenu*>()) {
        // The untitled one is the menu bar's own overflow menu, whose content depends on the width.
        if (!menu->title().isEmpty()) {
            shown[menu->title()] = entriesOf(menu->actions());
        }
    }
    // Tool bars are keyed by object name, so every tool bar of the window must be one of the
    // cases.
    for (const QToolBar* bar : m_window->findChildren<QToolBar*>()) {
        shown[bar->objectName()] = entriesOf(bar->actions());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing menu or tool bar reads as an empty list here, which fails against any
        // non-empty expectation.
        EXPECT_EQ(shown[QString::fromUtf8(c.name)], c.entries);
    }
    // Equal counts mean the window shows no menu or tool bar that the cases leave out.
    EXPECT_EQ(shown.size(), std::size(cases));
}

TEST_F(DesignerTest, CommandsAreEnabledByTheSelectionThePagesAndTheUndoStack)
{
    const QStringList governed = {
        QStringLiteral("actionUndo"),        QStringLiteral("actionRedo"),         QStringLiteral("actionCut"),
        QStringLiteral("actionCopy"),        QStringLiteral("actionDuplicate"),    QStringLiteral("actionDelete"),
        QStringLiteral("actionAlignLeft"),   QStringLiteral("actionAlignRight"),   QStringLiteral("actionAlignTop"),
        QStringLiteral("actionAlignBottom"), QStringLiteral("actionAlignHCenter"), QStringLiteral("actionAlignVCenter"),
        QStringLiteral("actionSameWidth"),   QStringLiteral("actionSameHeight"),   QStringLiteral("actionDistributeH"),
        QStringLiteral("actionDistributeV"), QStringLiteral("actionDeletePage")};
    // Commands that need at least one selected object; the larger lists add, in the same order as
    // governed, what needs two or three.
    const QStringList oneOrMore = {QStringLiteral("actionCut"), QStringLiteral("actionCopy"),
                                   QStringLiteral("actionDuplicate"), QStringLiteral("actionDelete")};
    const QStringList twoOrMore = oneOrMore + QStringList{QStringLiteral("actionAlignLeft"),
                                                          QStringLiteral("actionAlignRight"),
                                                          QStringLiteral("actionAlignTop"),
                                                          QStringLiteral("actionAlignBottom"),
                                                          QStringLiteral("actionAlignHCenter"),
                                                          QStringLiteral("actionAlignVCenter"),
                                                          QStringLiteral("actionSameWidth"),
                                                          QStringLiteral("actionSameHeight")};
    // The expected lists follow governed's order, because enabled is built by walking governed:
    // Undo comes before the selection commands and Delete Page comes last.
    const QStringList threeOrMore =
        twoOrMore + QStringList{QStringLiteral("actionDistributeH"), QStringLiteral("actionDistributeV")};
    const QStringList one = {QStringLiteral("mmTitle")};
    const QStringList two = {QStringLiteral("mmTitle"), QStringLiteral("mmPlate")};
    const QStringList three = {QStringLiteral("mmTitle"), QStringLiteral("mmPlate"), QStringLiteral("QRCode1")};
    struct Case {
        const char* name;
        std::function<void(DesignerWindow&)> prepare;
        QStringList enabled;
    };
    // With nothing selected and one page, every governed command is disabled, Undo and Delete Page
    // included.
    const Case cases[] = {
        {"nothing selected", [](DesignerWindow&) {}, {}},
        {"one object", [&](DesignerWindow& w) { w.canvas()->setSelectedNames(one); }, oneOrMore},
        {"two objects", [&](DesignerWindow& w) { w.canvas()->setSelectedNames(two); }, twoOrMore},
        {"three objects", [&](DesignerWindow& w) { w.canvas()->setSelectedNames(three); }, threeOrMore},
        {"an edit to undo",
         [&](DesignerWindow& w) {
             w.canvas()->setSelectedNames(one);
             w.canvas()->moveSelection(8, 0);
             // The selection is cleared after the move, so only Undo is left enabled.
             w.canvas()->clearSelection();
         },
         {QStringLiteral("actionUndo")}},
        {"an undone edit",
         [&](DesignerWindow& w) {
             w.canvas()->setSelectedNames(one);
             w.canvas()->moveSelection(8, 0);
             w.canvas()->clearSelection();
             // After undo only Redo is enabled; the undone move leaves nothing to undo.
             w.document()->undoStack()->undo();
         },
         {QStringLiteral("actionRedo")}},
        {"a second page",
         [](DesignerWindow& w) { w.action(QStringLiteral("actionAddPage"))->trigger(); },
         {QStringLiteral("actionUndo"), QStringLiteral("actionDeletePage")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh designer per case, so no selection or undo step is carried over from the case
        // before.
        DesignerWindow* window = openDesigner();
        c.prepare(*window);
        QStringList enabled;
        for (const QString& name : governed) {
            QAction* act = window->action(name);
            ASSERT_NE(act, nullptr) << qPrintable(name);
            if (act->isEnabled()) {
                enabled.append(name);
            }
        }
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(DesignerTest, CheckTemplateListsFindingsAndAClickedFindingSelectsItsObject)
{
    report::MemoryRowSource rows({QStringLiteral("TrkPlate")});
    rows.appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("أ ب ج 1234")}});
    // The rows are local, so the source is detached again at the end of the test.
    m_report->setRowSource(QStringLiteral("frxDBDataset1"), &rows);
    auto* plate = dynamic_cast<report::MemoView*>(object(QStringLiteral("mmPlate")));
    ASSERT_NE(plate, nullptr);
    // The field name is misspelt on purpose, to produce one unknown-name error.
    plate->setText(QStringLiteral("Plate: [frxDBDataset1.\"TrkPlat\"]"));
    auto* title = dynamic_cast<report::MemoView*>(object(QStringLiteral("mmTitle")));
    title->setText(QStringLiteral("بطاقة الوزن للشاحنات الثقيلة والمتوسطة والخفيفة في المستودع الرئيسي"));
    // Without wrapping, the long title cannot fit in its 200-wide memo.
    title->setWordWrap(false);
    canvas()->setSelectedNames({});
    // Recorded before the check, to show later that checking does not mark the document modified.
    const bool modifiedBefore = m_window->document()->isModified();

    QAction* check = m_window->action(QStringLiteral("actionCheckTemplate"));
    ASSERT_NE(check, nullptr);
    check->trigger();
    settle();
    QListWidget* list = m_window->checkPanel()->list();
    // While the field name is wrong, the error is the only finding; the title's warnings only
    // appear once the data can print, further down.
    ASSERT_EQ(m_window->checkPanel()->findingItems().size(), 1);
    EXPECT_EQ(m_window->checkPanel()->findingItems()[0]->text(),
              QStringLiteral("error: mmPlate: unknown field \"TrkPlat\" in dataset \"frxDBDataset1\""));
    EXPECT_TRUE(m_window->findChild<QDockWidget*>(QStringLiteral("checkDock"))->isVisible());
    // The summary counts errors and warnings separately; the check dock is shown on its own.
    EXPECT_EQ(m_window->checkPanel()->summary(), QStringLiteral("1 error(s), 0 warning(s)"));

    // Clicking the finding's row selects the object it names on the canvas.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(m_window->checkPanel()->findingItems()[0]).center());
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("mmPlate")});

    // With the field spelt right the data prints, and the title too long for its memo is named: it
    // prints smaller, and still cut.
    plate->setText(QStringLiteral("Plate: [frxDBDataset1.\"TrkPlate\"]"));
    check->trigger();
    settle();
    QList<QListWidgetItem*> findings = m_window->checkPanel()->findingItems();
    ASSERT_EQ(findings.size(), 2);
    // Sorting by text makes the test independent of the order of the two warnings; "the font
    // shrinks" comes before "the text is cut".
    std::sort(findings.begin(), findings.end(),
              [](const QListWidgetItem* a, const QListWidgetItem* b) { return a->text() < b->text(); });
    EXPECT_TRUE(findings[0]->text().startsWith(QStringLiteral("warning: mmTitle: the font shrinks")))
        << findings[0]->text().toStdString();
    EXPECT_TRUE(findings[1]->text().startsWith(QStringLiteral("warning: mmTitle: the text is cut with this data")))
        << findings[1]->text().toStdString();
    // Clicking the cut-text warning selects mmTitle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(findings[1]).center());
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("mmTitle")});
    // Checking reads the template; it is not a change.
    EXPECT_EQ(m_window->document()->isModified(), modifiedBefore);
    m_report->setRowSource(QStringLiteral("frxDBDataset1"), nullptr);
}

} // namespace designertest

namespace designertest {

// Over the whole command table: no key belongs to two commands (an ambiguous key does nothing),
// and the keys every desktop user reaches for first are there.
TEST_F(DesignerTest, EveryShortcutBelongsToOneCommandAndTheStandardKeysAreThere)
{
    std::map<QString, QStringList> owners;
    // Every QAction of the window is included, also those that are in no menu.
    for (const QAction* act : m_window->findChildren<QAction*>()) {
        for (const QKeySequence& key : act->shortcuts()) {
            owners[key.toString(QKeySequence::PortableText)].append(act->objectName());
        }
    }
    for (const auto& [key, names] : owners) {
        // A key owned by two commands shows up here with both names.
        EXPECT_EQ(names.size(), 1) << key.toStdString() << ": " << names.join(QLatin1Char(' ')).toStdString();
    }
    struct Case {
        const char* key;
        const char* command;
    };
    const Case cases[] = {
        {"Ctrl+Y", "actionRedo"},         {"Ctrl+Shift+Z", "actionRedo"},     {"Ctrl+Shift+S", "actionSaveAs"},
        {"Ctrl+Q", "actionQuit"},         {"F1", "actionManual"},             {"Ctrl+E", "actionEditText"},
        {"Ctrl+1", "actionShowExpressions"}, {"Ctrl+Z", "actionUndo"},        {"Ctrl+O", "actionOpen"},
        {"Ctrl+S", "actionSave"},         {"F7", "actionCheckTemplate"},
    };
    for (const Case& c : cases) {
        // Each standard key must belong to exactly this one command and no other.
        EXPECT_EQ(owners[QLatin1StringView(c.key)], QStringList{QLatin1StringView(c.command)}) << c.key;
    }
}

// Help: the manual opens through the desktop, a missing one is said, the shortcuts are listed as
// the menus hold them, and About names the version.
TEST_F(DesignerTest, HelpOpensTheManualListsTheShortcutsAndNamesTheVersion)
{
    // Stands in for the desktop's opener: a browser shown the URL it is handed. Without xdg-open on
    // the path the designer hands the manual to the toolkit, which hands it to this handler.
    const QByteArray path = qgetenv("PATH");
    // An empty folder as PATH means there is no desktop opener, so the manual goes to the URL
    // handler installed below.
    qputenv("PATH", QFile::encodeName(testsupport::freshFolder(QStringLiteral("no-opener"))));
    // PATH is restored when the test ends, also when an ASSERT returns early.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    QTextBrowser opener;
    // The browser's setSource slot receives the URL that would have gone to the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "setSource");
    // Declared after the browser, so it is destroyed first and the handler is removed before the
    // browser goes away.
    struct Unset {
        ~Unset() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    } unset;

    const QString manual = testsupport::writeTestFile(QStringLiteral("manual.md"), "# Morvenda\n");
    DesignerSettings settings = m_window->settings();
    settings.manualFile = manual;
    m_window->setSettings(settings);
    // Nothing has the keyboard: the manual opens from its top (the desktop tests press F1 on parts).
    if (QWidget* focus = QApplication::focusWidget()) {
        focus->clearFocus();
    }
    m_window->action(QStringLiteral("actionManual"))->trigger();
    // The handler got the manual's file URL and no message was shown.
    EXPECT_EQ(opener.source(), QUrl::fromLocalFile(manual));
    EXPECT_TRUE(m_messages.messages.isEmpty());

    // A manual path that does not exist must not reach the handler and must be reported to the
    // user.
    settings.manualFile = m_folder + QStringLiteral("/no-manual.md");
    m_window->setSettings(settings);
    opener.clear();
    m_window->action(QStringLiteral("actionManual"))->trigger();
    EXPECT_EQ(opener.source(), QUrl::fromLocalFile(manual)); // not handed anything new
    ASSERT_EQ(m_messages.messages.size(), 1);
    // The message names the missing file.
    EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("no-manual.md")));

    QStringList rows;
    // A zero-delay timer runs inside the modal dialog's own event loop, which the trigger below
    // starts; it reads the table, then rejects the dialog so that trigger() returns.
    QTimer::singleShot(0, [&rows] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("shortcutsTable"));
        ASSERT_NE(table, nullptr);
        for (int row = 0; row < table->rowCount(); ++row) {
            // Each row becomes "command = keys", which makes the checks below plain string
            // matches.
            rows.append(table->item(row, 0)->text() + QStringLiteral(" = ") + table->item(row, 1)->text());
        }
        dialog->reject();
    });
    m_window->action(QStringLiteral("actionShortcuts"))->trigger();
    // Keys read left to right in either language.
    EXPECT_TRUE(rows.contains(QStringLiteral("Save As... = ") + common::leftToRight(QStringLiteral("Ctrl+Shift+S"))))
        << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Manual = ") + common::leftToRight(QStringLiteral("F1"))))
        << rows.join(QLatin1Char('\n')).toStdString();

    m_messages.messages.clear();
    m_window->action(QStringLiteral("actionAbout"))->trigger();
    ASSERT_EQ(m_messages.messages.size(), 1);
    // About shows a message that includes the program's version string.
    EXPECT_TRUE(m_messages.messages[0].text.contains(QLatin1StringView(common::kVersion)));
}

// New text on a page that reads right to left (most of its texts do) is right aligned and right to
// left; on a left-to-right page it keeps the defaults.
TEST_F(DesignerTest, NewTextFollowsThePagesDirection)
{
    struct Case {
        const char* name;
        QStringList texts;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"Arabic page", {QStringLiteral("رقم السيارة"), QStringLiteral("اسم السائق")}, true},
        {"Latin page", {QStringLiteral("Plate"), QStringLiteral("Driver")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh designer with the sample for each case, so memos added in one case do not affect
        // the next.
        openDesigner(true);
        int n = 0;
        for (const QString& text : c.texts) {
            // Memos are added to the model directly; n is 1 and then 2, putting them at y 130 and
            // 160.
            auto* memo = static_cast<report::Band*>(object(QStringLiteral("MasterData1")))
                             ->addChild(std::make_unique<MemoView>(QStringLiteral("mmExtra%1").arg(++n)));
            memo->setGeometry(16, 100 + 30 * n, 120, 24);
            memo->setText(text);
        }
        // The designer rereads the model before it decides the page's direction.
        m_window->document()->resync();
        // In the Arabic case the sample's title and the two added memos are Arabic against the
        // plate's Latin text; in the Latin case the title is the only Arabic one.
        const auto* inserted = dynamic_cast<MemoView*>(canvas()->insertView(ViewKind::Memo, QPointF(300, 200)));
        ASSERT_NE(inserted, nullptr);
        // A right-to-left page gives the new memo both right-to-left direction and right
        // alignment; a left-to-right page leaves the defaults.
        EXPECT_EQ(inserted->direction() == MemoView::Direction::RightToLeft, c.rightToLeft);
        EXPECT_EQ(inserted->hAlign() == MemoView::HAlign::Right, c.rightToLeft);
        // A field dropped from the data tree follows the page's direction too.
        const auto* dropped =
            dynamic_cast<MemoView*>(canvas()->insertField(QStringLiteral("frxDBDataset1"), QStringLiteral("Driver"),
                                                          QPointF(300, 260)));
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(dropped->direction() == MemoView::Direction::RightToLeft, c.rightToLeft);
    }
}

// The check's findings come in groups by kind, errors first, each under a heading with its count.
TEST_F(DesignerTest, CheckFindingsAreGroupedByKindWithCounts)
{
    using report::Finding;
    // A panel on its own, with no window or check, so the grouping can be tested with made-up
    // findings.
    TemplateCheckPanel panel;
    const auto finding = [](Finding::Severity severity, Finding::Kind kind, const char* object) {
        Finding f;
        f.severity = severity;
        f.kind = kind;
        f.object = QLatin1StringView(object);
        f.message = QStringLiteral("what is wrong");
        return f;
    };
    // The error is given last, yet its group must come first.
    panel.setFindings({finding(Finding::Severity::Warning, Finding::Kind::TextCut, "mmA"),
                       finding(Finding::Severity::Warning, Finding::Kind::Overlap, "mmB"),
                       finding(Finding::Severity::Warning, Finding::Kind::TextCut, "mmC"),
                       finding(Finding::Severity::Error, Finding::Kind::UnknownName, "mmD")});
    QStringList rows;
    for (int i = 0; i < panel.list()->count(); ++i) {
        rows.append(panel.list()->item(i)->text());
    }
    // Each group starts with a heading that gives its count; inside a group the findings keep
    // their input order, mmA before mmC.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Unknown names (1)"), QStringLiteral("error: mmD: what is wrong"),
                                 QStringLiteral("Text cut (2)"), QStringLiteral("warning: mmA: what is wrong"),
                                 QStringLiteral("warning: mmC: what is wrong"), QStringLiteral("Overlaps (1)"),
                                 QStringLiteral("warning: mmB: what is wrong")}));
    // Headings are rows but not findings: seven rows, four findings.
    EXPECT_EQ(panel.findingItems().size(), 4);
    EXPECT_EQ(panel.summary(), QStringLiteral("1 error(s), 3 warning(s)"));
}

// The first time the window fills the screen; later it comes back as the user left it.
TEST_F(DesignerTest, TheWindowComesBackAsTheUserLeftIt)
{
    // Removing the stored window state makes the next show behave like the first run.
    QSettings(QSettings::IniFormat, QSettings::UserScope, m_window->settings().settingsOrganization,
              m_window->settings().settingsApplication)
        .remove(QStringLiteral("window"));
    m_window->hide();
    m_window->showForEditing();
    settle();
    EXPECT_TRUE(m_window->isMaximized());
    // The panels take their share of the screen: the inspector a fifth of it, at least 260 pixels.
    auto* inspectorDock = m_window->findChild<QDockWidget*>(QStringLiteral("inspectorDock"));
    ASSERT_NE(inspectorDock, nullptr);
    // The expected width is 22% of the window, kept between 260 and 460, with 12 pixels of slack:
    // a 1200-wide window gives 264 and a 1000-wide one gives 260 (220 raised to the minimum).
    EXPECT_NEAR(inspectorDock->width(), std::clamp(m_window->width() * 22 / 100, 260, 460), 12)
        << "window " << m_window->width();

    m_window->showNormal();
    // A normal, smaller window with one dock hidden is the layout the next window must bring back.
    m_window->setGeometry(40, 60, 1000, 700);
    m_window->findChild<QDockWidget*>(QStringLiteral("dataDock"))->hide();
    settle();
    const QRect left = m_window->geometry();
    // No is there for a question should one come up; the document has no unsaved change.
    m_messages.answer = common::mrNo;
    // Closing is when the window state is stored.
    ASSERT_TRUE(m_window->close());

    DesignerWindow* again = openDesigner();
    again->hide();
    again->showForEditing();
    settle();
    EXPECT_FALSE(again->isMaximized());
    // Only the size is compared, not the position.
    EXPECT_EQ(again->size(), left.size());
    // The hidden dock stays hidden in the new window.
    EXPECT_FALSE(again->findChild<QDockWidget*>(QStringLiteral("dataDock"))->isVisible());
}

} // namespace designertest

namespace designertest {

// The context menus offer what applies to what is under the pointer: on an object its commands, on
// the empty page pasting, selecting all and inserting there; in the report tree the object's.
TEST_F(DesignerTest, ContextMenusOfferWhatAppliesUnderThePointer)
{
    const auto shownMenu = [](const std::function<void()>& open) {
        QStringList entries;
        // The zero-delay timer fires inside the popup menu's own event loop; it records the
        // entries without separators or '&' and closes the menu, so the call that opened it
        // returns.
        QTimer::singleShot(0, [&entries] {
            QWidget* popup = QApplication::activePopupWidget();
            auto* menu = qobject_cast<QMenu*>(popup);
            // If no menu was open when the timer fired, the list stays empty and the comparison
            // fails.
            if (!menu) {
                return;
            }
            for (const QAction* act : menu->actions()) {
                if (!act->isSeparator()) {
                    entries.append(act->text().remove(QLatin1Char('&')));
                }
            }
            menu->close();
        });
        open();
        return entries;
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        QStringList expected;
        QStringList selected;
    };
    const Case cases[] = {
        {"a memo on the canvas",
         [this] {
             // The event carries the memo's centre both in viewport and in global coordinates, as
             // a real right-click would.
             QContextMenuEvent event(QContextMenuEvent::Mouse, centreOf(QStringLiteral("mmTitle")),
                                     viewport()->mapToGlobal(centreOf(QStringLiteral("mmTitle"))));
             // sendEvent delivers at once, so the menu runs inside this call and the timer can
             // read it.
             QApplication::sendEvent(viewport(), &event);
         },
         {QStringLiteral("Edit Text..."), QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
          QStringLiteral("Duplicate"), QStringLiteral("Delete"), QStringLiteral("Bring to Front"),
          QStringLiteral("Send to Back"), QStringLiteral("Mirror Selection")},
         {QStringLiteral("mmTitle")}},
        {"the empty page",
         [this] {
             // The scene point (600, 900) is below the sample band's 320-high area, so it lies on
             // empty page; mapFromScene relies on the zoom and scroll position set in
             // openDesigner.
             const QPoint empty = canvas()->mapFromScene(QPointF(600, 900));
             QContextMenuEvent event(QContextMenuEvent::Mouse, empty, viewport()->mapToGlobal(empty));
             QApplication::sendEvent(viewport(), &event);
         },
         {QStringLiteral("Paste"), QStringLiteral("Select All"), QStringLiteral("Insert")},
         {}},
        {"an object in the report tree",
         [this] {
             ReportTree* tree = m_window->reportTree();
             // The name must appear exactly once in the tree, at any depth.
             const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("mmPlate"), Qt::MatchRecursive);
             ASSERT_EQ(found.size(), 1);
             // The item is scrolled into view so its rectangle centre lies inside the tree.
             tree->scrollToItem(found.first());
             // Emitting the tree's own signal takes the same path as a right-click, without
             // synthesising one.
             emit tree->customContextMenuRequested(tree->visualItemRect(found.first()).center());
         },
         {QStringLiteral("Edit Text..."), QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
          QStringLiteral("Duplicate"), QStringLiteral("Delete"), QStringLiteral("Bring to Front"),
          QStringLiteral("Send to Back"), QStringLiteral("Mirror Selection")},
         {QStringLiteral("mmPlate")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting every case with nothing selected shows that a selection afterwards was made by
        // opening the menu.
        canvas()->clearSelection();
        settle();
        EXPECT_EQ(shownMenu(c.open), c.expected);
        // Opening the menu on an object selects it; on the empty page the selection stays empty.
        EXPECT_EQ(canvas()->selectedNames(), c.selected);
    }
}

} // namespace designertest
