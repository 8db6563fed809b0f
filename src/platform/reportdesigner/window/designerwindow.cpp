#include "platform/reportdesigner/window/designerwindow.h"
#include "common/textutil.h"

#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/canvas/ruler.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/dialogs/scripteditor.h"
#include "platform/reportdesigner/dialogs/templatecheckpanel.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/inspector/datatree.h"
#include "platform/reportdesigner/inspector/objectinspector.h"
#include "platform/reportdesigner/inspector/reporttree.h"
#include "platform/reportdesigner/interfacelanguage.h"
#include "platform/reportdesigner/localedigits.h"
#include "platform/reportdesigner/window/commandtable.h"
#include "platform/reportdesigner/window/contextmenu.h"
#include "platform/reportdesigner/window/designerhelp.h"
#include "platform/reportdesigner/window/editcommands.h"
#include "platform/reportdesigner/window/filedialogprovider.h"
#include "platform/reportdesigner/window/templatefiles.h"

#include "common/help.h"
#include "common/messagedialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QUndoStack>

#include <algorithm>

namespace reportdesigner {

using namespace report;

namespace {

// The window's size, place and panels, per user, beside the canvas preferences.
constexpr char kGeometryKey[] = "window/geometry";
// The panels' places are kept apart for each direction: a layout saved left to right would
// otherwise put the panels of a right-to-left window back on the wrong sides.
constexpr char kStateKey[] = "window/state";
constexpr char kMirroredStateKey[] = "window/state-rtl";
// How long after the last change the check runs by itself.
constexpr int kLiveCheckDelayMs = 300;
// How long the status bar tells that a template was saved with findings.
constexpr int kSavedNoticeMs = 15000;

} // namespace

DesignerWindow::DesignerWindow(Report* report, const DesignerSettings& settings, SampleDataProvider* sampleData,
                               QWidget* parent)
    : QMainWindow(parent), m_report(report), m_settings(settings), m_document(new DesignDocument(report, this)),
      m_edits(*this), m_systemDialogs(std::make_unique<SystemFileDialogProvider>())
{
    setObjectName(QStringLiteral("designerWindow"));
    // Laid out in the application's direction, which the interface's language sets (right to left in
    // Arabic); the canvas and its rulers keep the sheet's own.
    m_dialogs = m_systemDialogs.get();
    m_files = std::make_unique<TemplateFiles>(*this, [this] { commitScript(); });
    connect(m_files.get(), &TemplateFiles::fileChanged, this, [this] {
        updateCaption();
        updateActions();
    });
    connect(m_files.get(), &TemplateFiles::recentFilesChanged, this, [this] { rebuildRecentMenu(); });
    buildWidgets();
    // The check runs by itself a moment after the last change, so that findings follow the hands
    // without slowing a gesture down.
    m_checkTimer = new QTimer(this);
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(kLiveCheckDelayMs);
    connect(m_checkTimer, &QTimer::timeout, this, [this] { checkNow(); });
    // Saving is never refused for findings, and asks nothing: the status bar says what was saved with.
    connect(m_files.get(), &TemplateFiles::saved, this, [this] {
        checkNow();
        if (!m_findings.empty()) {
            statusBar()->showMessage(texts::savedWithFindings().arg(common::isolated(findingsSummary(m_findings))),
                                     kSavedNoticeMs);
        }
    });
    // Asked once: the window may outlive the provider's object, as long as it asks nothing more.
    m_sampleData = sampleData;
    m_sampleCommand = sampleData ? sampleData->sampleCommand() : std::nullopt;
    rebuildMenus();
    connect(m_document, &DesignDocument::modifiedChanged, this, [this] { updateActions(); });
    connect(m_document, &DesignDocument::fileNameChanged, this, [this] { updateCaption(); });
    connect(m_document, &DesignDocument::contentChanged, this, [this](bool rebuilt) {
        rebuildPageTabs();
        if (rebuilt) {
            loadScript();
        }
        updateActions();
        m_checkTimer->start();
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
    m_files->applySettings();
    installHelpKey(m_settings.manualFile);
    resize(1200, 800); // until showForEditing knows better
    m_checkTimer->start();
}

DesignerWindow::~DesignerWindow()
{
    // First, with the recovery copy's pending writes finished (see TemplateFiles).
    m_files.reset();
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
    m_files->applySettings();
    installHelpKey(m_settings.manualFile);
}

QString DesignerWindow::manualSectionOfFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    // The sheet showing a weighing's values is the data views' business, not the editing's.
    if (focus && (focus == m_canvas || m_canvas->isAncestorOf(focus)) && m_content != CanvasContent::Expressions) {
        return QString::fromLatin1(common::helpsection::kDataViews);
    }
    // Nothing that names a section (no keyboard anywhere, the menus): the manual from its top.
    return helpSectionOf(focus);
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

void DesignerWindow::setDataSetFields(const QString& userName, const QStringList& fields,
                                      const QHash<QString, QString>& titles)
{
    m_dataTree->setFieldTitles(userName, titles);
    m_dataTree->setDataSetFields(userName, fields);
}

void DesignerWindow::setSampleDataProvider(SampleDataProvider* provider)
{
    m_sampleData = provider;
    std::optional<SampleCommand> command = provider ? provider->sampleCommand() : std::nullopt;
    if (!provider) {
        showContent(CanvasContent::Expressions);
    }
    if (command == m_sampleCommand) {
        updateActions();
        return;
    }
    // The host's own sample has its command in the View menu.
    m_sampleCommand = std::move(command);
    rebuildMenus();
}

bool DesignerWindow::showContent(CanvasContent content, int sample)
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
            SampleRows rows = m_sampleData->rows(content, sample);
            m_canvas->setValues(std::make_unique<CanvasValues>(*m_report, std::move(rows)));
            m_content = content;
            shown = true;
        } catch (const std::exception& error) {
            common::ShowErrorMessage(texts::cannotShowValues().arg(common::isolated(common::errorText(error))), common::hcValues);
        }
    }
    updateActions();
    return shown;
}

void DesignerWindow::chooseSample()
{
    const std::optional<int> sample = m_sampleData ? m_sampleData->chooseSample(this) : std::nullopt;
    if (sample) {
        showContent(CanvasContent::ChosenSample, *sample);
    } else {
        updateActions();
    }
}

QString DesignerWindow::caption() const
{
    return m_settings.captionPrefix + shownFileName(m_report->fileName(), m_settings.templatesExt);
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

    // Laid out in the interface's direction like the rest of the window: right to left, the
    // vertical ruler stands on the sheet's right and the canvas's vertical scroll bar on its left.
    // The sheet itself is not mirrored (see DesignCanvas).
    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_pageTabs, 0, 0, 1, 2);
    grid->addWidget(new Ruler(Qt::Horizontal, m_canvas), 1, 1);
    grid->addWidget(new Ruler(Qt::Vertical, m_canvas), 2, 0);
    grid->addWidget(m_canvas, 2, 1);
    setCentralWidget(central);
    // What F1 opens the manual at, for what has the keyboard.
    const auto helpSection = [](QWidget* widget, const char* section) {
        widget->setProperty(common::kHelpSectionProperty, QString::fromLatin1(section));
    };
    helpSection(m_canvas, common::helpsection::kEditing);
    helpSection(m_pageTabs, common::helpsection::kWindow);

    m_inspector = new ObjectInspector(m_document, m_canvas);
    connect(m_inspector, &ObjectInspector::imageRequested, this,
            [this](const QString& key) { m_edits.chooseImage(key); });
    m_reportTree = new ReportTree(m_document, m_canvas);
    m_dataTree = new DataTree(m_document);
    m_scriptEditor = new ScriptEditor;
    connect(m_scriptEditor, &ScriptEditor::editingFinished, this, &DesignerWindow::commitScript);
    helpSection(m_inspector, common::helpsection::kInspector);
    helpSection(m_reportTree, common::helpsection::kReportTree);
    helpSection(m_dataTree, common::helpsection::kFields);
    helpSection(m_scriptEditor, common::helpsection::kWindow);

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
    helpSection(m_checkPanel, common::helpsection::kCheck);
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
    m_findingsLabel = new QLabel;
    m_findingsLabel->setObjectName(QStringLiteral("findingsLabel"));
    statusBar()->addWidget(m_zoomLabel);
    statusBar()->addWidget(m_findingsLabel);
    statusBar()->addPermanentWidget(m_modifiedLabel);
    connect(m_canvas, &DesignCanvas::zoomChanged, this, [this] { updateActions(); });

    connect(m_canvas, &DesignCanvas::contextMenuRequested, this,
            [this](QPoint globalPos, QPointF sheetPos) { showContextMenu(*this, globalPos, sheetPos); });
    m_reportTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_reportTree, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        // The entry under the pointer becomes the selection, as a click would make it.
        if (QTreeWidgetItem* item = m_reportTree->itemAt(pos)) {
            m_reportTree->setCurrentItem(item);
        }
        showContextMenu(*this, m_reportTree->viewport()->mapToGlobal(pos), std::nullopt);
    });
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

    QToolBar* insertBar = addToolBar(texts::withoutAccelerator(texts::menuInsert()));
    insertBar->setObjectName(QStringLiteral("insertToolBar"));
    insertBar->addActions(m_commands.toolBarActions(ToolBarId::Insert));

    QToolBar* viewBar = addToolBar(texts::withoutAccelerator(texts::menuView()));
    viewBar->setObjectName(QStringLiteral("viewToolBar"));
    m_zoomBox = new QComboBox;
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (int percent : {50, 75, 100, 150, 200, 300, 400}) {
        m_zoomBox->addItem(shownPercent(percent, m_zoomBox->locale()), percent / 100.0);
    }
    m_zoomBox->addItem(texts::withoutAccelerator(texts::cmdFitWidth()), -1.0);
    m_zoomBox->addItem(texts::withoutAccelerator(texts::cmdFitPage()), -2.0);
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
        // A typed percentage ("130", "130%", "١٣٠٪") in the interface's locale; beyond the zoom's
        // limits it takes the nearest limit, and a number the locale does not settle is refused.
        QString typed = m_zoomBox->lineEdit()->text();
        typed.remove(QLatin1Char('%'));
        typed.remove(QChar(0x066A)); // the Arabic percent sign
        const TypedNumber percent = readTypedNumber(typed, m_zoomBox->locale());
        if (percent.reading == TypedNumber::Reading::Number && percent.value > 0) {
            m_canvas->setZoom(percent.value / 100.0);
        } else if (percent.reading != TypedNumber::Reading::Empty) {
            const QString why = numberRefusal(typed, m_zoomBox->locale(), 1, DesignCanvas::kMinZoom * 100,
                                              DesignCanvas::kMaxZoom * 100);
            // Once the line has finished with the focus or the key that ended the typing.
            QTimer::singleShot(0, this, [why] {
                common::AppMessageDlg(why, common::MessageKind::Error, {common::Button::OK}, common::hcNumbers);
            });
        }
        m_zoomBox->setEditText(shownPercent(qRound(m_canvas->zoom() * 100), m_zoomBox->locale()));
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
    for (const auto& [act, content] : contentActions()) {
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
    const QStringList recent = m_files->recentFiles();
    for (const QString& path : recent) {
        QAction* act = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(common::leftToRight(path)));
        connect(act, &QAction::triggered, this, [this, path] { m_files->openFile(path); });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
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
    m_zoomLabel->setText(shownDigits(texts::statusZoom().arg(qRound(m_canvas->zoom() * 100)), m_zoomLabel->locale()));
    if (m_zoomBox && !m_zoomBox->lineEdit()->hasFocus()) {
        m_zoomBox->setEditText(shownPercent(qRound(m_canvas->zoom() * 100), m_zoomBox->locale()));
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
    for (const auto& [act, content] : contentActions()) {
        act->setChecked(content == m_content);
        // Values need a host that supplies them.
        act->setEnabled(content == CanvasContent::Expressions || m_sampleData != nullptr);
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

QList<std::pair<QAction*, CanvasContent>> DesignerWindow::contentActions() const
{
    const std::optional<SampleCommand>& sample = m_sampleCommand;
    const std::pair<QString, CanvasContent> named[] = {
        {QStringLiteral("actionShowExpressions"), CanvasContent::Expressions},
        {QStringLiteral("actionShowDemoValues"), CanvasContent::DemoValues},
        {sample ? sample->objectName : QString(), CanvasContent::ChosenSample},
        {QStringLiteral("actionShowLongestValues"), CanvasContent::LongestValues}};
    QList<std::pair<QAction*, CanvasContent>> found;
    for (const auto& [name, content] : named) {
        if (QAction* act = name.isEmpty() ? nullptr : action(name)) {
            found.append({act, content});
        }
    }
    return found;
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

// ---- report commands

void DesignerWindow::setCheckData(std::function<void()> fill)
{
    m_checkData = std::move(fill);
    m_checkDataFilled = false;
    m_checkTimer->start();
}

void DesignerWindow::checkTemplate()
{
    if (m_canvas->isEditingText()) {
        m_canvas->commitTextEdit();
    }
    m_checkDataFilled = false; // the rows as they are now, as this command always did
    checkNow();
    m_checkDock->show();
    m_checkDock->raise();
}

void DesignerWindow::checkNow()
{
    m_checkTimer->stop();
    if (m_checkData && !m_checkDataFilled) {
        m_checkData();
        m_checkDataFilled = true;
    }
    m_findings = report::checkTemplate(*m_report);
    m_canvas->setFindings(m_findings);
    m_checkPanel->setFindings(m_findings);
    m_findingsLabel->setText(m_findings.empty() ? texts::statusNoFindings() : findingsSummary(m_findings));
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
    if (!m_files->closing()) {
        event->ignore();
        return;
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
