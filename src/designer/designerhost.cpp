#include "designer/designerhost.h"

#include "platform/reportdesigner/designerwindow.h"
#include "platform/reportdesigner/filedialogprovider.h"

#include <QTimer>

namespace designer {

QString ticketFileFilter()
{
    return QStringLiteral("Kestrova Ticket(*.tkt)|*.tkt");
}

QString captionPrefix()
{
    return QStringLiteral("Morvenda - ");
}

reportdesigner::DesignerSettings DesignerComponent::settings() const
{
    using reportdesigner::Restriction;
    reportdesigner::DesignerSettings s;
    s.restrictions = Restriction::DontCreateReport | Restriction::DontPreviewReport | Restriction::DontEditVariables |
                     Restriction::DontEditReportData | Restriction::DontEditInternalDatasets;
    s.defaultFontFamily = QStringLiteral("Arial");
    s.defaultFontHeight = -13;
    s.defaultFontStyle = 0;
    s.defaultTextColor = QColor(Qt::black);
    s.defaultPaperName = QStringLiteral("A4");
    s.defaultLandscape = false;
    s.defaultLeftMargin = s.defaultTopMargin = s.defaultRightMargin = s.defaultBottomMargin = 10;
    s.templatesExt = TemplatesExt;
    s.fileFilter = ticketFileFilter();
    s.openDir = OpenDir;
    s.saveDir = SaveDir;
    s.captionPrefix = captionPrefix();
    s.settingsOrganization = QStringLiteral("Dalvoren");
    s.settingsApplication = QStringLiteral("MorvendaDesigner");
    return s;
}

void designReport(report::Report& report, const DesignerComponent& component, const QList<DataSetFields>& fields,
                  const DesignOptions& options, reportdesigner::SampleDataProvider* sampleData)
{
    reportdesigner::DesignerWindow window(&report, component.settings());
    window.setSampleDataProvider(sampleData);
    reportdesigner::SystemFileDialogProvider systemDialogs;
    window.setFileDialogProvider(options.fileDialogs ? options.fileDialogs : &systemDialogs);
    for (const DataSetFields& f : fields) {
        window.setDataSetFields(f.userName, f.fields);
    }
    if (options.drive) {
        window.show();
        options.drive(window);
        window.close();
        return;
    }
    // Start-up measurements run the real program until its window is on screen, then close it.
    if (qEnvironmentVariable("MORVENDA_CLOSE_WHEN_SHOWN") == QStringLiteral("1")) {
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    }
    window.exec();
}

} // namespace designer
