#include "platform/reportdesigner/window/designerwindow.h"

#include "platform/report/model/imagedata.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/reportdesigner/window/commandtable.h"
#include "platform/reportdesigner/inspector/datatree.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/window/filedialogprovider.h"
#include "platform/reportdesigner/interfacelanguage.h"
#include "platform/reportdesigner/dialogs/memotextdialog.h"
#include "platform/reportdesigner/inspector/objectinspector.h"
#include "platform/reportdesigner/dialogs/previewdialog.h"
#include "platform/reportdesigner/recovery/recoverykeeper.h"
#include "platform/reportdesigner/recovery/recoverystore.h"
#include "platform/reportdesigner/dialogs/reportdatadialog.h"
#include "platform/reportdesigner/inspector/reporttree.h"
#include "platform/reportdesigner/canvas/ruler.h"
#include "platform/reportdesigner/dialogs/scripteditor.h"
#include "platform/reportdesigner/dialogs/templatecheckpanel.h"
#include "platform/reportdesigner/dialogs/variablesdialog.h"

#include "common/messagedialog.h"
#include "common/version.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace reportdesigner {

using namespace report;

namespace {

// The window's size, place and panels, per user, beside the canvas preferences.
constexpr char kGeometryKey[] = "window/geometry";
// The panels' places are kept apart for each direction: a layout saved left to right would
// otherwise put the panels of a right-to-left window back on the wrong sides.
constexpr char kStateKey[] = "window/state";
constexpr char kMirroredStateKey[] = "window/state-rtl";

QString plain(QString menuText)
{
    return menuText.remove(QLatin1Char('&'));
}

void showError(const QString& text)
{
    common::AppMessageDlg(text, common::MessageKind::Error, {common::Button::OK});
}

} // namespace

DesignerWindow::DesignerWindow(Report* report, const DesignerSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_report(report), m_settings(settings), m_document(new DesignDocument(report, this)),
      m_systemDialogs(std::make_unique<SystemFileDialogProvider>()),
      m_recent(settings.settingsOrganization, settings.settingsApplication)
{
    setObjectName(QStringLiteral("designerWindow"));
    // Laid out in the application's direction, which the interface's language sets (right to left in
    // Arabic); the canvas and its rulers keep the sheet's own.
    m_dialogs = m_systemDialogs.get();
    buildWidgets();
    rebuildMenus();
    connect(m_document, &DesignDocument::modifiedChanged, this, [this] { updateActions(); });
    connect(m_document, &DesignDocument::fileNameChanged, this, [this] { updateCaption(); });
    connect(m_document, &DesignDocument::contentChanged, this, [this](bool rebuilt) {
        rebuildPageTabs();
        if (rebuilt) {
            loadScript();
        }
        updateActions();
    });
    connect(m_document->undoStack(), &QUndoStack::indexChanged, this, [this] { updateActions(); });
    connect(m_canvas, &DesignCanvas::selectionChanged, this, [this] { updateActions(); });
    connect(m_canvas, &DesignCanvas::pageChanged, this, [this](int index) {
        m_syncingTabs = true;
        m_pageTabs->setCurrentIndex(index);
        m_syncingTabs = false;
        updateActions();
    });
    rebuildPageTabs();
    loadScript();
    updateCaption();
    updateActions();
    updateRecovery();
    resize(1200, 800); // until showForEditing knows better
}

DesignerWindow::~DesignerWindow()
{
    // First, with its pending writes finished: the document's undo history reports itself clean
    // as it is torn down, which the keeper must not take for a save and remove the copy.
    delete m_recovery;
    m_recovery = nullptr;
    // An open in-place editor would otherwise commit into a document that is going away.
    m_canvas->cancelTextEdit();
    // The document and the canvas outlive this object's members while the children go; their
    // signals must no longer reach a window that is half destroyed.
    m_document->undoStack()->disconnect(this);
    m_document->disconnect(this);
    m_canvas->disconnect(this);
}

// ---- host settings

void DesignerWindow::setSettings(const DesignerSettings& settings)
{
    const bool elsewhere = settings.settingsOrganization != m_settings.settingsOrganization ||
                           settings.settingsApplication != m_settings.settingsApplication;
    m_settings = settings;
    m_canvas->setSettings(settings);
    if (elsewhere) {
        m_loadingPreferences = true;
        m_canvas->setPreferences(
            CanvasPreferences::load(m_settings.settingsOrganization, m_settings.settingsApplication));
        m_loadingPreferences = false;
    }
    rebuildMenus();
    updateCaption();
    updateRecovery();
}

void DesignerWindow::setRestrictions(Restrictions restrictions)
{
    m_settings.restrictions = restrictions;
    rebuildMenus();
}

void DesignerWindow::setCaptionPrefix(const QString& prefix)
{
    m_settings.captionPrefix = prefix;
    updateCaption();
}

void DesignerWindow::setTemplatesExt(const QString& extension)
{
    m_settings.templatesExt = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
    updateCaption();
}

void DesignerWindow::setDefaultFont(const QString& family, int height, int style)
{
    m_settings.defaultFontFamily = family;
    m_settings.defaultFontHeight = height;
    m_settings.defaultFontStyle = style;
    m_canvas->setSettings(m_settings);
}

void DesignerWindow::setDefaultMargins(double left, double top, double right, double bottom)
{
    m_settings.defaultLeftMargin = left;
    m_settings.defaultTopMargin = top;
    m_settings.defaultRightMargin = right;
    m_settings.defaultBottomMargin = bottom;
    m_canvas->setSettings(m_settings);
}

void DesignerWindow::setFileDialogProvider(FileDialogProvider* provider)
{
    m_dialogs = provider ? provider : m_systemDialogs.get();
}

void DesignerWindow::setDataSetFields(const QString& userName, const QStringList& fields)
{
    m_dataTree->setDataSetFields(userName, fields);
}

void DesignerWindow::setSampleDataProvider(SampleDataProvider* provider)
{
    m_sampleData = provider;
    if (!provider) {
        showContent(CanvasContent::Expressions);
    }
    updateActions();
}

bool DesignerWindow::showContent(CanvasContent content, int ticketNumber)
{
    if (content == CanvasContent::Expressions) {
        m_canvas->setValues(nullptr);
        m_content = content;
        updateActions();
        return true;
    }
    bool shown = false;
    if (m_sampleData) {
        try {
            SampleRows rows = m_sampleData->rows(content, ticketNumber);
            m_canvas->setValues(std::make_unique<CanvasValues>(*m_report, std::move(rows)));
            m_content = content;
            if (content == CanvasContent::StoredWeighing) {
                m_ticketNumber = ticketNumber;
            }
            shown = true;
        } catch (const std::exception& error) {
            showError(texts::cannotShowValues().arg(common::errorText(error)));
        }
    }
    updateActions();
    return shown;
}

void DesignerWindow::chooseStoredWeighing()
{
    bool ok = false;
    const int number = QInputDialog::getInt(this, texts::ticketNumberCaption(), texts::ticketNumberLabel(),
                                            m_ticketNumber, 1, std::numeric_limits<int>::max(), 1, &ok);
    if (ok) {
        showContent(CanvasContent::StoredWeighing, number);
    } else {
        updateActions();
    }
}

QString DesignerWindow::caption() const
{
    const QString fileName = m_report->fileName();
    const QString shown = fileName.isEmpty() ? texts::untitledBase() + QLatin1Char('.') + m_settings.templatesExt
                                             : QFileInfo(fileName).fileName();
    return m_settings.captionPrefix + shown;
}

void DesignerWindow::updateCaption()
{
    setWindowTitle(caption());
}

QAction* DesignerWindow::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// ---- widgets

void DesignerWindow::buildWidgets()
{
    m_canvas = new DesignCanvas(m_document, m_settings, this);
    m_canvas->setPreferences(CanvasPreferences::load(m_settings.settingsOrganization, m_settings.settingsApplication));
    connect(m_canvas, &DesignCanvas::preferencesChanged, this, [this] {
        // Kept per user, for the next designer.
        if (!m_loadingPreferences) {
            m_canvas->preferences().save(m_settings.settingsOrganization, m_settings.settingsApplication);
        }
        updateActions();
    });
    m_pageTabs = new QTabBar;
    m_pageTabs->setObjectName(QStringLiteral("pageTabs"));
    m_pageTabs->setExpanding(false);
    connect(m_pageTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_syncingTabs && index >= 0) {
            m_canvas->setPageIndex(index);
        }
    });

    auto* central = new QWidget;
    // The rulers keep their places around the sheet, which is not mirrored; the page tabs follow the
    // interface's direction.
    central->setLayoutDirection(Qt::LeftToRight);
    m_pageTabs->setLayoutDirection(QGuiApplication::layoutDirection());
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_pageTabs, 0, 0, 1, 2);
    grid->addWidget(new Ruler(Qt::Horizontal, m_canvas), 1, 1);
    grid->addWidget(new Ruler(Qt::Vertical, m_canvas), 2, 0);
    grid->addWidget(m_canvas, 2, 1);
    setCentralWidget(central);

    m_inspector = new ObjectInspector(m_document, m_canvas);
    connect(m_inspector, &ObjectInspector::imageRequested, this, &DesignerWindow::chooseImage);
    m_reportTree = new ReportTree(m_document, m_canvas);
    m_dataTree = new DataTree(m_document);
    m_scriptEditor = new ScriptEditor;
    connect(m_scriptEditor, &ScriptEditor::editingFinished, this, &DesignerWindow::commitScript);

    // The main window does not mirror its dock areas: a right-to-left interface has the panels of the
    // left-hand side on the right, where its reading starts, and the others on the left.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const auto dock = [this, mirrored](QWidget* widget, const QString& title, const QString& name,
                                       Qt::DockWidgetArea area) {
        auto* d = new QDockWidget(title, this);
        d->setObjectName(name);
        d->setWidget(widget);
        if (mirrored && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)) {
            area = area == Qt::LeftDockWidgetArea ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
        }
        addDockWidget(area, d);
        return d;
    };
    QDockWidget* tree =
        dock(m_reportTree, texts::panelReportTree(), QStringLiteral("reportTreeDock"), Qt::LeftDockWidgetArea);
    QDockWidget* inspector =
        dock(m_inspector, texts::panelInspector(), QStringLiteral("inspectorDock"), Qt::LeftDockWidgetArea);
    QDockWidget* data = dock(m_dataTree, texts::panelData(), QStringLiteral("dataDock"), Qt::RightDockWidgetArea);
    QDockWidget* script =
        dock(m_scriptEditor, texts::panelScript(), QStringLiteral("scriptDock"), Qt::RightDockWidgetArea);
    m_checkPanel = new TemplateCheckPanel;
    connect(m_checkPanel, &TemplateCheckPanel::objectChosen, this,
            [this](const QString& name) { m_canvas->setSelectedNames({name}); });
    m_checkDock = dock(m_checkPanel, texts::panelCheck(), QStringLiteral("checkDock"), Qt::BottomDockWidgetArea);
    m_checkDock->hide(); // until the first check
    splitDockWidget(tree, inspector, Qt::Vertical);
    tabifyDockWidget(data, script);
    data->raise();
    resizeDocks({tree, data}, {280, 240}, Qt::Horizontal);

    m_zoomLabel = new QLabel;
    m_modifiedLabel = new QLabel;
    statusBar()->addWidget(m_zoomLabel);
    statusBar()->addPermanentWidget(m_modifiedLabel);
    connect(m_canvas, &DesignCanvas::zoomChanged, this, [this] { updateActions(); });

    connect(m_canvas, &DesignCanvas::contextMenuRequested, this,
            [this](QPoint globalPos, QPointF sheetPos) { showContextMenu(globalPos, sheetPos); });
    m_reportTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_reportTree, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        // The entry under the pointer becomes the selection, as a click would make it.
        if (QTreeWidgetItem* item = m_reportTree->itemAt(pos)) {
            m_reportTree->setCurrentItem(item);
        }
        showContextMenu(m_reportTree->viewport()->mapToGlobal(pos), std::nullopt);
    });
}

void DesignerWindow::showContextMenu(QPoint globalPos, std::optional<QPointF> sheetPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("contextMenu"));
    menu.setTitle(texts::menuContext());
    const auto add = [&](const char* name) {
        if (QAction* act = action(QLatin1StringView(name)); act && act->isEnabled()) {
            menu.addAction(act);
        }
    };
    const QList<ReportObject*> chosen = m_canvas->selection();
    const bool views = std::any_of(chosen.cbegin(), chosen.cend(), [](const ReportObject* o) { return !o->isBand(); });
    if (chosen.size() == 1 && dynamic_cast<MemoView*>(chosen.constFirst())) {
        add("actionEditText");
        menu.addSeparator();
    }
    if (!chosen.isEmpty()) {
        for (const char* name : {"actionCut", "actionCopy"}) {
            add(name);
        }
    }
    // Pasted where the menu was opened when it was opened over the sheet.
    QAction* pasteHere = menu.addAction(action(QStringLiteral("actionPaste"))->text());
    pasteHere->setObjectName(QStringLiteral("contextPaste"));
    pasteHere->setShortcuts(action(QStringLiteral("actionPaste"))->shortcuts());
    connect(pasteHere, &QAction::triggered, this, [this, sheetPos] { pasteAt(sheetPos); });
    if (!chosen.isEmpty()) {
        for (const char* name : {"actionDuplicate", "actionDelete"}) {
            add(name);
        }
    }
    if (views) {
        menu.addSeparator();
        for (const char* name : {"actionBringToFront", "actionSendToBack", "actionMirrorSelection"}) {
            add(name);
        }
        if (chosen.size() >= 2) {
            menu.addSeparator();
            for (const char* name : {"actionAlignLeft", "actionAlignRight", "actionAlignTop", "actionAlignBottom"}) {
                add(name);
            }
        }
    }
    if (chosen.isEmpty()) {
        add("actionSelectAll");
        if (sheetPos) {
            // New objects go where the menu was opened.
            menu.addSeparator();
            const std::pair<ViewKind, QString> kinds[] = {{ViewKind::Memo, texts::kindMemo()},
                                                           {ViewKind::Picture, texts::kindPicture()},
                                                           {ViewKind::Qr, texts::kindQr()},
                                                           {ViewKind::Line, texts::kindLine()},
                                                           {ViewKind::Rect, texts::kindRect()}};
            QMenu* insert = menu.addMenu(texts::menuInsert());
            for (const auto& [kind, text] : kinds) {
                QAction* act = insert->addAction(text);
                connect(act, &QAction::triggered, this, [this, kind, at = *sheetPos] { m_canvas->insertView(kind, at); });
            }
        }
    }
    menu.exec(globalPos);
}

std::vector<CommandRow> DesignerWindow::commandRows()
{
    using enum MenuId;
    using enum EnabledWhen;
    DesignCanvas* canvas = m_canvas;
    const auto insertView = [canvas](ViewKind kind) { return [canvas, kind] { canvas->beginInsert(kind); }; };
    const auto insertBand = [canvas](Band::Type type) { return [canvas, type] { canvas->insertBand(type); }; };
    const auto align = [canvas](Alignment alignment) {
        return [canvas, alignment] { canvas->alignSelection(alignment); };
    };
    const QKeySequence none;
    return {
        submenu(MenuBar, File, texts::menuFile()),
        command(File, "actionNewReport", texts::cmdNewReport(), QKeySequence::New, [this] { newReport(); })
            .withheldBy(Restriction::DontCreateReport),
        command(File, "actionOpen", texts::cmdOpen(), QKeySequence::Open, [this] { open(); }),
        command(File, "actionSave", texts::cmdSave(), QKeySequence::Save, [this] { save(false); }),
        command(File, "actionSaveAs", texts::cmdSaveAs(),
                standardKeys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
                [this] { save(true); }),
        separator(File).withheldBy(Restriction::DontPreviewReport),
        command(File, "actionPreview", texts::cmdPreview(), QKeySequence(Qt::CTRL | Qt::Key_P),
                [this] { previewReport(); })
            .withheldBy(Restriction::DontPreviewReport),
        separator(File),
        submenu(File, Recent, texts::menuRecent(), QStringLiteral("recentMenu")),
        separator(File),
        command(File, "actionClose", texts::cmdClose(), QKeySequence::Close, [this] { close(); }),
        command(File, "actionQuit", texts::cmdQuit(), standardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}),
                [this] { close(); }),

        submenu(MenuBar, Edit, texts::menuEdit()),
        command(Edit, "actionUndo", texts::cmdUndo(), QKeySequence::Undo, [this] { m_document->undoStack()->undo(); },
                CanUndo),
        command(Edit, "actionRedo", texts::cmdRedo(),
                standardKeys(QKeySequence::Redo,
                             {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
                [this] { m_document->undoStack()->redo(); }, CanRedo),
        separator(Edit),
        command(Edit, "actionCut", texts::cmdCut(), QKeySequence::Cut, [this] { cut(); }, OneSelected),
        command(Edit, "actionCopy", texts::cmdCopy(), QKeySequence::Copy, [this] { copy(); }, OneSelected),
        command(Edit, "actionPaste", texts::cmdPaste(), QKeySequence::Paste, [this] { paste(); }),
        command(Edit, "actionDuplicate", texts::cmdDuplicate(), QKeySequence(Qt::CTRL | Qt::Key_D),
                [this] { duplicate(); }, OneSelected),
        command(Edit, "actionDelete", texts::cmdDelete(), QKeySequence::Delete, [canvas] { canvas->deleteSelection(); },
                OneSelected),
        separator(Edit),
        command(Edit, "actionSelectAll", texts::cmdSelectAll(), QKeySequence::SelectAll, [canvas] { canvas->selectAll(); }),
        command(Edit, "actionEditText", texts::cmdEditText(), QKeySequence(Qt::CTRL | Qt::Key_E),
                [this] { editMemoText(); }),

        submenu(MenuBar, Insert, texts::menuInsert()),
        command(Insert, "actionInsertMemo", texts::kindMemo(), none, insertView(ViewKind::Memo))
            .onToolBar(ToolBarId::Insert),
        command(Insert, "actionInsertPicture", texts::kindPicture(), none, insertView(ViewKind::Picture))
            .onToolBar(ToolBarId::Insert),
        command(Insert, "actionInsertQr", texts::kindQr(), none, insertView(ViewKind::Qr)).onToolBar(ToolBarId::Insert),
        command(Insert, "actionInsertLine", texts::kindLine(), none, insertView(ViewKind::Line))
            .onToolBar(ToolBarId::Insert),
        command(Insert, "actionInsertRect", texts::kindRect(), none, insertView(ViewKind::Rect))
            .onToolBar(ToolBarId::Insert),
        submenu(Insert, Bands, texts::menuBands()),
        command(Bands, "actionInsertReportTitle", texts::bandReportTitle(), none, insertBand(Band::Type::ReportTitle)),
        command(Bands, "actionInsertPageHeader", texts::bandPageHeader(), none, insertBand(Band::Type::PageHeader)),
        command(Bands, "actionInsertMasterData", texts::bandMasterData(), none, insertBand(Band::Type::MasterData)),
        command(Bands, "actionInsertDetailData", texts::bandDetailData(), none, insertBand(Band::Type::DetailData)),
        command(Bands, "actionInsertPageFooter", texts::bandPageFooter(), none, insertBand(Band::Type::PageFooter)),
        command(Bands, "actionInsertReportSummary", texts::bandReportSummary(), none,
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
        command(Arrange, "actionMirrorSelection", texts::cmdMirrorSelection(), none,
                [canvas] { canvas->mirrorSelection(); }, OneSelected),
        command(Arrange, "actionMirrorBand", texts::cmdMirrorBand(), none, [canvas] { canvas->mirrorBand(); },
                OneSelected),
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
        command(View, "actionGridStep", texts::cmdGridStep(), none, [this] { chooseGridStep(); }),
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
        command(View, "actionShowStoredWeighing", texts::cmdShowStoredWeighing(), QKeySequence(Qt::CTRL | Qt::Key_3),
                [this] { chooseStoredWeighing(); }),
        command(View, "actionShowLongestValues", texts::cmdShowLongestValues(), QKeySequence(Qt::CTRL | Qt::Key_4),
                [this] { showContent(CanvasContent::LongestValues); }),

        submenu(MenuBar, Report, texts::menuReport()),
        command(Report, "actionAddPage", texts::cmdAddPage(), none, [this] { addReportPage(); }),
        command(Report, "actionDeletePage", texts::cmdDeletePage(), none, [this] { deleteReportPage(); }, TwoPages),
        command(Report, "actionVariables", texts::cmdVariables(), none, [this] { editVariables(); })
            .withheldBy(Restriction::DontEditVariables),
        command(Report, "actionReportData", texts::cmdReportData(), none, [this] { editReportData(); })
            .withheldBy(Restriction::DontEditReportData),
        separator(Report),
        command(Report, "actionCheckTemplate", texts::cmdCheckTemplate(), QKeySequence(Qt::Key_F7),
                [this] { checkTemplate(); }),
        // Datasets kept inside the report do not exist in this version, so there is no command to edit
        // them whether or not DontEditInternalDatasets is set.

        submenu(MenuBar, Help, texts::menuHelp()),
        command(Help, "actionManual", texts::cmdManual(), standardKeys(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1)}),
                [this] { openManual(); }),
        command(Help, "actionShortcuts", texts::cmdShortcuts(), none, [this] { showShortcuts(); }),
        separator(Help),
        command(Help, "actionAbout", texts::cmdAbout(), none, [this] { showAbout(); }),
    };
}

void DesignerWindow::rebuildMenus()
{
    // Commands are built anew so that a restricted command does not exist at all.
    for (QAction* existing : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!existing->objectName().isEmpty()) {
            delete existing;
        }
    }
    menuBar()->clear();
    for (QMenu* menu : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete menu;
    }
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        delete bar;
    }
    m_zoomBox = nullptr;
    m_commands.build(*this, commandRows(), m_settings.restrictions);
    m_recentMenu = m_commands.menu(MenuId::Recent);
    rebuildRecentMenu();

    QToolBar* insertBar = addToolBar(plain(texts::menuInsert()));
    insertBar->setObjectName(QStringLiteral("insertToolBar"));
    insertBar->addActions(m_commands.toolBarActions(ToolBarId::Insert));

    QToolBar* viewBar = addToolBar(plain(texts::menuView()));
    viewBar->setObjectName(QStringLiteral("viewToolBar"));
    m_zoomBox = new QComboBox;
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (int percent : {50, 75, 100, 150, 200, 300, 400}) {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    }
    m_zoomBox->addItem(plain(texts::cmdFitWidth()), -1.0);
    m_zoomBox->addItem(plain(texts::cmdFitPage()), -2.0);
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const double value = m_zoomBox->itemData(index).toDouble();
        if (value == -1.0) {
            m_canvas->fitWidth();
        } else if (value == -2.0) {
            m_canvas->fitPage();
        } else {
            m_canvas->setZoom(value);
        }
        updateActions();
    });
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A typed percentage ("130", "130%").
        QString typed = m_zoomBox->lineEdit()->text();
        typed.remove(QLatin1Char('%'));
        bool ok = false;
        const double percent = typed.trimmed().toDouble(&ok);
        if (ok && percent > 0) {
            m_canvas->setZoom(percent / 100.0);
        }
        updateActions();
    });
    viewBar->addWidget(m_zoomBox);
    viewBar->addAction(action(QStringLiteral("actionFitWidth")));
    viewBar->addAction(action(QStringLiteral("actionFitPage")));
    auto* units = new QActionGroup(this);
    for (QAction* act : unitActions()) {
        act->setCheckable(true);
        units->addAction(act);
    }
    setUpLanguageActions(this, actionsNamed({"actionLanguageAutomatic", "actionLanguageEnglish", "actionLanguageArabic"}),
                         m_settings.settingsOrganization, m_settings.settingsApplication);
    // One content at a time, shown checked.
    auto* contents = new QActionGroup(this);
    viewBar->addSeparator();
    for (QAction* act : contentActions()) {
        act->setCheckable(true);
        contents->addAction(act);
        viewBar->addAction(act);
    }
    updateActions();
}

void DesignerWindow::rebuildRecentMenu()
{
    if (!m_recentMenu) {
        return;
    }
    m_recentMenu->clear();
    int number = 1;
    for (const QString& path : m_recent.files()) {
        QAction* act = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path));
        connect(act, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    m_recentMenu->setEnabled(!m_recent.files().isEmpty());
}

void DesignerWindow::rebuildPageTabs()
{
    m_syncingTabs = true;
    while (m_pageTabs->count() > 0) {
        m_pageTabs->removeTab(0);
    }
    for (const ReportPage* page : m_report->reportPages()) {
        m_pageTabs->addTab(page->name());
    }
    m_pageTabs->setCurrentIndex(m_canvas->pageIndex());
    m_syncingTabs = false;
}

void DesignerWindow::updateActions()
{
    m_commands.updateEnabled({m_document->undoStack()->canUndo(), m_document->undoStack()->canRedo(),
                              int(m_canvas->selectedNames().size()), int(m_report->reportPages().size())});
    if (QAction* undo = action(QStringLiteral("actionUndo"))) {
        const QString step = m_document->undoStack()->undoText();
        undo->setText(step.isEmpty() ? texts::cmdUndo() : texts::cmdUndo() + QStringLiteral(" ") + step);
    }
    if (QAction* redo = action(QStringLiteral("actionRedo"))) {
        const QString step = m_document->undoStack()->redoText();
        redo->setText(step.isEmpty() ? texts::cmdRedo() : texts::cmdRedo() + QStringLiteral(" ") + step);
    }
    m_zoomLabel->setText(texts::statusZoom().arg(qRound(m_canvas->zoom() * 100)));
    if (m_zoomBox && !m_zoomBox->lineEdit()->hasFocus()) {
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(m_canvas->zoom() * 100)));
    }
    m_modifiedLabel->setText(m_document->isModified() ? texts::statusModified() : QString());
    const QList<QAction*> units = unitActions();
    for (qsizetype i = 0; i < units.size(); ++i) {
        units[i]->setChecked(int(i) == int(m_canvas->lengthUnit()));
    }
    if (QAction* fromRight = action(QStringLiteral("actionRulersFromRight"))) {
        fromRight->setChecked(m_canvas->rulersFromRight());
    }
    if (QAction* guides = action(QStringLiteral("actionSnapToGuides"))) {
        guides->setChecked(m_canvas->isGuidesEnabled());
    }
    const QList<QAction*> contents = contentActions();
    for (qsizetype i = 0; i < contents.size(); ++i) {
        contents[i]->setChecked(int(i) == int(m_content));
        // Values need a host that supplies them.
        contents[i]->setEnabled(i == 0 || m_sampleData != nullptr);
    }
}

QList<QAction*> DesignerWindow::actionsNamed(std::initializer_list<const char*> names) const
{
    QList<QAction*> found;
    for (const char* name : names) {
        if (QAction* act = action(QString::fromLatin1(name))) {
            found.append(act);
        }
    }
    return found;
}

QList<QAction*> DesignerWindow::unitActions() const
{
    return actionsNamed({"actionUnitMillimetres", "actionUnitCentimetres", "actionUnitInches", "actionUnitLayout"});
}

QList<QAction*> DesignerWindow::contentActions() const
{
    return actionsNamed(
        {"actionShowExpressions", "actionShowDemoValues", "actionShowStoredWeighing", "actionShowLongestValues"});
}

// ---- script

void DesignerWindow::loadScript()
{
    if (m_scriptEditor->toPlainText() != m_report->script()) {
        m_scriptEditor->setPlainText(m_report->script());
    }
}

void DesignerWindow::commitScript()
{
    const QString text = m_scriptEditor->toPlainText();
    if (text != m_report->script()) {
        m_document->change(texts::stepEditScript(), [&] { m_report->setScript(text); });
    }
}

// ---- files

QString DesignerWindow::askSavePath()
{
    const QString filter = toQtFilter(m_settings.fileFilter);
    for (;;) {
        QString path =
            m_dialogs->saveFileName(this, texts::saveCaption(), m_settings.saveDir, filter, m_settings.templatesExt);
        if (path.isEmpty()) {
            return {};
        }
        path = withDefaultSuffix(path, m_settings.templatesExt);
        if (!QFile::exists(path)) {
            return path;
        }
        const int answer =
            common::AppMessageDlg(texts::overwriteQuestion().arg(QDir::toNativeSeparators(path)),
                                  common::MessageKind::Confirmation, {common::Button::Yes, common::Button::No});
        if (answer == common::mrYes) {
            return path;
        }
        // "No": choose another name.
    }
}

bool DesignerWindow::save(bool saveAs)
{
    // The script editor's text and the time of this change go into the report first.
    commitScript();
    m_report->setScript(m_scriptEditor->toPlainText());
    m_report->setLastChange(QDateTime::currentDateTime());

    QString path;
    if (!saveAs && !m_report->fileName().isEmpty()) {
        path = m_report->fileName();
    } else {
        path = askSavePath();
    }
    bool written = false;
    if (!path.isEmpty()) {
        try {
            m_document->save(path);
            written = true;
        } catch (const std::exception& error) {
            showError(texts::cannotSave().arg(QDir::toNativeSeparators(path), common::errorText(error)));
        }
    }
    if (!m_report->fileName().isEmpty()) {
        m_recent.add(m_report->fileName());
        rebuildRecentMenu();
    }
    updateCaption();
    updateActions();
    return written;
}

bool DesignerWindow::confirmDiscard()
{
    commitScript();
    if (!m_document->isModified()) {
        return true;
    }
    const int answer = common::AppMessageDlg(
        texts::saveChangesQuestion().arg(caption().mid(m_settings.captionPrefix.size())),
        common::MessageKind::Confirmation, {common::Button::Yes, common::Button::No, common::Button::Cancel});
    if (answer == common::mrYes) {
        return save(false);
    }
    return answer == common::mrNo;
}

bool DesignerWindow::open()
{
    if (!confirmDiscard()) {
        return false;
    }
    const QString path =
        m_dialogs->openFileName(this, texts::openCaption(), m_settings.openDir, toQtFilter(m_settings.fileFilter));
    if (path.isEmpty()) {
        return false;
    }
    return load(path);
}

bool DesignerWindow::openFile(const QString& path)
{
    if (!confirmDiscard()) {
        return false;
    }
    return load(path);
}

bool DesignerWindow::load(const QString& path)
{
    try {
        m_document->load(path);
    } catch (const std::exception& error) {
        showError(texts::cannotOpen().arg(QDir::toNativeSeparators(path), common::errorText(error)));
        return false;
    }
    m_canvas->setPageIndex(0);
    m_recent.add(path);
    rebuildRecentMenu();
    updateCaption();
    return true;
}

void DesignerWindow::newReport()
{
    if (!confirmDiscard()) {
        return;
    }
    m_document->reset([this] {
        for (ReportPage* page : m_report->reportPages()) {
            applyPageDefaults(*page, m_settings);
        }
    });
    m_canvas->setPageIndex(0);
    updateCaption();
}

// ---- clipboard

void DesignerWindow::copy()
{
    const QByteArray data = m_canvas->selectionAsTemplate();
    if (data.isEmpty()) {
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kTemplateMimeType), data);
    mime->setText(QString::fromUtf8(data));
    QApplication::clipboard()->setMimeData(mime);
}

void DesignerWindow::cut()
{
    copy();
    m_canvas->deleteSelection();
}

void DesignerWindow::paste()
{
    // From a key or the menu: where the pointer is, when it is over the page.
    std::optional<QPointF> at;
    const QPoint pointer = m_canvas->viewport()->mapFromGlobal(QCursor::pos());
    if (m_canvas->viewport()->rect().contains(pointer)) {
        at = m_canvas->mapToScene(pointer);
    }
    pasteAt(at);
}

void DesignerWindow::pasteAt(std::optional<QPointF> sheetPos)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime) {
        return;
    }
    QByteArray data = mime->data(QLatin1String(kTemplateMimeType));
    if (data.isEmpty()) {
        data = mime->text().trimmed().toUtf8();
    }
    if (data.isEmpty()) {
        return;
    }
    std::optional<QPointF> topLeft;
    try {
        // Check first, so that text that is no template is reported without an undo step.
        topLeft = templateTopLeft(data);
    } catch (const std::exception&) {
        common::AppMessageDlg(texts::clipboardHasNoObjects(), common::MessageKind::Information, {common::Button::OK});
        return;
    }
    // Never exactly on the objects copied, where it would look as if nothing happened.
    const double step = m_canvas->gridStep();
    QPointF offset(step, step);
    const ReportPage* shown = m_canvas->page();
    if (sheetPos && topLeft && shown &&
        QRectF(0, 0, shown->sheetWidth(), shown->sheetHeight()).contains(*sheetPos)) {
        offset = *sheetPos - *topLeft;
    }
    m_canvas->pasteTemplate(data, offset);
}

void DesignerWindow::duplicate()
{
    const QByteArray data = m_canvas->selectionAsTemplate();
    if (!data.isEmpty()) {
        const double step = m_canvas->gridStep();
        m_canvas->pasteTemplate(data, QPointF(step, step));
    }
}

void DesignerWindow::editMemoText()
{
    auto* memo = dynamic_cast<MemoView*>(m_canvas->selection().value(0));
    if (!memo) {
        return;
    }
    QStringList expressions;
    for (const QString& dataSet : m_report->dataSetNames()) {
        for (const QString& field : m_dataTree->fieldsOf(dataSet)) {
            expressions.append(QStringLiteral("[%1.\"%2\"]").arg(dataSet, field));
        }
    }
    for (const QString& name : m_report->variables().names()) {
        expressions.append(QLatin1Char('[') + name + QLatin1Char(']'));
    }
    MemoTextDialog dialog(memo->text(), expressions, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = memo->name();
    const QString text = dialog.text();
    m_document->change(texts::stepEditText(), [&] {
        if (auto* target = dynamic_cast<MemoView*>(m_report->findObject(name))) {
            target->setText(text);
        }
    });
    m_canvas->setSelectedNames({name});
}

// ---- report commands

void DesignerWindow::checkTemplate()
{
    if (m_canvas->isEditingText()) {
        m_canvas->commitTextEdit();
    }
    if (m_checkData) {
        m_checkData();
    }
    m_checkPanel->setFindings(report::checkTemplate(*m_report));
    m_checkDock->show();
    m_checkDock->raise();
}

void DesignerWindow::previewReport()
{
    PreparedReport prepared;
    try {
        m_report->prepare();
        prepared = m_report->prepared();
    } catch (const std::exception& error) {
        showError(texts::cannotPreview().arg(common::errorText(error)));
        return;
    }
    PreviewDialog dialog(prepared, this);
    dialog.exec();
}

void DesignerWindow::editVariables()
{
    VariablesDialog dialog(m_report->variables(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_document->change(plain(texts::cmdVariables()), [&] { dialog.applyTo(m_report->variables()); });
}

void DesignerWindow::editReportData()
{
    QStringList candidates = m_report->dataSetNames();
    for (auto it = m_dataTree->knownFields().cbegin(); it != m_dataTree->knownFields().cend(); ++it) {
        if (!candidates.contains(it.key())) {
            candidates.append(it.key());
        }
    }
    ReportDataDialog dialog(candidates, m_report->dataSetNames(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QStringList chosen = dialog.chosen();
    m_document->change(plain(texts::cmdReportData()), [&] { m_report->setDataSetNames(chosen); });
}

void DesignerWindow::addReportPage()
{
    m_document->change(plain(texts::cmdAddPage()), [&] { addPage(*m_report, m_settings); });
    m_canvas->setPageIndex(int(m_report->reportPages().size()) - 1);
}

void DesignerWindow::deleteReportPage()
{
    ReportPage* shown = m_canvas->page();
    if (!shown || m_report->reportPages().size() < 2) {
        return;
    }
    m_document->change(plain(texts::cmdDeletePage()), [&] { m_report->removeObject(shown); });
}

void DesignerWindow::chooseGridStep()
{
    bool ok = false;
    const double step = QInputDialog::getDouble(this, texts::gridStepCaption(), texts::gridStepLabel(),
                                                m_canvas->gridStep(), 1, 96, 1, &ok);
    if (ok) {
        m_canvas->setGridStep(step);
    }
}

// ---- help

void DesignerWindow::openManual()
{
    const QString manual = m_settings.manualFile;
    if (manual.isEmpty() || !QFileInfo(manual).isFile()) {
        common::AppMessageDlg(texts::noManual().arg(manual.isEmpty() ? QStringLiteral("-") : manual),
                              common::MessageKind::Information, {common::Button::OK});
        return;
    }
    // The desktop's own viewer for the file's kind; the designer keeps running beside it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath()));
}

void DesignerWindow::showShortcuts()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("shortcutsDialog"));
    dialog.setWindowTitle(texts::shortcutsTitle());
    auto* table = new QTableWidget(&dialog);
    table->setObjectName(QStringLiteral("shortcutsTable"));
    table->setColumnCount(2);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // In menu order, as the menus show them.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        if (menu->title().isEmpty()) {
            continue; // the menu bar's overflow menu repeats the others
        }
        for (const QAction* act : menu->actions()) {
            if (act->shortcuts().isEmpty() || act->menu()) {
                continue;
            }
            QStringList keys;
            for (const QKeySequence& key : act->shortcuts()) {
                keys.append(key.toString(QKeySequence::NativeText));
            }
            const int row = table->rowCount();
            table->insertRow(row);
            table->setItem(row, 0, new QTableWidgetItem(act->text().remove(QLatin1Char('&'))));
            table->setItem(row, 1, new QTableWidgetItem(keys.join(QStringLiteral(", "))));
        }
    }
    table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog.resize(480, 560);
    dialog.exec();
}

void DesignerWindow::showAbout()
{
    common::AppMessageDlg(texts::aboutText().arg(QLatin1StringView(common::kVersion)), common::MessageKind::Information,
                          {common::Button::OK});
}

void DesignerWindow::chooseImage(const QString& key)
{
    const QString path = m_dialogs->openFileName(
        this, texts::chooseImageCaption(), m_imageDir.isEmpty() ? QDir::homePath() : m_imageDir, texts::imageFilter());
    if (path.isEmpty()) {
        return;
    }
    QByteArray bytes;
    try {
        bytes = report::readImageFile(path);
    } catch (const std::exception& error) {
        showError(common::errorText(error));
        return;
    }
    m_imageDir = QFileInfo(path).absolutePath();
    m_inspector->setValue(key, bytes);
}

// ---- unsaved work

void DesignerWindow::updateRecovery()
{
    if (m_recovery && m_recovery->store().folder() != m_settings.recoveryFolder) {
        delete m_recovery;
        m_recovery = nullptr;
    }
    if (!m_recovery && !m_settings.recoveryFolder.isEmpty()) {
        m_recovery = new RecoveryKeeper(m_document, RecoveryStore(m_settings.recoveryFolder), this);
        connect(m_recovery, &RecoveryKeeper::failed, this,
                [this](const QString& cause) { statusBar()->showMessage(texts::statusRecoveryFailed().arg(cause)); });
        connect(m_recovery, &RecoveryKeeper::written, this, [this] { statusBar()->clearMessage(); });
    }
    if (m_recovery) {
        m_recovery->setDelays(m_settings.recoveryDelay, m_settings.recoveryLongestDelay);
        m_recovery->setTemplateName(m_settings.recoveryTemplate);
    }
}

bool DesignerWindow::offerRecovery()
{
    if (!m_recovery) {
        return false;
    }
    const RecoveryStore& store = m_recovery->store();
    const auto shownName = [this](const RecoveryCopy& copy) {
        const QString file = copy.originalFile.isEmpty()
                                 ? texts::untitledBase() + QLatin1Char('.') + m_settings.templatesExt
                                 : QFileInfo(copy.originalFile).fileName();
        return m_settings.recoveryTemplateTitle.isEmpty()
                   ? file
                   : texts::recoveredFileOfTemplate().arg(file, m_settings.recoveryTemplateTitle);
    };
    // The other template's work waits for a start in its own mode, untouched.
    const auto belongsHere = [this](const RecoveryCopy& copy) {
        return copy.templateName.isEmpty() ? m_settings.recoveryTakesUnnamedCopies
                                           : copy.templateName == m_settings.recoveryTemplate;
    };
    const auto shownTime = [](const RecoveryCopy& copy) {
        return copy.time.isValid() ? QLocale::c().toString(copy.time.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   : texts::unknownTime();
    };
    for (const QString& path : store.copies()) {
        const RecoveryCopy copy = store.read(path);
        if (copy.problem == RecoveryCopy::Problem::Foreign || !belongsHere(copy)) {
            continue;
        }
        if (copy.problem != RecoveryCopy::Problem::None) {
            const QString kept = RecoveryStore::setAside(path);
            common::AppMessageDlg(texts::recoveryUnusable().arg(shownName(copy), shownTime(copy), copy.problemText,
                                                                QDir::toNativeSeparators(kept.isEmpty() ? path : kept)),
                                  common::MessageKind::Warning, {common::Button::OK});
            continue;
        }
        const int answer = common::AppMessageDlg(texts::recoveryOffer().arg(shownName(copy), shownTime(copy)),
                                                 common::MessageKind::Confirmation,
                                                 {common::Button::Yes, common::Button::No, common::Button::Cancel});
        if (answer == common::mrYes) {
            // One window continues one copy; any others wait for a later start.
            if (restoreRecovered(copy)) {
                return true;
            }
        } else if (answer == common::mrNo) {
            RecoveryStore::remove(path);
        }
    }
    return false;
}

bool DesignerWindow::restoreRecovered(const RecoveryCopy& copy)
{
    try {
        m_document->restoreRecovered(copy.templateBytes, copy.originalFile, texts::stepRestoreRecovered());
    } catch (const std::exception& error) {
        showError(texts::recoveryNotRestored().arg(
            copy.originalFile.isEmpty() ? texts::untitledBase() : QFileInfo(copy.originalFile).fileName(),
            common::errorText(error)));
        return false;
    }
    if (m_recovery) {
        m_recovery->takeOver(copy.path);
    }
    m_canvas->setPageIndex(0);
    updateCaption();
    updateActions();
    return true;
}

void DesignerWindow::endSession()
{
    if (m_ending) {
        return;
    }
    m_ending = true;
    if (m_canvas->isEditingText()) {
        m_canvas->commitTextEdit();
    }
    commitScript();
    if (m_recovery && m_document->isModified()) {
        m_recovery->writeNow();
    }
    // Closed from the event loop: a dialog's own loop may be what is running now.
    QTimer::singleShot(0, this, [this] { close(); });
}

// ---- life cycle

const char* DesignerWindow::stateKey() const
{
    return layoutDirection() == Qt::RightToLeft ? kMirroredStateKey : kStateKey;
}

void DesignerWindow::showForEditing()
{
    const QSettings preferences(QSettings::IniFormat, QSettings::UserScope, m_settings.settingsOrganization,
                                m_settings.settingsApplication);
    const QByteArray geometry = preferences.value(QLatin1String(kGeometryKey)).toByteArray();
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        restoreState(preferences.value(QLatin1String(stateKey())).toByteArray());
        show();
    } else {
        // The first time: the whole screen, where an A4 page fits beside the panels.
        m_fitDocks = true;
        showMaximized();
    }
    // The whole width of the page in view, so that its right-hand (Arabic) column is not hidden.
    QTimer::singleShot(0, this, [this] {
        const ReportPage* shown = m_canvas->page();
        if (shown && shown->sheetWidth() * m_canvas->zoom() > m_canvas->viewport()->width()) {
            m_canvas->fitWidth();
        }
    });
}

void DesignerWindow::fitDocksToWidth()
{
    QDockWidget* tree = findChild<QDockWidget*>(QStringLiteral("reportTreeDock"));
    QDockWidget* data = findChild<QDockWidget*>(QStringLiteral("dataDock"));
    if (!tree || !data) {
        return;
    }
    // Wide enough for the inspector's labels and values; the page keeps the most.
    const int w = width();
    resizeDocks({tree, data}, {std::clamp(w * 22 / 100, 260, 460), std::clamp(w * 16 / 100, 220, 360)},
                Qt::Horizontal);
}

void DesignerWindow::saveLayout() const
{
    QSettings preferences(QSettings::IniFormat, QSettings::UserScope, m_settings.settingsOrganization,
                          m_settings.settingsApplication);
    preferences.setValue(QLatin1String(kGeometryKey), saveGeometry());
    preferences.setValue(QLatin1String(stateKey()), saveState());
}

void DesignerWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        // Panels sized for a small window would stay narrow on a whole screen; the window
        // manager gives the new size after the new state.
        m_fitDocks = true;
        QTimer::singleShot(0, this, [this] { fitDocksToWidth(); });
    }
}

void DesignerWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_fitDocks && isMaximized()) {
        // After the layout has taken the new size, which would otherwise undo the panels' share.
        m_fitDocks = false;
        QTimer::singleShot(0, this, [this] { fitDocksToWidth(); });
    }
}

int DesignerWindow::exec()
{
    setWindowModality(Qt::ApplicationModal);
    showForEditing();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    return 0;
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        // The recovery copy holds the unsaved work; there is nobody left to ask.
        if (m_recovery) {
            m_recovery->flush();
        }
    } else {
        if (m_canvas->isEditingText()) {
            m_canvas->commitTextEdit();
        }
        if (!confirmDiscard()) {
            event->ignore();
            return;
        }
        // Changes the user chose to give up leave nothing to recover.
        if (m_recovery && m_document->isModified()) {
            m_recovery->discard();
            m_recovery->flush();
        }
    }
    if (isVisible()) {
        saveLayout();
    }
    event->accept();
    emit closed();
    if (m_loop) {
        m_loop->quit();
    }
}

} // namespace reportdesigner
