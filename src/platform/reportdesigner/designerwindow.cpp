/*
 * Builds and runs the report designer's main window: a page canvas with rulers and page tabs, dock
 * panels (report tree, inspector, data fields, script), menus, toolbars and a status bar around
 * one DesignDocument that wraps the Report. Edits go through DesignDocument::change, which records
 * them as named undo steps, and the document's signals drive updateActions, updateCaption,
 * rebuildPageTabs and loadScript to keep the widgets in step. Menus and toolbars are created by
 * rebuildMenus, which runs again whenever settings or restrictions change, so a restricted command
 * is simply absent. File commands pass through confirmDiscard before replacing the document, and
 * exec runs a local event loop that closeEvent ends.
 */
#include "platform/reportdesigner/designerwindow.h"

#include "platform/report/page.h"
#include "platform/report/pagepainter.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "platform/reportdesigner/datatree.h"
#include "platform/reportdesigner/designcanvas.h"
#include "platform/reportdesigner/designdocument.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/filedialogprovider.h"
#include "platform/reportdesigner/memotextdialog.h"
#include "platform/reportdesigner/objectinspector.h"
#include "platform/reportdesigner/reporttree.h"
#include "platform/reportdesigner/ruler.h"
#include "platform/reportdesigner/scripteditor.h"

#include "common/messagedialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace reportdesigner {

using namespace report;

namespace {

// Removes every '&' so menu texts can serve as undo step names and toolbar titles ("&Save" ->
// "Save").
QString plain(QString menuText)
{
    return menuText.remove(QLatin1Char('&'));
}

// Shows a modal error message with a single OK button and returns once it is dismissed.
void showError(const QString& text)
{
    common::AppMessageDlg(text, common::MessageKind::Error, {common::Button::OK});
}

} // namespace

// m_dialogs starts out pointing at the system dialog provider owned by m_systemDialogs, so file
// dialogs work before any host provider is set.
DesignerWindow::DesignerWindow(Report* report, const DesignerSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_report(report), m_settings(settings), m_document(new DesignDocument(report, this)),
      m_systemDialogs(std::make_unique<SystemFileDialogProvider>()),
      m_recent(settings.settingsOrganization, settings.settingsApplication)
{
    // Object names on the window, docks, toolbars and actions let action() and other code find
    // widgets with findChild.
    setObjectName(QStringLiteral("designerWindow"));
    // The designer's own interface reads left to right, whatever the application's direction.
    setLayoutDirection(Qt::LeftToRight);
    // setFileDialogProvider can swap this pointer later; a null provider brings it back to the
    // system one.
    m_dialogs = m_systemDialogs.get();
    // Widgets have to exist before the actions: rebuildMenus uses m_canvas and ends with
    // updateActions, which writes to the status bar labels.
    buildWidgets();
    buildActions();
    connect(m_document, &DesignDocument::modifiedChanged, this, [this] { updateActions(); });
    connect(m_document, &DesignDocument::fileNameChanged, this, [this] { updateCaption(); });
    // Page tabs are rebuilt on every content change, while the script editor is reloaded only when
    // the signal's flag is set.
    connect(m_document, &DesignDocument::contentChanged, this, [this](bool rebuilt) {
        rebuildPageTabs();
        if (rebuilt) {
            loadScript();
        }
        updateActions();
    });
    connect(m_document->undoStack(), &QUndoStack::indexChanged, this, [this] { updateActions(); });
    connect(m_canvas, &DesignCanvas::selectionChanged, this, [this] { updateActions(); });
    // The flag stops the tab bar's currentChanged handler from sending the index straight back to
    // the canvas while the tab follows the canvas.
    connect(m_canvas, &DesignCanvas::pageChanged, this, [this](int index) {
        m_syncingTabs = true;
        m_pageTabs->setCurrentIndex(index);
        m_syncingTabs = false;
        updateActions();
    });
    // Initial sync: page tabs, script text, caption and action states all derive from the report
    // passed in.
    rebuildPageTabs();
    loadScript();
    updateCaption();
    updateActions();
    // Default window size; the dock widths set in buildWidgets are applied within it.
    resize(1200, 800);
}

DesignerWindow::~DesignerWindow()
{
    // An open in-place editor would otherwise commit into a document that is going away.
    m_canvas->cancelTextEdit();
}

// ---- host settings

void DesignerWindow::setSettings(const DesignerSettings& settings)
{
    // Menus are rebuilt because the new settings may carry different restrictions, which decide
    // which commands exist.
    m_settings = settings;
    m_canvas->setSettings(settings);
    rebuildMenus();
    updateCaption();
}

void DesignerWindow::setRestrictions(Restrictions restrictions)
{
    // Only the menus change here; the canvas keeps the settings it was last given.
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
    // Stored without a leading dot, so ".rep" and "rep" both end up as "rep" and caption() can add
    // its own dot.
    m_settings.templatesExt = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
    updateCaption();
}

// The canvas receives the whole settings object, so it picks up the new default font together with
// everything else.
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
    // A null provider restores the built-in system dialogs.
    m_dialogs = provider ? provider : m_systemDialogs.get();
}

void DesignerWindow::setDataSetFields(const QString& userName, const QStringList& fields)
{
    m_dataTree->setDataSetFields(userName, fields);
}

QString DesignerWindow::caption() const
{
    // An unsaved template shows as untitledBase plus the extension, e.g. extension "rep" gives
    // "Untitled.rep"; otherwise only the file's name without its directory is shown, always after
    // captionPrefix.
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
    // Searches all descendants by object name and returns null when no such command exists, for
    // instance one left out by a restriction.
    return findChild<QAction*>(objectName);
}

// ---- widgets

void DesignerWindow::buildWidgets()
{
    // The canvas gets the same settings object as the window; later setters pass updated copies to
    // it again.
    m_canvas = new DesignCanvas(m_document, m_settings, this);
    m_pageTabs = new QTabBar;
    m_pageTabs->setObjectName(QStringLiteral("pageTabs"));
    m_pageTabs->setExpanding(false);
    // Tab clicks move the canvas to that page, unless the tabs are being rebuilt or synced from
    // the canvas, or the index is -1 (no tab).
    connect(m_pageTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_syncingTabs && index >= 0) {
            m_canvas->setPageIndex(index);
        }
    });

    // Grid layout: row 0 holds the page tabs across both columns, row 1 the horizontal ruler over
    // the canvas column, row 2 the vertical ruler beside the canvas; cell (1,0) stays empty as the
    // corner.
    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_pageTabs, 0, 0, 1, 2);
    grid->addWidget(new Ruler(Qt::Horizontal, m_canvas), 1, 1);
    grid->addWidget(new Ruler(Qt::Vertical, m_canvas), 2, 0);
    grid->addWidget(m_canvas, 2, 1);
    setCentralWidget(central);

    // The inspector and report tree receive the canvas as well as the document, while the data
    // tree only receives the document.
    m_inspector = new ObjectInspector(m_document, m_canvas);
    m_reportTree = new ReportTree(m_document, m_canvas);
    m_dataTree = new DataTree(m_document);
    m_scriptEditor = new ScriptEditor;
    // The script reaches the report only when the editor reports that editing finished, not on
    // each keystroke.
    connect(m_scriptEditor, &ScriptEditor::editingFinished, this, &DesignerWindow::commitScript);

    const auto dock = [this](QWidget* widget, const QString& title, const QString& name, Qt::DockWidgetArea area) {
        auto* d = new QDockWidget(title, this);
        d->setObjectName(name);
        d->setWidget(widget);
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
    // Report tree above the inspector on the left; data and script tabbed together on the right
    // with the data panel in front.
    splitDockWidget(tree, inspector, Qt::Vertical);
    tabifyDockWidget(data, script);
    data->raise();
    // Gives the left column 280 and the right column 240 pixels of width.
    resizeDocks({tree, data}, {280, 240}, Qt::Horizontal);

    m_zoomLabel = new QLabel;
    m_modifiedLabel = new QLabel;
    statusBar()->addWidget(m_zoomLabel);
    statusBar()->addPermanentWidget(m_modifiedLabel);
    // Zoom changes refresh the zoom label and the zoom box through updateActions.
    connect(m_canvas, &DesignCanvas::zoomChanged, this, [this] { updateActions(); });
}

// Creates a named action owned by the window, so rebuildMenus can delete it and action() can find
// it; a null menu leaves the action outside any menu, and an empty key sequence leaves it without
// a shortcut.
QAction* DesignerWindow::addCommand(QMenu* menu, const QString& name, const QString& text, const QKeySequence& keys,
                                    const std::function<void()>& handler)
{
    auto* act = new QAction(text, this);
    act->setObjectName(name);
    if (!keys.isEmpty()) {
        act->setShortcut(keys);
    }
    // The handler is copied into the lambda, so the caller's std::function may go away.
    connect(act, &QAction::triggered, this, [handler] { handler(); });
    if (menu) {
        menu->addAction(act);
    }
    return act;
}

void DesignerWindow::buildActions()
{
    rebuildMenus();
}

void DesignerWindow::rebuildMenus()
{
    // Commands are built anew so that a restricted command does not exist at all.
    for (QAction* existing : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!existing->objectName().isEmpty()) {
            delete existing;
        }
    }
    // Clearing the menu bar only detaches its menus; deleting them also deletes actions created
    // directly on them, such as the recent-file entries.
    menuBar()->clear();
    for (QMenu* menu : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete menu;
    }
    // Reset because the recent menu has just been deleted; rebuildRecentMenu returns early while
    // it is null.
    m_recentMenu = nullptr;
    // The zoom box lives on the view toolbar, so deleting the toolbars deletes it, and the pointer
    // is cleared for updateActions.
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        delete bar;
    }
    m_zoomBox = nullptr;
    const Restrictions r = m_settings.restrictions;
    DesignCanvas* canvas = m_canvas;

    QMenu* file = menuBar()->addMenu(texts::menuFile());
    // New is left out entirely under DontCreateReport, and Preview under DontPreviewReport.
    if (!(r & Restriction::DontCreateReport)) {
        addCommand(file, QStringLiteral("actionNewReport"), texts::cmdNewReport(), QKeySequence::New,
                   [this] { newReport(); });
    }
    addCommand(file, QStringLiteral("actionOpen"), texts::cmdOpen(), QKeySequence::Open, [this] { open(); });
    addCommand(file, QStringLiteral("actionSave"), texts::cmdSave(), QKeySequence::Save, [this] { save(false); });
    addCommand(file, QStringLiteral("actionSaveAs"), texts::cmdSaveAs(), QKeySequence::SaveAs, [this] { save(true); });
    if (!(r & Restriction::DontPreviewReport)) {
        file->addSeparator();
        addCommand(file, QStringLiteral("actionPreview"), texts::cmdPreview(), QKeySequence(Qt::CTRL | Qt::Key_P),
                   [this] { previewReport(); });
    }
    file->addSeparator();
    m_recentMenu = file->addMenu(texts::menuRecent());
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    file->addSeparator();
    addCommand(file, QStringLiteral("actionClose"), texts::cmdClose(), QKeySequence::Close, [this] { close(); });
    // Fills the new recent menu from the stored list, since the previous menu and its entries are
    // gone.
    rebuildRecentMenu();

    QMenu* edit = menuBar()->addMenu(texts::menuEdit());
    addCommand(edit, QStringLiteral("actionUndo"), texts::cmdUndo(), QKeySequence::Undo,
               [this] { m_document->undoStack()->undo(); });
    addCommand(edit, QStringLiteral("actionRedo"), texts::cmdRedo(), QKeySequence::Redo,
               [this] { m_document->undoStack()->redo(); });
    edit->addSeparator();
    addCommand(edit, QStringLiteral("actionCut"), texts::cmdCut(), QKeySequence::Cut, [this] { cut(); });
    addCommand(edit, QStringLiteral("actionCopy"), texts::cmdCopy(), QKeySequence::Copy, [this] { copy(); });
    addCommand(edit, QStringLiteral("actionPaste"), texts::cmdPaste(), QKeySequence::Paste, [this] { paste(); });
    addCommand(edit, QStringLiteral("actionDuplicate"), texts::cmdDuplicate(), QKeySequence(Qt::CTRL | Qt::Key_D),
               [this] { duplicate(); });
    // Delete, Select all and the canvas-only commands capture the canvas pointer rather than the
    // window, which is enough because they only call canvas methods.
    addCommand(edit, QStringLiteral("actionDelete"), texts::cmdDelete(), QKeySequence::Delete,
               [canvas] { canvas->deleteSelection(); });
    edit->addSeparator();
    addCommand(edit, QStringLiteral("actionSelectAll"), texts::cmdSelectAll(), QKeySequence::SelectAll,
               [canvas] { canvas->selectAll(); });
    addCommand(edit, QStringLiteral("actionEditText"), texts::cmdEditText(), QKeySequence(Qt::CTRL | Qt::Key_E),
               [this] { editMemoText(); });

    QMenu* insert = menuBar()->addMenu(texts::menuInsert());
    QToolBar* insertBar = addToolBar(plain(texts::menuInsert()));
    insertBar->setObjectName(QStringLiteral("insertToolBar"));
    // Each insert command also gets a button on the insert toolbar and starts an interactive
    // insert on the canvas for its view kind.
    const struct {
        const char* name;
        QString text;
        ViewKind kind;
    } views[] = {
        {"actionInsertMemo", texts::kindMemo(), ViewKind::Memo},
        {"actionInsertPicture", texts::kindPicture(), ViewKind::Picture},
        {"actionInsertQr", texts::kindQr(), ViewKind::Qr},
        {"actionInsertLine", texts::kindLine(), ViewKind::Line},
        {"actionInsertRect", texts::kindRect(), ViewKind::Rect},
    };
    for (const auto& v : views) {
        const ViewKind kind = v.kind;
        QAction* act =
            addCommand(insert, QString::fromLatin1(v.name), v.text, {}, [canvas, kind] { canvas->beginInsert(kind); });
        insertBar->addAction(act);
    }
    QMenu* bands = insert->addMenu(texts::menuBands());
    const struct {
        const char* name;
        QString text;
        Band::Type type;
    } bandKinds[] = {
        {"actionInsertReportTitle", texts::bandReportTitle(), Band::Type::ReportTitle},
        {"actionInsertPageHeader", texts::bandPageHeader(), Band::Type::PageHeader},
        {"actionInsertMasterData", texts::bandMasterData(), Band::Type::MasterData},
        {"actionInsertDetailData", texts::bandDetailData(), Band::Type::DetailData},
        {"actionInsertPageFooter", texts::bandPageFooter(), Band::Type::PageFooter},
        {"actionInsertReportSummary", texts::bandReportSummary(), Band::Type::ReportSummary},
    };
    for (const auto& b : bandKinds) {
        const Band::Type type = b.type;
        // Band commands exist only in the Bands submenu and insert the band type straight away.
        addCommand(bands, QString::fromLatin1(b.name), b.text, {}, [canvas, type] { canvas->insertBand(type); });
    }

    QMenu* arrange = menuBar()->addMenu(texts::menuArrange());
    const struct {
        const char* name;
        QString text;
        Alignment alignment;
    } aligns[] = {
        {"actionAlignLeft", texts::cmdAlignLeft(), Alignment::Left},
        {"actionAlignRight", texts::cmdAlignRight(), Alignment::Right},
        {"actionAlignTop", texts::cmdAlignTop(), Alignment::Top},
        {"actionAlignBottom", texts::cmdAlignBottom(), Alignment::Bottom},
        {"actionAlignHCenter", texts::cmdAlignHCenter(), Alignment::HCenter},
        {"actionAlignVCenter", texts::cmdAlignVCenter(), Alignment::VCenter},
        {"actionSameWidth", texts::cmdSameWidth(), Alignment::SameWidth},
        {"actionSameHeight", texts::cmdSameHeight(), Alignment::SameHeight},
        {"actionDistributeH", texts::cmdDistributeH(), Alignment::DistributeH},
        {"actionDistributeV", texts::cmdDistributeV(), Alignment::DistributeV},
    };
    for (const auto& a : aligns) {
        const Alignment alignment = a.alignment;
        addCommand(arrange, QString::fromLatin1(a.name), a.text, {},
                   [canvas, alignment] { canvas->alignSelection(alignment); });
        // Separators split the arrange menu into edge and centre alignment, same size,
        // distribution, and the stacking commands below.
        if (alignment == Alignment::VCenter || alignment == Alignment::SameHeight) {
            arrange->addSeparator();
        }
    }
    arrange->addSeparator();
    addCommand(arrange, QStringLiteral("actionBringToFront"), texts::cmdBringToFront(),
               QKeySequence(Qt::CTRL | Qt::Key_BracketRight), [canvas] { canvas->bringSelectionToFront(); });
    addCommand(arrange, QStringLiteral("actionSendToBack"), texts::cmdSendToBack(),
               QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), [canvas] { canvas->sendSelectionToBack(); });

    QMenu* view = menuBar()->addMenu(texts::menuView());
    addCommand(view, QStringLiteral("actionZoomIn"), texts::cmdZoomIn(), QKeySequence::ZoomIn,
               [canvas] { canvas->zoomIn(); });
    addCommand(view, QStringLiteral("actionZoomOut"), texts::cmdZoomOut(), QKeySequence::ZoomOut,
               [canvas] { canvas->zoomOut(); });
    addCommand(view, QStringLiteral("actionZoom100"), texts::cmdZoom100(), QKeySequence(Qt::CTRL | Qt::Key_0),
               [canvas] { canvas->setZoom(1); });
    addCommand(view, QStringLiteral("actionFitWidth"), texts::cmdFitWidth(), {}, [canvas] { canvas->fitWidth(); });
    addCommand(view, QStringLiteral("actionFitPage"), texts::cmdFitPage(), {}, [canvas] { canvas->fitPage(); });
    view->addSeparator();
    // The grid and snap commands have no trigger handler; their toggled signal drives the canvas,
    // and their checked state is read back from the canvas so a menu rebuild keeps it.
    QAction* grid = addCommand(view, QStringLiteral("actionShowGrid"), texts::cmdShowGrid(), {}, [] {});
    grid->setCheckable(true);
    grid->setChecked(canvas->isGridVisible());
    connect(grid, &QAction::toggled, canvas, &DesignCanvas::setGridVisible);
    QAction* snapAct = addCommand(view, QStringLiteral("actionSnapToGrid"), texts::cmdSnapToGrid(), {}, [] {});
    snapAct->setCheckable(true);
    snapAct->setChecked(canvas->isSnapToGrid());
    connect(snapAct, &QAction::toggled, canvas, &DesignCanvas::setSnapToGrid);
    addCommand(view, QStringLiteral("actionGridStep"), texts::cmdGridStep(), {}, [this] { chooseGridStep(); });

    QMenu* reportMenu = menuBar()->addMenu(texts::menuReport());
    // The page is added inside a single undo step, after which the canvas moves to the last page
    // in the list.
    addCommand(reportMenu, QStringLiteral("actionAddPage"), texts::cmdAddPage(), {}, [this] {
        QString name;
        m_document->change(plain(texts::cmdAddPage()), [&] { name = addPage(*m_report, m_settings)->name(); });
        m_canvas->setPageIndex(int(m_report->reportPages().size()) - 1);
    });
    addCommand(reportMenu, QStringLiteral("actionDeletePage"), texts::cmdDeletePage(), {}, [this] {
        ReportPage* shown = m_canvas->page();
        // A report always keeps at least one page: with fewer than two pages, or no page shown,
        // nothing happens and no undo step is made.
        if (!shown || m_report->reportPages().size() < 2) {
            return;
        }
        m_document->change(plain(texts::cmdDeletePage()), [&] { m_report->removeObject(shown); });
    });
    if (!(r & Restriction::DontEditVariables)) {
        addCommand(reportMenu, QStringLiteral("actionVariables"), texts::cmdVariables(), {},
                   [this] { editVariables(); });
    }
    if (!(r & Restriction::DontEditReportData)) {
        addCommand(reportMenu, QStringLiteral("actionReportData"), texts::cmdReportData(), {},
                   [this] { editReportData(); });
    }
    // Datasets kept inside the report do not exist in this version, so there is no command to edit
    // them whether or not DontEditInternalDatasets is set.

    QToolBar* viewBar = addToolBar(plain(texts::menuView()));
    viewBar->setObjectName(QStringLiteral("viewToolBar"));
    m_zoomBox = new QComboBox;
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    // Item data is the zoom factor, e.g. "150%" stores 1.5; the fit entries use -1 and -2 as
    // markers that activated() turns into fitWidth and fitPage.
    for (int percent : {50, 75, 100, 150, 200, 300, 400}) {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    }
    m_zoomBox->addItem(plain(texts::cmdFitWidth()), -1.0);
    m_zoomBox->addItem(plain(texts::cmdFitPage()), -2.0);
    // Editable so a percentage can be typed, but NoInsert keeps typed values out of the list.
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
        // "130%" becomes "130" and zoom 1.3; text that is not a positive number leaves the zoom as
        // it was.
        const double percent = typed.trimmed().toDouble(&ok);
        if (ok && percent > 0) {
            m_canvas->setZoom(percent / 100.0);
        }
        // Refreshes the label, and rewrites the box's text to the canvas zoom once the line edit
        // has lost focus.
        updateActions();
    });
    viewBar->addWidget(m_zoomBox);
    viewBar->addAction(action(QStringLiteral("actionFitWidth")));
    viewBar->addAction(action(QStringLiteral("actionFitPage")));
    // Sets the enabled states and texts of the commands just created.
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
        // Entries are numbered "&1 path", "&2 path" and so on, so the digit works as the
        // accelerator key.
        QAction* act = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path));
        connect(act, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    // An empty list leaves the menu shown but disabled.
    m_recentMenu->setEnabled(!m_recent.files().isEmpty());
}

void DesignerWindow::rebuildPageTabs()
{
    // Removing and adding tabs moves the current index; the flag keeps those moves from switching
    // the canvas's page.
    m_syncingTabs = true;
    while (m_pageTabs->count() > 0) {
        m_pageTabs->removeTab(0);
    }
    for (const ReportPage* page : m_report->reportPages()) {
        m_pageTabs->addTab(page->name());
    }
    // The current tab is taken from the canvas, so a rebuild keeps showing the page the canvas is
    // on.
    m_pageTabs->setCurrentIndex(m_canvas->pageIndex());
    m_syncingTabs = false;
}

void DesignerWindow::updateActions()
{
    // Commands absent because of restrictions are skipped silently.
    const auto enable = [this](const char* name, bool on) {
        if (QAction* act = action(QString::fromLatin1(name))) {
            act->setEnabled(on);
        }
    };
    const int selected = int(m_canvas->selectedNames().size());
    enable("actionUndo", m_document->undoStack()->canUndo());
    enable("actionRedo", m_document->undoStack()->canRedo());
    enable("actionCut", selected > 0);
    enable("actionCopy", selected > 0);
    enable("actionDuplicate", selected > 0);
    enable("actionDelete", selected > 0);
    for (const char* name : {"actionAlignLeft", "actionAlignRight", "actionAlignTop", "actionAlignBottom",
                             "actionAlignHCenter", "actionAlignVCenter", "actionSameWidth", "actionSameHeight"}) {
        // Alignment and same-size need at least two selected objects, and distribution at least
        // three, e.g. two selected objects enable Align left but not Distribute.
        enable(name, selected > 1);
    }
    enable("actionDistributeH", selected > 2);
    enable("actionDistributeV", selected > 2);
    enable("actionDeletePage", m_report->reportPages().size() > 1);
    if (QAction* undo = action(QStringLiteral("actionUndo"))) {
        const QString step = m_document->undoStack()->undoText();
        // The undo command's text names the step it would undo, e.g. cmdUndo followed by a space
        // and the step name; with no step only cmdUndo is shown.
        undo->setText(step.isEmpty() ? texts::cmdUndo() : texts::cmdUndo() + QStringLiteral(" ") + step);
    }
    if (QAction* redo = action(QStringLiteral("actionRedo"))) {
        const QString step = m_document->undoStack()->redoText();
        redo->setText(step.isEmpty() ? texts::cmdRedo() : texts::cmdRedo() + QStringLiteral(" ") + step);
    }
    // The factor is shown as a rounded percentage, e.g. 1.254 gives 125.
    m_zoomLabel->setText(texts::statusZoom().arg(qRound(m_canvas->zoom() * 100)));
    // The box is not rewritten while someone is typing in it.
    if (m_zoomBox && !m_zoomBox->lineEdit()->hasFocus()) {
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(m_canvas->zoom() * 100)));
    }
    m_modifiedLabel->setText(m_document->isModified() ? texts::statusModified() : QString());
}

// ---- script

void DesignerWindow::loadScript()
{
    // The editor is replaced only when its text differs from the report's script, so an equal text
    // is left untouched.
    if (m_scriptEditor->toPlainText() != m_report->script()) {
        m_scriptEditor->setPlainText(m_report->script());
    }
}

void DesignerWindow::commitScript()
{
    const QString text = m_scriptEditor->toPlainText();
    // An unchanged script creates no undo step.
    if (text != m_report->script()) {
        m_document->change(texts::stepEditScript(), [&] { m_report->setScript(text); });
    }
}

// ---- files

QString DesignerWindow::askSavePath()
{
    // The loop repeats until a path is chosen that does not exist yet or that the user agrees to
    // overwrite; a cancelled dialog returns an empty path.
    const QString filter = toQtFilter(m_settings.fileFilter);
    for (;;) {
        QString path =
            m_dialogs->saveFileName(this, texts::saveCaption(), m_settings.saveDir, filter, m_settings.templatesExt);
        if (path.isEmpty()) {
            return {};
        }
        // The template extension is added when the chosen name lacks it, and the existence check
        // uses the completed path.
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

// Returns true only when the document was written; a cancelled dialog or a failed write returns
// false, which confirmDiscard passes on.
bool DesignerWindow::save(bool saveAs)
{
    // The script editor's text and the time of this change go into the report first.
    commitScript();
    m_report->setScript(m_scriptEditor->toPlainText());
    // The last-change time is set before the path is known, so it is set even when the save is
    // then cancelled.
    m_report->setLastChange(QDateTime::currentDateTime());

    QString path;
    // Plain Save writes to the current file; Save As, or a template without a file, asks for a
    // path.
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
    // Whatever file name the report carries after the attempt is added to the recent list, and the
    // menu is rebuilt to show it.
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
    // The script editor's pending text is committed first, so an edit still only in the editor
    // counts as a modification.
    commitScript();
    if (!m_document->isModified()) {
        return true;
    }
    // The question names the file as the caption shows it, with the prefix cut off.
    const int answer = common::AppMessageDlg(
        texts::saveChangesQuestion().arg(caption().mid(m_settings.captionPrefix.size())),
        common::MessageKind::Confirmation, {common::Button::Yes, common::Button::No, common::Button::Cancel});
    // Yes saves and continues only if the save succeeds; No discards; Cancel or closing the dialog
    // keeps the document.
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
    // The open dialog is shown only after the current work has been saved or discarded.
    const QString path =
        m_dialogs->openFileName(this, texts::openCaption(), m_settings.openDir, toQtFilter(m_settings.fileFilter));
    if (path.isEmpty()) {
        return false;
    }
    return load(path);
}

// Used by the recent menu; goes through the same discard check as Open but without a dialog.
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
        // A failed load is reported, and the canvas is still put back on the first page with the
        // caption refreshed before returning false.
        showError(texts::cannotOpen().arg(QDir::toNativeSeparators(path), common::errorText(error)));
        m_canvas->setPageIndex(0);
        updateCaption();
        return false;
    }
    m_canvas->setPageIndex(0);
    // Only a successful load adds the path to the recent list.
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
    // The document is reset and each page of the fresh report gets the configured defaults inside
    // the reset callback.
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
    // An empty result, e.g. with nothing selected, leaves the clipboard as it was.
    const QByteArray data = m_canvas->selectionAsTemplate();
    if (data.isEmpty()) {
        return;
    }
    // The template goes on the clipboard twice: under the designer's own MIME type and as plain
    // UTF-8 text, so paste can use either.
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kTemplateMimeType), data);
    mime->setText(QString::fromUtf8(data));
    QApplication::clipboard()->setMimeData(mime);
}

void DesignerWindow::cut()
{
    // Copy comes first, so the deleted objects are already on the clipboard.
    copy();
    m_canvas->deleteSelection();
}

void DesignerWindow::paste()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime) {
        return;
    }
    // The designer's own MIME type is preferred; otherwise the clipboard's plain text, trimmed, is
    // tried as a template.
    QByteArray data = mime->data(QLatin1String(kTemplateMimeType));
    if (data.isEmpty()) {
        data = mime->text().trimmed().toUtf8();
    }
    if (data.isEmpty()) {
        return;
    }
    try {
        // Check first, so that text that is no template is reported without an undo step.
        Report probe;
        // A throwaway Report parses the data; if it throws, an information message is shown and
        // nothing is pasted.
        probe.loadFromData(data);
    } catch (const std::exception&) {
        common::AppMessageDlg(texts::clipboardHasNoObjects(), common::MessageKind::Information, {common::Button::OK});
        return;
    }
    // Only data that parsed reaches the canvas.
    m_canvas->pasteTemplate(data);
}

void DesignerWindow::duplicate()
{
    const QByteArray data = m_canvas->selectionAsTemplate();
    if (!data.isEmpty()) {
        // The copy is pasted at an offset of one grid step in x and in y, e.g. step 8 gives (8,
        // 8).
        const double step = m_canvas->gridStep();
        m_canvas->pasteTemplate(data, QPointF(step, step));
    }
}

void DesignerWindow::editMemoText()
{
    // Works on the first selected object only and does nothing unless that object is a memo.
    auto* memo = dynamic_cast<MemoView*>(m_canvas->selection().value(0));
    if (!memo) {
        return;
    }
    QStringList expressions;
    // Insertable expressions: each field of each of the report's data sets as [DataSet."Field"],
    // e.g. [Orders."Total"], then each report variable as [Name].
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
    // The memo is looked up again by name inside the change instead of using the pointer taken
    // before the dialog; if no memo has that name any more, the step changes nothing.
    const QString name = memo->name();
    const QString text = dialog.text();
    m_document->change(texts::stepEditText(), [&] {
        if (auto* target = dynamic_cast<MemoView*>(m_report->findObject(name))) {
            target->setText(text);
        }
    });
    // The edited memo is selected again by name after the change.
    m_canvas->setSelectedNames({name});
}

// ---- report commands

void DesignerWindow::previewReport()
{
    PreparedReport prepared;
    try {
        // Preparation errors are reported and end the preview before any dialog is built.
        m_report->prepare();
        prepared = m_report->prepared();
    } catch (const std::exception& error) {
        showError(texts::cannotPreview().arg(common::errorText(error)));
        return;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(texts::previewCaption());
    auto* pages = new QWidget;
    auto* column = new QVBoxLayout(pages);
    for (const PreparedPage& page : prepared.pages) {
        // Each page becomes an image sized to its width and height rounded up, e.g. 595.3 x 841.9
        // gives 596 x 842 pixels.
        QImage image(QSize(int(std::ceil(page.width)), int(std::ceil(page.height))), QImage::Format_RGB32);
        // The white fill gives the page its paper background, since the painter then only draws
        // the page's content.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        PagePainter::paint(painter, page);
        painter.end();
        auto* label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        column->addWidget(label);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(pages);
    scroll->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll);
    dialog.resize(900, 800);
    // The preview is modal and its images are dropped when the dialog closes.
    dialog.exec();
}

void DesignerWindow::editVariables()
{
    QDialog dialog(this);
    dialog.setWindowTitle(texts::variablesCaption());
    // The table lists one row per variable with its category, name and value, grouped in the order
    // of the categories.
    auto* table = new QTableWidget(0, 3);
    table->setHorizontalHeaderLabels({texts::variableCategory(), texts::variableName(), texts::variableValue()});
    table->horizontalHeader()->setStretchLastSection(true);
    for (const auto& category : m_report->variables().categories()) {
        for (const auto& variable : category.variables) {
            const int row = table->rowCount();
            table->insertRow(row);
            table->setItem(row, 0, new QTableWidgetItem(category.name));
            table->setItem(row, 1, new QTableWidgetItem(variable.name));
            table->setItem(row, 2, new QTableWidgetItem(variable.value));
        }
    }
    auto* add = new QPushButton(QStringLiteral("+"));
    auto* remove = new QPushButton(QStringLiteral("-"));
    // "+" appends an empty row and "-" removes the current row.
    connect(add, &QPushButton::clicked, table, [table] { table->insertRow(table->rowCount()); });
    connect(remove, &QPushButton::clicked, table, [table] { table->removeRow(table->currentRow()); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(add, QDialogButtonBox::ActionRole);
    buttons->addButton(remove, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog.resize(600, 400);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // A cell that was never filled has no item and reads as an empty string.
    const auto cell = [table](int row, int column) {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    };
    // On OK all variables are replaced in one undo step; rows whose name is empty after trimming
    // are dropped, and category and value are kept as typed.
    m_document->change(plain(texts::cmdVariables()), [&] {
        m_report->variables().clear();
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString name = cell(row, 1).trimmed();
            if (!name.isEmpty()) {
                m_report->variables().add(cell(row, 0), name, cell(row, 2));
            }
        }
    });
}

void DesignerWindow::editReportData()
{
    // The list holds the report's data sets first, then any data set the data tree knows fields
    // for that the report does not use yet, each only once.
    QStringList candidates = m_report->dataSetNames();
    for (auto it = m_dataTree->knownFields().cbegin(); it != m_dataTree->knownFields().cend(); ++it) {
        if (!candidates.contains(it.key())) {
            candidates.append(it.key());
        }
    }
    QDialog dialog(this);
    dialog.setWindowTitle(texts::reportDataCaption());
    auto* list = new QListWidget;
    for (const QString& name : std::as_const(candidates)) {
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Data sets the report already uses start checked.
        item->setCheckState(m_report->dataSetNames().contains(name) ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QStringList chosen;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked) {
            chosen.append(list->item(row)->text());
        }
    }
    // The checked names, in list order, replace the report's data sets in a single undo step.
    m_document->change(plain(texts::cmdReportData()), [&] { m_report->setDataSetNames(chosen); });
}

void DesignerWindow::chooseGridStep()
{
    bool ok = false;
    // The step is asked for between 1 and 96 with one decimal, starting from the current step;
    // Cancel keeps it.
    const double step = QInputDialog::getDouble(this, texts::gridStepCaption(), texts::gridStepLabel(),
                                                m_canvas->gridStep(), 1, 96, 1, &ok);
    if (ok) {
        m_canvas->setGridStep(step);
    }
}

// ---- life cycle

int DesignerWindow::exec()
{
    // The window is made application-modal and a local event loop runs until closeEvent quits it,
    // so exec blocks like a dialog; it returns 0 however the window was closed.
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    // m_loop lets closeEvent end this loop; it is cleared after the loop returns.
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    return 0;
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    // An open in-place text edit is committed before the discard check, so its text is part of
    // what gets saved or discarded.
    if (m_canvas->isEditingText()) {
        m_canvas->commitTextEdit();
    }
    // Cancel, or a save that fails or is cancelled, keeps the window open.
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
    // closed is emitted before the local loop is quit, so the exec call returns after listeners
    // have run.
    emit closed();
    if (m_loop) {
        m_loop->quit();
    }
}

} // namespace reportdesigner
