#pragma once
// What a host sets up before it shows the designer: commands it withholds, defaults for new
// objects and pages, the template file type, the starting folders and the window caption.

#include <QColor>
#include <QFlags>
#include <QString>

namespace reportdesigner {

enum class Restriction {
    None = 0,
    DontCreateReport = 1,          // no "New Report" command
    DontPreviewReport = 2,         // no "Preview" command
    DontEditVariables = 4,         // no "Variables" command
    DontEditReportData = 8,        // no "Report Data" command (which datasets the report reads)
    DontEditInternalDatasets = 16, // no command to edit datasets kept inside the report
};
Q_DECLARE_FLAGS(Restrictions, Restriction)
Q_DECLARE_OPERATORS_FOR_FLAGS(Restrictions)

struct DesignerSettings {
    Restrictions restrictions;

    // New text objects
    QString defaultFontFamily = QStringLiteral("Arial");
    int defaultFontHeight = -13; // pixels at 96 dpi, negative as in templates: 10 pt
    int defaultFontStyle = 0;    // report::MemoView::FontStyle flags
    QColor defaultTextColor = QColor(Qt::black);

    // New pages (millimetres)
    QString defaultPaperName = QStringLiteral("A4");
    bool defaultLandscape = false;
    double defaultLeftMargin = 10;
    double defaultTopMargin = 10;
    double defaultRightMargin = 10;
    double defaultBottomMargin = 10;

    // Template files: the extension without dot, and the filter as "Description|patterns|..."
    // (converted to the toolkit's form for the dialogs).
    QString templatesExt = QStringLiteral("tkt");
    QString fileFilter;
    QString openDir;
    QString saveDir;

    // The caption reads prefix + file name (or "Untitled." + extension).
    QString captionPrefix;

    // The manual Help > Manual opens through the desktop (empty: none is installed).
    QString manualFile;

    // Where the per-user designer preferences (recent files) are kept.
    QString settingsOrganization = QStringLiteral("Morvenda");
    QString settingsApplication = QStringLiteral("ReportDesigner");

    // Recovery copies of unsaved work: the folder (empty: none are kept) and, in milliseconds, the
    // wait after the last change and the longest wait after the first unwritten one.
    QString recoveryFolder;
    int recoveryDelay = 3000;
    int recoveryLongestDelay = 30000;
    // A host that designs more than one template names the one this window designs: its copies
    // carry the name, only copies with that name are offered, and the offer shows the title.
    // Copies that name no template come from before copies named theirs; the window of the
    // template they were all made of takes them.
    QString recoveryTemplate;
    QString recoveryTemplateTitle;
    bool recoveryTakesUnnamedCopies = true;

    // Canvas
    // The workspace around the page is shaded from gradientStart at its top to gradientEnd at its
    // bottom; an invalid colour stands for the palette's window colour at the time it is drawn.
    QColor gradientStart = QColor(128, 128, 128);
    QColor gradientEnd = QColor(128, 128, 128);
    double gridStep = 8; // 1/96 inch
    bool snapToGrid = true;
    bool showGrid = true;
};

} // namespace reportdesigner
