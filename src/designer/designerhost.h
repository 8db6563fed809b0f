#pragma once
// The designer component of the ticket-report form: the settings with which the ticket designer
// is shown (restrictions, defaults for new objects and pages, template files, caption).

#include "platform/reportdesigner/designersettings.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace report {
class Report;
}
namespace reportdesigner {
class DesignerWindow;
class FileDialogProvider;
class SampleDataProvider;
} // namespace reportdesigner

namespace designer {

// A colour as the report designer's settings store it: 0x00BBGGRR.
constexpr QRgb colorFromBgr(quint32 bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

struct DesignerComponent {
    // Kept for the template's sake, with the values the ticket templates were designed under; the
    // designer has nothing to switch with them: a report script is stored as text and never run,
    // the designer's own interface always reads left to right, and a new memo always takes the
    // designer's default font, never its parent's.
    QString DefaultScriptLanguage = QStringLiteral("PascalScript");
    bool RTLLanguage = false;
    bool MemoParentFont = false;

    // Handed to the designer by settings().
    // The workspace shading: from the window colour (invalid here, resolved when drawn) to a light
    // khaki, which the template's designer stores as 11982554, blue green red from the high byte.
    QColor GradientStart;
    QColor GradientEnd = colorFromBgr(11982554);
    QString OpenDir;
    QString SaveDir;
    QString TemplatesExt = QStringLiteral("tkt");
    // The ticket the run designs: its recovery copies say so, and only its own are offered.
    bool MultiWeighing = false;

    // The designer settings these stand for.
    reportdesigner::DesignerSettings settings() const;
};

// The dialog filter of ticket template files.
QString ticketFileFilter();
// "Morvenda - " before the file name in the window caption.
QString captionPrefix();
// The installation's manual in the interface's language (the pages the package installs beside the
// programs).
QString manualFile();
// F1 in the program's dialogs and message boxes opens the manual (also before the designer's window
// exists, for the start-up's boxes); after applyInterfaceLanguage.
void installHelpKey();

// Loads the interface language the user chose in the designer (or the locale's) into the
// application, before any window opens; Arabic lays the interface out right to left.
void applyInterfaceLanguage();

// Field lists the data tree shows for a report dataset.
struct DataSetFields {
    QString userName;
    QStringList fields;
    // The installation's titles of the fields, by field name (the ticket's captions, the custom
    // fields' titles); the data tree shows them beside the names.
    QHash<QString, QString> titles = {};
};

// What a caller may change about how the designer is shown: tests answer the file dialogs and
// drive the window instead of waiting for a person.
struct DesignOptions {
    reportdesigner::FileDialogProvider* fileDialogs = nullptr;
    // Called with the shown window instead of running its modal loop; the designer closes after.
    std::function<void(reportdesigner::DesignerWindow&)> drive;
    // Fills the ticket's row sources with the data the designer's template check prints with.
    std::function<void()> checkData;
};

// Closes every open dialog and popup but keep, as their Cancel would. Windows that are not dialogs
// stay open.
void closeModalDialogs(const QWidget* keep = nullptr);

// Opens the designer modally on report and returns when the user has closed it. Unsaved work
// kept from an earlier session is offered first; a termination signal closes it keeping the work.
// sampleData (not owned, may be null) feeds the canvas's values view.
void designReport(report::Report& report, const DesignerComponent& component, const QList<DataSetFields>& fields,
                  const DesignOptions& options = {}, reportdesigner::SampleDataProvider* sampleData = nullptr);

} // namespace designer
