#pragma once
// The designer component of the ticket-report form: the settings with which the ticket designer
// is shown (restrictions, defaults for new objects and pages, template files, caption).

#include "platform/reportdesigner/designersettings.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace report {
class Report;
}
namespace reportdesigner {
class DesignerWindow;
class FileDialogProvider;
} // namespace reportdesigner

namespace designer {

struct DesignerComponent {
    QString DefaultScriptLanguage = QStringLiteral("PascalScript");
    QString OpenDir;
    QString SaveDir;
    QString TemplatesExt = QStringLiteral("tkt");
    bool RTLLanguage = false;
    bool MemoParentFont = false;

    // The designer settings these stand for.
    reportdesigner::DesignerSettings settings() const;
};

// The dialog filter of ticket template files.
QString ticketFileFilter();
// "Morvenda - " before the file name in the window caption.
QString captionPrefix();

// Field lists the data tree shows for a report dataset.
struct DataSetFields {
    QString userName;
    QStringList fields;
};

// What a caller may change about how the designer is shown: tests answer the file dialogs and
// drive the window instead of waiting for a person.
struct DesignOptions {
    reportdesigner::FileDialogProvider* fileDialogs = nullptr;
    // Called with the shown window instead of running its modal loop; the designer closes after.
    std::function<void(reportdesigner::DesignerWindow&)> drive;
};

// Opens the designer modally on report and returns when the user has closed it.
void designReport(report::Report& report, const DesignerComponent& component, const QList<DataSetFields>& fields,
                  const DesignOptions& options = {});

} // namespace designer
