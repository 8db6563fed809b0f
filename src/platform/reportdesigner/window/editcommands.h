#pragma once
// The window's edit and report commands that take more than one call on the canvas: the clipboard
// (copy, cut, paste, duplicate), the dialogs that edit the report (memo text, variables, report
// data, grid step, a picture's image), adding and removing pages, and the preview. Each change is
// one undo step.

#include <QObject>
#include <QPointF>
#include <QString>

#include <optional>

namespace report {
class Report;
}

namespace reportdesigner {

class DesignDocument;
class DesignerWindow;

// The clipboard format of report objects: a template file's bytes.
inline constexpr char kTemplateMimeType[] = "application/x-morvenda-report-template";

class EditCommands {
public:
    // Works on the window's canvas and document; dialogs open over the window.
    explicit EditCommands(DesignerWindow& window) : m_window(window) {}

    void copy();
    void cut();
    // Pastes at the pointer when it is over the page, else one grid step from where the objects
    // were copied.
    void paste();
    // Pastes with the objects' top left corner at that point of the sheet (none: one grid step on).
    void pasteAt(std::optional<QPointF> sheetPos);
    void duplicate();
    // The selected memo's text in the text dialog, with the fields and variables to insert.
    void editMemoText();
    void editVariables();
    void editReportData();
    // A page with the default margins, shown; the shown page removed (never the last one).
    void addReportPage();
    void deleteReportPage();
    void chooseGridStep();
    void previewReport();
    // Embeds an image file, chosen through the file dialogs, in the inspected pictures.
    void chooseImage(const QString& key);

private:
    report::Report& report() const;
    DesignDocument& document() const;

    DesignerWindow& m_window;
    QString m_imageDir;
};

} // namespace reportdesigner
