#pragma once
// The report designer's main window: canvas with rulers and page tabs, the property inspector, the
// report and data trees, the script editor, and the file, edit, insert, arrange, view and report
// commands. A host configures it (restrictions, defaults, file dialogs, folders, caption) and shows it
// with exec(), which returns when the window closes.

#include "platform/reportdesigner/window/commandtable.h"
#include "platform/reportdesigner/designersettings.h"
#include "platform/reportdesigner/document/editoperations.h"
#include "platform/reportdesigner/window/recentfiles.h"
#include "platform/reportdesigner/canvas/samplevalues.h"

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

namespace report {
class Report;
}

namespace reportdesigner {

class DataTree;
class DesignCanvas;
class DesignDocument;
class FileDialogProvider;
class ObjectInspector;
class RecoveryKeeper;
struct RecoveryCopy;
class ReportTree;
class ScriptEditor;
class TemplateCheckPanel;

// The clipboard format of report objects: a template file's bytes.
inline constexpr char kTemplateMimeType[] = "application/x-morvenda-report-template";

class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    // The report is edited in place and must outlive the window.
    explicit DesignerWindow(report::Report* report, const DesignerSettings& settings = {}, QWidget* parent = nullptr);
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
    // Field names the data tree lists for a dataset that has no registered row source.
    void setDataSetFields(const QString& userName, const QStringList& fields);
    // Where the values view gets its rows (not owned); without one only the expressions are shown.
    void setSampleDataProvider(SampleDataProvider* provider);
    // Fills the report's row sources with the data the template check prints with; without it the
    // check uses the rows they hold. The designer itself never writes data.
    void setCheckData(std::function<void()> fill) { m_checkData = std::move(fill); }

    // ---- parts
    DesignDocument* document() const { return m_document; }
    DesignCanvas* canvas() const { return m_canvas; }
    ObjectInspector* inspector() const { return m_inspector; }
    ReportTree* reportTree() const { return m_reportTree; }
    DataTree* dataTree() const { return m_dataTree; }
    ScriptEditor* scriptEditor() const { return m_scriptEditor; }
    TemplateCheckPanel* checkPanel() const { return m_checkPanel; }
    QStringList recentFiles() const { return m_recent.files(); }
    // The command of that object name ("actionSave", ...); nullptr when absent.
    QAction* action(const QString& objectName) const;
    // The caption for the current file: prefix + file name, or prefix + "Untitled." + extension.
    QString caption() const;

    // ---- commands (also reachable from the menus)
    // The save command (saveAs: always ask for a name). True when the report was written.
    bool save(bool saveAs = false);
    // The open command: offers to save changes, asks for a file and loads it.
    bool open();
    // Loads a file after offering to save changes, without a file dialog (recent files, hosts).
    bool openFile(const QString& path);
    // Offers to save unsaved changes: true when the caller may go on (saved or discarded).
    bool confirmDiscard();
    void newReport();
    void copy();
    void cut();
    // Pastes at the pointer when it is over the page, else one grid step from where the objects
    // were copied.
    void paste();
    // Pastes with the objects' top left corner at that point of the sheet (none: one grid step on).
    void pasteAt(std::optional<QPointF> sheetPos);
    void duplicate();
    void editMemoText();
    // Switches the canvas between the expressions and the values of sample data (ticketNumber: the
    // stored weighing's). False, with the reason shown, when the values cannot be had.
    bool showContent(CanvasContent content, int ticketNumber = 0);
    CanvasContent content() const { return m_content; }
    // The pre-flight check: prepares the report with the check's data and lists the findings.
    void checkTemplate();

    // Shows the window modally and returns when it closes.
    int exec();
    // Shows the window as the user left it last time (size, place, panels), or maximised the first
    // time, with the page's whole width in view.
    void showForEditing();

    // ---- unsaved work
    // The keeper of this window's recovery copy; null when the settings name no recovery folder.
    RecoveryKeeper* recovery() const { return m_recovery; }
    // Offers the recovery copies found in the folder, newest first: restore, discard, or keep for a
    // later start. Copies that cannot be used are reported and set aside. True when one was restored.
    bool offerRecovery();
    // Loads recovered work as an unsaved change of this window, which continues its copy.
    bool restoreRecovered(const RecoveryCopy& copy);
    // The session ends (a termination signal): the copy of unsaved work is written now, and the
    // window closes without asking anything. Closing dialogs is the host's business.
    void endSession();
    bool isEnding() const { return m_ending; }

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
    QString askSavePath();
    bool load(const QString& path);
    // Every menu command, in menu order: see CommandTable.
    std::vector<CommandRow> commandRows();
    void previewReport();
    void editVariables();
    void editReportData();
    void addReportPage();
    void deleteReportPage();
    void chooseGridStep();
    void openManual();
    void fitDocksToWidth();
    void saveLayout() const;
    void showContextMenu(QPoint globalPos, std::optional<QPointF> sheetPos);
    void showShortcuts();
    void showAbout();
    void chooseStoredWeighing();
    // Embeds an image file, chosen through the file dialogs, in the inspected pictures.
    void chooseImage(const QString& key);
    // The content switch, in CanvasContent order.
    QList<QAction*> contentActions() const;
    // The unit choices, in LengthUnit order.
    QList<QAction*> unitActions() const;
    QList<QAction*> actionsNamed(std::initializer_list<const char*> names) const;
    void updateRecovery();

    report::Report* m_report;
    DesignerSettings m_settings;
    DesignDocument* m_document;
    DesignCanvas* m_canvas = nullptr;
    ObjectInspector* m_inspector = nullptr;
    ReportTree* m_reportTree = nullptr;
    DataTree* m_dataTree = nullptr;
    ScriptEditor* m_scriptEditor = nullptr;
    TemplateCheckPanel* m_checkPanel = nullptr;
    QDockWidget* m_checkDock = nullptr;
    std::function<void()> m_checkData;
    QTabBar* m_pageTabs = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_modifiedLabel = nullptr;
    QMenu* m_recentMenu = nullptr;
    CommandTable m_commands;
    std::unique_ptr<FileDialogProvider> m_systemDialogs;
    FileDialogProvider* m_dialogs = nullptr;
    RecentFiles m_recent;
    QEventLoop* m_loop = nullptr;
    bool m_syncingTabs = false;
    bool m_loadingPreferences = false;
    SampleDataProvider* m_sampleData = nullptr;
    CanvasContent m_content = CanvasContent::Expressions;
    int m_ticketNumber = 1;
    RecoveryKeeper* m_recovery = nullptr;
    bool m_ending = false;
    bool m_fitDocks = false; // the panels take their share of the next maximised size
    QString m_imageDir;
};

} // namespace reportdesigner
