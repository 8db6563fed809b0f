#pragma once
// The report designer's main window: canvas with rulers and page tabs, the property inspector, the
// report and data trees, the script editor, and the file, edit, insert, arrange, view and report
// commands. A host configures it (restrictions, defaults, file dialogs, folders, caption) and shows it
// with exec(), which returns when the window closes.

#include "platform/report/check/templatecheck.h"
#include "platform/reportdesigner/window/commandtable.h"
#include "platform/reportdesigner/designersettings.h"
#include "platform/reportdesigner/window/editcommands.h"
#include "platform/reportdesigner/document/editoperations.h"
#include "platform/reportdesigner/canvas/samplevalues.h"

#include <QHash>
#include <QMainWindow>
#include <QPointF>

#include <initializer_list>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QEventLoop;
class QLabel;
class QMenu;
class QTabBar;
class QTimer;

namespace report {
class Report;
}

namespace reportdesigner {

class DataTree;
class DesignCanvas;
class DesignDocument;
class FileDialogProvider;
class ObjectInspector;
class ReportTree;
class ScriptEditor;
class TemplateCheckPanel;
class TemplateFiles;

class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    // The report is edited in place and must outlive the window; so must the host's sample data, when
    // given (see setSampleDataProvider).
    explicit DesignerWindow(report::Report* report, const DesignerSettings& settings = {},
                            SampleDataProvider* sampleData = nullptr, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    // ---- host settings
    const DesignerSettings& settings() const { return m_settings; }
    void setSettings(const DesignerSettings& settings);
    Restrictions restrictions() const { return m_settings.restrictions; }
    void setRestrictions(Restrictions restrictions);
    const QString& captionPrefix() const { return m_settings.captionPrefix; }
    void setCaptionPrefix(const QString& prefix);
    const QString& openDir() const { return m_settings.openDir; }
    void setOpenDir(const QString& dir) { m_settings.openDir = dir; }
    const QString& saveDir() const { return m_settings.saveDir; }
    void setSaveDir(const QString& dir) { m_settings.saveDir = dir; }
    // "Description(*.ext)|*.ext|..." and the extension without a dot.
    void setFileFilter(const QString& filter) { m_settings.fileFilter = filter; }
    void setTemplatesExt(const QString& extension);
    void setDefaultFont(const QString& family, int height, int style = 0);
    void setDefaultMargins(double left, double top, double right, double bottom);
    // Not owned; nullptr restores the platform's dialogs.
    void setFileDialogProvider(FileDialogProvider* provider);
    FileDialogProvider* fileDialogs() const { return m_dialogs; }
    // Field names the data tree lists for a dataset that has no registered row source, and the
    // installation's titles of its fields (by field name), shown beside the names.
    void setDataSetFields(const QString& userName, const QStringList& fields,
                          const QHash<QString, QString>& titles = {});
    // Where the values view gets its rows (not owned); without one only the expressions are shown.
    void setSampleDataProvider(SampleDataProvider* provider);
    // Fills the report's row sources with the data the template check prints with; without it the
    // check uses the rows they hold. The designer itself never writes data.
    void setCheckData(std::function<void()> fill);

    // ---- parts
    DesignDocument* document() const { return m_document; }
    DesignCanvas* canvas() const { return m_canvas; }
    ObjectInspector* inspector() const { return m_inspector; }
    ReportTree* reportTree() const { return m_reportTree; }
    DataTree* dataTree() const { return m_dataTree; }
    ScriptEditor* scriptEditor() const { return m_scriptEditor; }
    TemplateCheckPanel* checkPanel() const { return m_checkPanel; }
    // The file commands (new, open, save, recent files) and the recovery copy of unsaved work.
    TemplateFiles* files() const { return m_files.get(); }
    // The clipboard and the dialogs that edit the report.
    EditCommands* edits() { return &m_edits; }
    // The command of that object name ("actionSave", ...); nullptr when absent.
    QAction* action(const QString& objectName) const;
    // The caption for the current file: prefix + file name, or prefix + "Untitled." + extension.
    QString caption() const;

    // ---- commands (also reachable from the menus; see also files() and edits())
    // Switches the canvas between the expressions and the values of sample data (sample: the chosen
    // one's number). False, with the reason shown, when the values cannot be had.
    bool showContent(CanvasContent content, int sample = 0);
    CanvasContent content() const { return m_content; }
    // The pre-flight check: prepares the report with the check's data and lists the findings.
    void checkTemplate();
    // The findings of the check that runs by itself shortly after each change (and on F7): marked
    // on the canvas and counted in the status bar.
    const std::vector<report::Finding>& findings() const { return m_findings; }
    // Runs the check now, as it runs after a change.
    void checkNow();
    // The manual's section about what has the keyboard (Help > Manual, F1): the canvas (or the data
    // views it shows), a panel; empty when nothing there names one.
    QString manualSectionOfFocus() const;

    // Shows the window modally and returns when it closes.
    int exec();
    // Shows the window as the user left it last time (size, place, panels), or maximised the first
    // time, with the page's whole width in view.
    void showForEditing();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the panels' places are kept for this window's direction.
    const char* stateKey() const;
    void buildWidgets();
    void rebuildMenus();
    void rebuildRecentMenu();
    void rebuildPageTabs();
    void updateCaption();
    void updateActions();
    void commitScript();
    void loadScript();
    // Every menu command, in menu order: see CommandTable.
    std::vector<CommandRow> commandRows();
    void fitDocksToWidth();
    void saveLayout() const;
    // The host's own sample, chosen by the user through the host's dialog.
    void chooseSample();
    // The content switch, in menu order, with the content each shows.
    QList<std::pair<QAction*, CanvasContent>> contentActions() const;
    // The unit choices, in LengthUnit order.
    QList<QAction*> unitActions() const;
    QList<QAction*> actionsNamed(std::initializer_list<const char*> names) const;

    report::Report* m_report;
    DesignerSettings m_settings;
    DesignDocument* m_document;
    EditCommands m_edits;
    DesignCanvas* m_canvas = nullptr;
    ObjectInspector* m_inspector = nullptr;
    ReportTree* m_reportTree = nullptr;
    DataTree* m_dataTree = nullptr;
    ScriptEditor* m_scriptEditor = nullptr;
    TemplateCheckPanel* m_checkPanel = nullptr;
    QDockWidget* m_checkDock = nullptr;
    std::function<void()> m_checkData;
    // The check's rows are filled once, before the first check: edits change the template only.
    bool m_checkDataFilled = false;
    std::vector<report::Finding> m_findings;
    QTimer* m_checkTimer = nullptr;
    QLabel* m_findingsLabel = nullptr;
    QTabBar* m_pageTabs = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_modifiedLabel = nullptr;
    QMenu* m_recentMenu = nullptr;
    CommandTable m_commands;
    std::unique_ptr<FileDialogProvider> m_systemDialogs;
    FileDialogProvider* m_dialogs = nullptr;
    std::unique_ptr<TemplateFiles> m_files;
    QEventLoop* m_loop = nullptr;
    bool m_syncingTabs = false;
    bool m_loadingPreferences = false;
    SampleDataProvider* m_sampleData = nullptr;
    CanvasContent m_content = CanvasContent::Expressions;
    std::optional<SampleCommand> m_sampleCommand;
    bool m_fitDocks = false; // the panels take their share of the next maximised size
};

} // namespace reportdesigner
