// The designer window's commands: every menu and tool-bar entry, in menu order, with its shortcut,
// when it is enabled and what it does. rebuildMenus() turns the rows into actions.

#include "platform/reportdesigner/window/designerwindow.h"

#include "platform/report/model/band.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/window/commandtable.h"
#include "platform/reportdesigner/window/designerhelp.h"
#include "platform/reportdesigner/window/editcommands.h"
#include "platform/reportdesigner/window/templatefiles.h"

#include <QKeySequence>
#include <QMenuBar>

#include <algorithm>

namespace reportdesigner {

using namespace report;

// Returns the command list in menu order, and each menu here is opened by a submenu row placed
// before its entries. rebuildMenus() passes the list to m_commands.build() with the current
// restrictions, and it is called again whenever the restrictions, settings or sample command
// change. Other code finds these actions by object name: updateActions, the context menu,
// unitActions, contentActions and the language setup all do. Those lookups skip a name they cannot
// find, so renaming a row silently drops its behaviour there.
std::vector<CommandRow> DesignerWindow::commandRows()
{
    using enum MenuId;
    using enum EnabledWhen;
    // Copied into a local variable so the lambdas capture the canvas pointer itself rather than
    // this. buildWidgets() creates the canvas before the constructor calls rebuildMenus(), so it
    // is already set when the rows are made. Commands that work through m_files or m_edits capture
    // this instead.
    DesignCanvas* canvas = m_canvas;
    // Each factory returns a separate handler bound to its own kind, so every Insert row carries
    // its kind. These handlers call beginInsert() and pass no position, unlike the context menu,
    // which inserts at a known point.
    const auto insertView = [canvas](ViewKind kind) { return [canvas, kind] { canvas->beginInsert(kind); }; };
    // Bands are inserted at once by type through insertBand(), one row per band type in the Bands
    // submenu.
    const auto insertBand = [canvas](Band::Type type) { return [canvas, type] { canvas->insertBand(type); }; };
    // One handler per Alignment value. The six alignments and the two same-size commands use the
    // TwoSelected rule, and the two distribute commands use ThreeSelected. updateActions() fills
    // the count that these rules see from the canvas's selectedNames().
    const auto align = [canvas](Alignment alignment) {
        return [canvas, alignment] { canvas->alignSelection(alignment); };
    };
    // An empty sequence: the QKeySequence overload of command() turns an empty key into an empty
    // list, so rows given `none` have no shortcut at all.
    const QKeySequence none;
    // Close and Quit both call close(), which goes through closeEvent, where TemplateFiles may
    // refuse to close. The Preview separator carries Preview's restriction, so it disappears along
    // with Preview. Save As, Quit, Redo and Manual take the platform's standard keys plus fixed
    // keys, for schemes that give none. The language rows have empty handlers, and rebuildMenus()
    // wires them through setUpLanguageActions. It also makes the unit and content rows checkable
    // in exclusive groups. Delete Page uses TwoPages, checked against the page count that
    // updateActions() passes.
    std::vector<CommandRow> rows{
        submenu(MenuBar, File, texts::menuFile()),
        command(File, "actionNewReport", texts::cmdNewReport(), QKeySequence::New, [this] { m_files->newReport(); })
            .withheldBy(Restriction::DontCreateReport),
        command(File, "actionOpen", texts::cmdOpen(), QKeySequence::Open, [this] { m_files->open(); }),
        command(File, "actionSave", texts::cmdSave(), QKeySequence::Save, [this] { m_files->save(false); }),
        command(File, "actionSaveAs", texts::cmdSaveAs(),
                standardKeys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
                [this] { m_files->save(true); }),
        separator(File).withheldBy(Restriction::DontPreviewReport),
        command(File, "actionPreview", texts::cmdPreview(), QKeySequence(Qt::CTRL | Qt::Key_P),
                [this] { m_edits.previewReport(); })
            .withheldBy(Restriction::DontPreviewReport),
        separator(File),
        submenu(File, Recent, texts::menuRecent(), QStringLiteral("recentMenu")),
        separator(File),
        command(File, "actionClose", texts::cmdClose(), QKeySequence::Close, [this] { close(); }),
        command(File, "actionQuit", texts::cmdQuit(),
                standardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}), [this] { close(); }),

        submenu(MenuBar, Edit, texts::menuEdit()),
        command(
            Edit, "actionUndo", texts::cmdUndo(), QKeySequence::Undo, [this] { m_document->undoStack()->undo(); },
            CanUndo),
        command(
            Edit, "actionRedo", texts::cmdRedo(),
            standardKeys(QKeySequence::Redo,
                         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
            [this] { m_document->undoStack()->redo(); }, CanRedo),
        separator(Edit),
        command(
            Edit, "actionCut", texts::cmdCut(), QKeySequence::Cut, [this] { m_edits.cut(); }, OneSelected),
        command(
            Edit, "actionCopy", texts::cmdCopy(), QKeySequence::Copy, [this] { m_edits.copy(); }, OneSelected),
        command(Edit, "actionPaste", texts::cmdPaste(), QKeySequence::Paste, [this] { m_edits.paste(); }),
        command(
            Edit, "actionDuplicate", texts::cmdDuplicate(), QKeySequence(Qt::CTRL | Qt::Key_D),
            [this] { m_edits.duplicate(); }, OneSelected),
        command(
            Edit, "actionDelete", texts::cmdDelete(), QKeySequence::Delete, [canvas] { canvas->deleteSelection(); },
            OneSelected),
        separator(Edit),
        command(Edit, "actionSelectAll", texts::cmdSelectAll(), QKeySequence::SelectAll,
                [canvas] { canvas->selectAll(); }),
        command(Edit, "actionEditText", texts::cmdEditText(), QKeySequence(Qt::CTRL | Qt::Key_E),
                [this] { m_edits.editMemoText(); }),

        submenu(MenuBar, Insert, texts::menuInsert()),
        command(Insert, "actionInsertMemo", texts::cmdInsertMemo(), none, insertView(ViewKind::Memo))
            .onToolBar(ToolBarId::Insert),
        command(Insert, "actionInsertPicture", texts::cmdInsertPicture(), none, insertView(ViewKind::Picture))
            .onToolBar(ToolBarId::Insert),
        command(Insert, "actionInsertQr", texts::cmdInsertQr(), none, insertView(ViewKind::Qr)).onToolBar(ToolBarId::Insert),
        command(Insert, "actionInsertLine", texts::cmdInsertLine(), none, insertView(ViewKind::Line))
            .onToolBar(ToolBarId::Insert),
        command(Insert, "actionInsertRect", texts::cmdInsertRect(), none, insertView(ViewKind::Rect))
            .onToolBar(ToolBarId::Insert),
        submenu(Insert, Bands, texts::menuBands()),
        command(Bands, "actionInsertReportTitle", texts::cmdInsertReportTitle(), none, insertBand(Band::Type::ReportTitle)),
        command(Bands, "actionInsertPageHeader", texts::cmdInsertPageHeader(), none, insertBand(Band::Type::PageHeader)),
        command(Bands, "actionInsertMasterData", texts::cmdInsertMasterData(), none, insertBand(Band::Type::MasterData)),
        command(Bands, "actionInsertDetailData", texts::cmdInsertDetailData(), none, insertBand(Band::Type::DetailData)),
        command(Bands, "actionInsertPageFooter", texts::cmdInsertPageFooter(), none, insertBand(Band::Type::PageFooter)),
        command(Bands, "actionInsertReportSummary", texts::cmdInsertReportSummary(), none,
                insertBand(Band::Type::ReportSummary)),

        submenu(MenuBar, Arrange, texts::menuArrange()),
        command(Arrange, "actionAlignLeft", texts::cmdAlignLeft(), none, align(Alignment::Left), TwoSelected),
        command(Arrange, "actionAlignRight", texts::cmdAlignRight(), none, align(Alignment::Right), TwoSelected),
        command(Arrange, "actionAlignTop", texts::cmdAlignTop(), none, align(Alignment::Top), TwoSelected),
        command(Arrange, "actionAlignBottom", texts::cmdAlignBottom(), none, align(Alignment::Bottom), TwoSelected),
        command(Arrange, "actionAlignHCenter", texts::cmdAlignHCenter(), none, align(Alignment::HCenter), TwoSelected),
        command(Arrange, "actionAlignVCenter", texts::cmdAlignVCenter(), none, align(Alignment::VCenter), TwoSelected),
        separator(Arrange),
        command(Arrange, "actionSameWidth", texts::cmdSameWidth(), none, align(Alignment::SameWidth), TwoSelected),
        command(Arrange, "actionSameHeight", texts::cmdSameHeight(), none, align(Alignment::SameHeight), TwoSelected),
        separator(Arrange),
        command(Arrange, "actionDistributeH", texts::cmdDistributeH(), none, align(Alignment::DistributeH),
                ThreeSelected),
        command(Arrange, "actionDistributeV", texts::cmdDistributeV(), none, align(Alignment::DistributeV),
                ThreeSelected),
        separator(Arrange),
        command(
            Arrange, "actionMirrorSelection", texts::cmdMirrorSelection(), none,
            [canvas] { canvas->mirrorSelection(); }, OneSelected),
        command(
            Arrange, "actionMirrorBand", texts::cmdMirrorBand(), none, [canvas] { canvas->mirrorBand(); }, OneSelected),
        command(Arrange, "actionMirrorPage", texts::cmdMirrorPage(), none, [canvas] { canvas->mirrorPage(); }),
        separator(Arrange),
        command(Arrange, "actionBringToFront", texts::cmdBringToFront(), QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
                [canvas] { canvas->bringSelectionToFront(); }),
        command(Arrange, "actionSendToBack", texts::cmdSendToBack(), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                [canvas] { canvas->sendSelectionToBack(); }),

        submenu(MenuBar, View, texts::menuView()),
        command(View, "actionZoomIn", texts::cmdZoomIn(), QKeySequence::ZoomIn, [canvas] { canvas->zoomIn(); }),
        command(View, "actionZoomOut", texts::cmdZoomOut(), QKeySequence::ZoomOut, [canvas] { canvas->zoomOut(); }),
        command(View, "actionZoom100", texts::cmdZoom100(), QKeySequence(Qt::CTRL | Qt::Key_0),
                [canvas] { canvas->setZoom(1); }),
        command(View, "actionFitWidth", texts::cmdFitWidth(), none, [canvas] { canvas->fitWidth(); })
            .onToolBar(ToolBarId::View),
        command(View, "actionFitPage", texts::cmdFitPage(), none, [canvas] { canvas->fitPage(); })
            .onToolBar(ToolBarId::View),
        separator(View),
        toggle(View, "actionShowGrid", texts::cmdShowGrid(), canvas->isGridVisible(),
               [canvas](bool on) { canvas->setGridVisible(on); }),
        toggle(View, "actionSnapToGrid", texts::cmdSnapToGrid(), canvas->isSnapToGrid(),
               [canvas](bool on) { canvas->setSnapToGrid(on); }),
        command(View, "actionGridStep", texts::cmdGridStep(), none, [this] { m_edits.chooseGridStep(); }),
        toggle(View, "actionSnapToGuides", texts::cmdSnapToGuides(), canvas->isGuidesEnabled(),
               [canvas](bool on) { canvas->setGuidesEnabled(on); }),
        toggle(View, "actionRulersFromRight", texts::cmdRulersFromRight(), canvas->rulersFromRight(),
               [canvas](bool on) { canvas->setRulersFromRight(on); }),
        submenu(View, Units, texts::menuUnits(), QStringLiteral("unitsMenu")),
        command(Units, "actionUnitMillimetres", texts::cmdUnitMillimetres(), none,
                [canvas] { canvas->setLengthUnit(LengthUnit::Millimetre); }),
        command(Units, "actionUnitCentimetres", texts::cmdUnitCentimetres(), none,
                [canvas] { canvas->setLengthUnit(LengthUnit::Centimetre); }),
        command(Units, "actionUnitInches", texts::cmdUnitInches(), none,
                [canvas] { canvas->setLengthUnit(LengthUnit::Inch); }),
        command(Units, "actionUnitLayout", texts::cmdUnitLayout(), none,
                [canvas] { canvas->setLengthUnit(LengthUnit::LayoutUnit); }),
        submenu(View, Language, texts::menuLanguage(), QStringLiteral("languageMenu")),
        command(Language, "actionLanguageAutomatic", texts::cmdLanguageAutomatic(), none, [] {}),
        command(Language, "actionLanguageEnglish", texts::cmdLanguageEnglish(), none, [] {}),
        command(Language, "actionLanguageArabic", texts::cmdLanguageArabic(), none, [] {}),
        separator(View),
        // Ctrl+E is Edit Text's; the four views of the content go by number.
        command(View, "actionShowExpressions", texts::cmdShowExpressions(), QKeySequence(Qt::CTRL | Qt::Key_1),
                [this] { showContent(CanvasContent::Expressions); }),
        command(View, "actionShowDemoValues", texts::cmdShowDemoValues(), QKeySequence(Qt::CTRL | Qt::Key_2),
                [this] { showContent(CanvasContent::DemoValues); }),
        command(View, "actionShowLongestValues", texts::cmdShowLongestValues(), QKeySequence(Qt::CTRL | Qt::Key_4),
                [this] { showContent(CanvasContent::LongestValues); }),

        submenu(MenuBar, Report, texts::menuReport()),
        command(Report, "actionAddPage", texts::cmdAddPage(), none, [this] { m_edits.addReportPage(); }),
        command(
            Report, "actionDeletePage", texts::cmdDeletePage(), none, [this] { m_edits.deleteReportPage(); }, TwoPages),
        command(Report, "actionVariables", texts::cmdVariables(), none, [this] { m_edits.editVariables(); })
            .withheldBy(Restriction::DontEditVariables),
        command(Report, "actionReportData", texts::cmdReportData(), none, [this] { m_edits.editReportData(); })
            .withheldBy(Restriction::DontEditReportData),
        separator(Report),
        command(Report, "actionCheckTemplate", texts::cmdCheckTemplate(), QKeySequence(Qt::Key_F7),
                [this] { checkTemplate(); }),
        // Datasets kept inside the report do not exist in this version, so there is no command to edit
        // them whether or not DontEditInternalDatasets is set.

        submenu(MenuBar, Help, texts::menuHelp()),
        command(Help, "actionManual", texts::cmdManual(),
                standardKeys(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1)}),
                [this] { openManual(m_settings.manualFile, manualSectionOfFocus()); }),
        command(Help, "actionShortcuts", texts::cmdShortcuts(), none, [this] { showShortcuts(this, menuBar()); }),
        separator(Help),
        command(Help, "actionAbout", texts::cmdAbout(), none, [] { showAbout(); }),
    };
    // The optional is bound by reference, not copied. The host's sample command is read once when
    // the provider is set, in the constructor or in setSampleDataProvider(), which rebuilds the
    // menus only when the command changed.
    if (const std::optional<SampleCommand>& sample = m_sampleCommand) {
        // After the demo values, where the host's sample belongs among the contents.
        CommandRow chosen = command(View, "", sample->text, sample->shortcut, [this] { chooseSample(); });
        // command() takes the name as a const char*, so the host's QString object name is set
        // afterwards. contentActions() looks the action up by this same sample->objectName to make
        // it checkable with the other contents, so the two must match.
        chosen.name = sample->objectName;
        // Found by object name. If the Longest Values row were missing, find_if would return end()
        // and the insert below would append the row at the end of the list instead.
        const auto longest = std::find_if(rows.begin(), rows.end(), [](const CommandRow& row) {
            return row.name == QLatin1StringView("actionShowLongestValues");
        });
        // Inserted before Longest Values, so the View menu reads Expressions, Demo Values, the
        // host's sample, Longest Values. This matches the order of contentActions(), which
        // rebuildMenus() also uses to place these actions on the View tool bar.
        rows.insert(longest, chosen);
    }
    // Returned by value. By the time build() turns the rows into actions, rebuildMenus() has
    // already deleted the previous named actions, menus and tool bars.
    return rows;
}

} // namespace reportdesigner
