#include "platform/reportdesigner/designertexts.h"

#include "platform/report/reportobject.h"

#include <QCoreApplication>

#include <iterator>

namespace reportdesigner::texts {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("reportdesigner", text);
}

} // namespace

QString untitledBase()
{
    return tr("Untitled");
}
QString openCaption()
{
    return tr("Open Template");
}
QString saveCaption()
{
    return tr("Save Template As");
}
QString saveChangesQuestion()
{
    return tr("Save the changes to %1?");
}
QString overwriteQuestion()
{
    return tr("%1 already exists.\nDo you want to replace it?");
}
QString cannotOpen()
{
    return tr("The template %1 cannot be opened.\n%2");
}
QString cannotSave()
{
    return tr("The template could not be saved to %1.\n%2");
}
QString cannotPreview()
{
    return tr("The report cannot be previewed.\n%1");
}
QString clipboardHasNoObjects()
{
    return tr("The clipboard holds no report objects.");
}
QString menuFile()
{
    return tr("&File");
}
QString menuEdit()
{
    return tr("&Edit");
}
QString menuInsert()
{
    return tr("&Insert");
}
QString menuArrange()
{
    return tr("&Arrange");
}
QString menuView()
{
    return tr("&View");
}
QString menuReport()
{
    return tr("&Report");
}
QString menuHelp()
{
    return tr("&Help");
}
QString menuContext()
{
    return tr("Commands");
}
QString menuRecent()
{
    return tr("Recent &Files");
}
QString menuBands()
{
    return tr("&Band");
}
QString cmdNewReport()
{
    return tr("&New Report");
}
QString cmdOpen()
{
    return tr("&Open...");
}
QString cmdSave()
{
    return tr("&Save");
}
QString cmdSaveAs()
{
    return tr("Save &As...");
}
QString cmdClose()
{
    return tr("&Close");
}
QString cmdQuit()
{
    return tr("&Quit");
}
QString cmdManual()
{
    return tr("&Manual");
}
QString cmdShortcuts()
{
    return tr("&Keyboard Shortcuts");
}
QString cmdAbout()
{
    return tr("&About Morvenda");
}
QString shortcutsTitle()
{
    return tr("Keyboard Shortcuts");
}
QString aboutTitle()
{
    return tr("About Morvenda");
}
QString aboutText()
{
    return tr("Morvenda %1\nThe ticket designer of the Kestrova weighbridge.");
}
QString noManual()
{
    return tr("No manual is installed (looked for %1).");
}
QString cmdPreview()
{
    return tr("Pre&view");
}
QString cmdVariables()
{
    return tr("&Variables...");
}
QString cmdReportData()
{
    return tr("Report &Data...");
}
QString cmdCheckTemplate()
{
    return tr("&Check Template");
}
QString cmdUndo()
{
    return tr("&Undo");
}
QString cmdRedo()
{
    return tr("&Redo");
}
QString cmdCut()
{
    return tr("Cu&t");
}
QString cmdCopy()
{
    return tr("&Copy");
}
QString cmdPaste()
{
    return tr("&Paste");
}
QString cmdDuplicate()
{
    return tr("D&uplicate");
}
QString cmdDelete()
{
    return tr("&Delete");
}
QString cmdSelectAll()
{
    return tr("Select &All");
}
QString cmdEditText()
{
    return tr("Edit &Text...");
}
QString cmdAddPage()
{
    return tr("Add &Page");
}
QString cmdDeletePage()
{
    return tr("Delete Pa&ge");
}
QString cmdAlignLeft()
{
    return tr("Align &Left Edges");
}
QString cmdAlignRight()
{
    return tr("Align &Right Edges");
}
QString cmdAlignTop()
{
    return tr("Align &Top Edges");
}
QString cmdAlignBottom()
{
    return tr("Align &Bottom Edges");
}
QString cmdAlignHCenter()
{
    return tr("Align Horizontal &Centres");
}
QString cmdAlignVCenter()
{
    return tr("Align &Vertical Centres");
}
QString cmdSameWidth()
{
    return tr("Same &Width");
}
QString cmdSameHeight()
{
    return tr("Same &Height");
}
QString cmdDistributeH()
{
    return tr("Distribute H&orizontally");
}
QString cmdDistributeV()
{
    return tr("Distribute V&ertically");
}
QString cmdBringToFront()
{
    return tr("Bring to &Front");
}
QString cmdSendToBack()
{
    return tr("Send to Bac&k");
}
QString cmdZoomIn()
{
    return tr("Zoom &In");
}
QString cmdZoomOut()
{
    return tr("Zoom &Out");
}
QString cmdZoom100()
{
    return tr("&Actual Size");
}
QString cmdFitWidth()
{
    return tr("Fit &Width");
}
QString cmdFitPage()
{
    return tr("Fit &Page");
}
QString cmdShowGrid()
{
    return tr("Show &Grid");
}
QString cmdSnapToGrid()
{
    return tr("&Snap to Grid");
}
QString cmdGridStep()
{
    return tr("Grid S&tep...");
}
QString cmdMirrorSelection()
{
    return tr("&Mirror Selection");
}
QString cmdMirrorBand()
{
    return tr("Mirror &Band");
}
QString cmdMirrorPage()
{
    return tr("Mirror &Page");
}
QString stepMirror()
{
    return tr("Mirror");
}
QString menuUnits()
{
    return tr("&Units");
}
QString cmdUnitMillimetres()
{
    return tr("&Millimetres");
}
QString cmdUnitCentimetres()
{
    return tr("&Centimetres");
}
QString cmdUnitInches()
{
    return tr("&Inches");
}
QString cmdUnitLayout()
{
    return tr("&Layout Units (1/96 inch)");
}
QString cmdRulersFromRight()
{
    return tr("Rulers from &Right Edge");
}
QString cmdSnapToGuides()
{
    return tr("Snap to G&uides");
}
QString cmdShowExpressions()
{
    return tr("Show E&xpressions");
}
QString cmdShowDemoValues()
{
    return tr("Show &Demo Values");
}
QString cmdShowLongestValues()
{
    return tr("Show &Longest Values");
}
QString cannotShowValues()
{
    return tr("The values cannot be shown: %1");
}
QString stepMove()
{
    return tr("Move");
}
QString stepResize()
{
    return tr("Resize");
}
QString stepInsert()
{
    return tr("Insert %1");
}
QString stepProperty()
{
    return tr("Change %1");
}
QString stepEditText()
{
    return tr("Edit Text");
}
QString stepEditScript()
{
    return tr("Edit Script");
}
QString stepDropField()
{
    return tr("Insert Field");
}
QString kindMemo()
{
    return tr("Text");
}
QString kindPicture()
{
    return tr("Picture");
}
QString kindQr()
{
    return tr("QR Code");
}
QString kindLine()
{
    return tr("Line");
}
QString kindRect()
{
    return tr("Rectangle");
}
QString kindBand()
{
    return tr("Band");
}
QString kindPage()
{
    return tr("Page");
}
QString kindDataPage()
{
    return tr("Data Page");
}
QString kindName(report::ObjectKind kind)
{
    switch (kind) {
    case report::ObjectKind::DataPage:
        return kindDataPage();
    case report::ObjectKind::ReportPage:
        return kindPage();
    case report::ObjectKind::Band:
        return kindBand();
    case report::ObjectKind::Memo:
        return kindMemo();
    case report::ObjectKind::Picture:
        return kindPicture();
    case report::ObjectKind::Qr:
        return kindQr();
    case report::ObjectKind::Line:
        return kindLine();
    case report::ObjectKind::Rect:
        return kindRect();
    }
    return {};
}
QString bandReportTitle()
{
    return tr("Report Title");
}
QString bandPageHeader()
{
    return tr("Page Header");
}
QString bandMasterData()
{
    return tr("Master Data");
}
QString bandDetailData()
{
    return tr("Detail Data");
}
QString bandPageFooter()
{
    return tr("Page Footer");
}
QString bandReportSummary()
{
    return tr("Report Summary");
}
QString picturePlaceholder()
{
    return tr("Picture");
}
QString panelInspector()
{
    return tr("Properties");
}
QString panelReportTree()
{
    return tr("Report Tree");
}
QString panelData()
{
    return tr("Data");
}
QString panelScript()
{
    return tr("Script");
}
QString panelCheck()
{
    return tr("Check");
}
QString checkSummary()
{
    return tr("%1 error(s), %2 warning(s)");
}
QString checkGroup()
{
    return tr("%1 (%2)");
}
QString findingKind(int kind)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("reportdesigner", "Unknown names"),
        QT_TRANSLATE_NOOP("reportdesigner", "Expressions"),
        QT_TRANSLATE_NOOP("reportdesigner", "Text cut"),
        QT_TRANSLATE_NOOP("reportdesigner", "Text shrunk"),
        QT_TRANSLATE_NOOP("reportdesigner", "Characters without a font"),
        QT_TRANSLATE_NOOP("reportdesigner", "QR payload"),
        QT_TRANSLATE_NOOP("reportdesigner", "QR module size"),
        QT_TRANSLATE_NOOP("reportdesigner", "Outside the page"),
        QT_TRANSLATE_NOOP("reportdesigner", "Near the page edge"),
        QT_TRANSLATE_NOOP("reportdesigner", "Overlaps"),
        QT_TRANSLATE_NOOP("reportdesigner", "Preparation"),
    };
    return kind >= 0 && kind < int(std::size(names)) ? tr(names[kind]) : tr(names[std::size(names) - 1]);
}
QString cutMarkTip()
{
    return tr("%1: the value does not fit, and what does not fit is not printed (Report > Check Template lists "
              "every finding).");
}
QString checkNothingFound()
{
    return tr("The check found nothing that would print badly.");
}
QString dataVariables()
{
    return tr("Variables");
}
QString inspectorProperty()
{
    return tr("Property");
}
QString inspectorValue()
{
    return tr("Value");
}
QString inspectorNoImage()
{
    return tr("(none)");
}
QString inspectorImage()
{
    return tr("%1, %2 × %3 px");
}
QString chooseImage()
{
    return tr("Choose Image…");
}
QString removeImage()
{
    return tr("Remove Image");
}
QString chooseImageCaption()
{
    return tr("Choose Image");
}
QString imageFilter()
{
    return tr("Images (*.png *.jpg *.jpeg *.bmp *.gif)");
}
QString inspectorMixed()
{
    return tr("(mixed)");
}
QString memoEditorCaption()
{
    return tr("Edit Text");
}
QString memoEditorFields()
{
    return tr("Fields and variables (double-click to insert)");
}
QString variablesCaption()
{
    return tr("Variables");
}
QString variableCategory()
{
    return tr("Category");
}
QString variableName()
{
    return tr("Name");
}
QString variableValue()
{
    return tr("Value (expression)");
}
QString reportDataCaption()
{
    return tr("Report Data");
}
QString previewCaption()
{
    return tr("Preview");
}
QString gridStepCaption()
{
    return tr("Grid Step");
}
QString gridStepLabel()
{
    return tr("Grid step (1/96 inch):");
}
QString statusZoom()
{
    return tr("Zoom %1%");
}
QString recoveryOffer()
{
    return tr("Unsaved work on %1 from %2 was kept when the designer last ended.\n\n"
              "Restore it now?\n"
              "Yes: restore it. No: discard it. Cancel: keep it and ask again at the next start.");
}

QString recoveredFileOfTemplate()
{
    return tr("%1 (%2)");
}

QString recoveryUnusable()
{
    return tr("Unsaved work on %1 from %2 cannot be restored: %3.\nIt was not loaded and is kept as %4.");
}

QString recoveryNotRestored()
{
    return tr("The unsaved work on %1 cannot be restored.\n%2");
}

QString stepRestoreRecovered()
{
    return tr("Restore Unsaved Work");
}

QString statusRecoveryFailed()
{
    return tr("No recovery copy: %1");
}

QString statusModified()
{
    return tr("Modified");
}

} // namespace reportdesigner::texts
