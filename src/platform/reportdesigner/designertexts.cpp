/*
 * Supplies every user-visible string of the designer from one place. Each function looks its text
 * up through QCoreApplication::translate under the single context "reportdesigner" at the moment
 * it is called, so a translator installed before the call changes the result and nothing is
 * cached; with no translation the source text comes back unchanged. Texts with %1, %2 are
 * templates the caller fills with QString::arg. Menu and command texts mark their mnemonic letter
 * with &, which withoutAccelerator removes for use outside menus. A few texts bypass translate and
 * read the same in every language; kindName and findingKind turn model enums and finding kinds
 * into these texts.
 */
#include "platform/reportdesigner/designertexts.h"

#include "platform/report/check/templatecheck.h"
#include "platform/report/model/reportobject.h"
#include "platform/reportdesigner/localedigits.h"

#include <QCoreApplication>

#include <iterator>

namespace reportdesigner::texts {

// Removes every '&' from its own copy of the text, leaving the caller's string unchanged.
QString withoutAccelerator(QString menuText)
{
    return menuText.remove(QLatin1Char('&'));
}

// Every text is a literal inside QCoreApplication::translate with the context "reportdesigner", so
// that lupdate finds it (scripts/update-translations.sh).

QString untitledBase()
{
    // Part of the caption, which reads the same in every language.
    return QStringLiteral("Untitled");
}
// Counterpart of untitledBase for messages; the third argument of translate keeps this entry apart
// from any other "Untitled" in the same context, so translators can word it for use inside a
// sentence.
QString untitledInSentence()
{
    return QCoreApplication::translate("reportdesigner", "Untitled", "a template without a file, inside a sentence");
}
// Dialog captions carry no mnemonic, unlike the command texts further on.
QString openCaption()
{
    return QCoreApplication::translate("reportdesigner", "Open Template");
}
QString saveCaption()
{
    return QCoreApplication::translate("reportdesigner", "Save Template As");
}
// The caller fills %1 with arg(); the question goes into a dialog, so a translation must keep the
// placeholder.
QString saveChangesQuestion()
{
    return QCoreApplication::translate("reportdesigner", "Save the changes to %1?");
}
// %1 is the name of the file that exists; \n puts the question on its own line.
QString overwriteQuestion()
{
    return QCoreApplication::translate("reportdesigner", "%1 already exists.\nDo you want to replace it?");
}
// Two placeholders: %1 the template, %2 the reason, on a line of its own after \n; a translation
// may move either but must keep both.
QString cannotOpen()
{
    return QCoreApplication::translate("reportdesigner", "The template %1 cannot be opened.\n%2");
}
QString cannotSave()
{
    return QCoreApplication::translate("reportdesigner", "The template could not be saved to %1.\n%2");
}
// %1 takes the reason on the second line; unlike cannotOpen it names no template.
QString cannotPreview()
{
    return QCoreApplication::translate("reportdesigner", "The report cannot be previewed.\n%1");
}
QString clipboardHasNoObjects()
{
    return QCoreApplication::translate("reportdesigner", "The clipboard holds no report objects.");
}
// Top-level menu titles; their mnemonics F, E, I, A, V, R, H are all distinct, so each letter
// reaches one menu.
QString menuFile()
{
    return QCoreApplication::translate("reportdesigner", "&File");
}
QString menuEdit()
{
    return QCoreApplication::translate("reportdesigner", "&Edit");
}
QString menuInsert()
{
    return QCoreApplication::translate("reportdesigner", "&Insert");
}
QString menuArrange()
{
    return QCoreApplication::translate("reportdesigner", "&Arrange");
}
QString menuView()
{
    return QCoreApplication::translate("reportdesigner", "&View");
}
QString menuReport()
{
    return QCoreApplication::translate("reportdesigner", "&Report");
}
QString menuHelp()
{
    return QCoreApplication::translate("reportdesigner", "&Help");
}
// Without &, as the title of a context menu, which is not reached by a mnemonic from a menu bar.
QString menuContext()
{
    return QCoreApplication::translate("reportdesigner", "Commands");
}
QString menuRecent()
{
    return QCoreApplication::translate("reportdesigner", "Recent &Files");
}
QString menuBands()
{
    return QCoreApplication::translate("reportdesigner", "&Band");
}
// File commands with mnemonics N, O, S, A, C, Q, all distinct; the trailing "..." on Open and Save
// As marks commands that open a dialog first.
QString cmdNewReport()
{
    return QCoreApplication::translate("reportdesigner", "&New Report");
}
QString cmdOpen()
{
    return QCoreApplication::translate("reportdesigner", "&Open...");
}
QString cmdSave()
{
    return QCoreApplication::translate("reportdesigner", "&Save");
}
QString cmdSaveAs()
{
    return QCoreApplication::translate("reportdesigner", "Save &As...");
}
QString cmdClose()
{
    return QCoreApplication::translate("reportdesigner", "&Close");
}
QString cmdQuit()
{
    return QCoreApplication::translate("reportdesigner", "&Quit");
}
QString cmdManual()
{
    return QCoreApplication::translate("reportdesigner", "&Manual");
}
QString cmdShortcuts()
{
    return QCoreApplication::translate("reportdesigner", "&Keyboard Shortcuts");
}
QString cmdAbout()
{
    // The source text contains the product name; a translation replaces the string as a whole.
    return QCoreApplication::translate("reportdesigner", "&About Morvenda");
}
QString shortcutsTitle()
{
    return QCoreApplication::translate("reportdesigner", "Keyboard Shortcuts");
}
// %1 is filled by the caller; the second line follows \n.
QString aboutText()
{
    return QCoreApplication::translate("reportdesigner",
                                       "Morvenda %1\nThe ticket designer of the Kestrova weighbridge.");
}
// %1 is where the manual was looked for.
QString noManual()
{
    return QCoreApplication::translate("reportdesigner", "No manual is installed (looked for %1).");
}
// %1 is the manual's path, given so the user can open it by hand when the desktop cannot.
QString noManualOpener()
{
    return QCoreApplication::translate("reportdesigner",
                                       "The manual is %1.\nNo program to open it was found on this computer (the "
                                       "desktop's xdg-open is missing or failed): open the file with a web browser.");
}
QString cmdPreview()
{
    return QCoreApplication::translate("reportdesigner", "Pre&view");
}
QString cmdVariables()
{
    return QCoreApplication::translate("reportdesigner", "&Variables...");
}
QString cmdReportData()
{
    return QCoreApplication::translate("reportdesigner", "Report &Data...");
}
QString cmdCheckTemplate()
{
    return QCoreApplication::translate("reportdesigner", "&Check Template");
}
// Edit commands with mnemonics U, R, T, C, P, I, D, A, all distinct.
QString cmdUndo()
{
    return QCoreApplication::translate("reportdesigner", "&Undo");
}
QString cmdRedo()
{
    return QCoreApplication::translate("reportdesigner", "&Redo");
}
QString cmdCut()
{
    return QCoreApplication::translate("reportdesigner", "Cu&t");
}
QString cmdCopy()
{
    return QCoreApplication::translate("reportdesigner", "&Copy");
}
QString cmdPaste()
{
    return QCoreApplication::translate("reportdesigner", "&Paste");
}
QString cmdDuplicate()
{
    return QCoreApplication::translate("reportdesigner", "Dupl&icate");
}
QString cmdDelete()
{
    return QCoreApplication::translate("reportdesigner", "&Delete");
}
QString cmdSelectAll()
{
    return QCoreApplication::translate("reportdesigner", "Select &All");
}
QString cmdEditText()
{
    return QCoreApplication::translate("reportdesigner", "Edit Te&xt...");
}
QString cmdAddPage()
{
    return QCoreApplication::translate("reportdesigner", "Add &Page");
}
QString cmdDeletePage()
{
    return QCoreApplication::translate("reportdesigner", "Delete Pa&ge");
}
// Arrange commands with mnemonics L, R, O, B, C, V, W, H, Z, E, F, K, all distinct, so each can
// have its own letter in one menu.
QString cmdAlignLeft()
{
    return QCoreApplication::translate("reportdesigner", "Align &Left Edges");
}
QString cmdAlignRight()
{
    return QCoreApplication::translate("reportdesigner", "Align &Right Edges");
}
QString cmdAlignTop()
{
    return QCoreApplication::translate("reportdesigner", "Align T&op Edges");
}
QString cmdAlignBottom()
{
    return QCoreApplication::translate("reportdesigner", "Align &Bottom Edges");
}
QString cmdAlignHCenter()
{
    return QCoreApplication::translate("reportdesigner", "Align Horizontal &Centres");
}
QString cmdAlignVCenter()
{
    return QCoreApplication::translate("reportdesigner", "Align &Vertical Centres");
}
QString cmdSameWidth()
{
    return QCoreApplication::translate("reportdesigner", "Same &Width");
}
QString cmdSameHeight()
{
    return QCoreApplication::translate("reportdesigner", "Same &Height");
}
QString cmdDistributeH()
{
    return QCoreApplication::translate("reportdesigner", "Distribute Hori&zontally");
}
QString cmdDistributeV()
{
    return QCoreApplication::translate("reportdesigner", "Distribute V&ertically");
}
QString cmdBringToFront()
{
    return QCoreApplication::translate("reportdesigner", "Bring to &Front");
}
QString cmdSendToBack()
{
    return QCoreApplication::translate("reportdesigner", "Send to Bac&k");
}
// Zoom commands; Actual Size and Fit Width share no letter with Zoom In or Zoom Out.
QString cmdZoomIn()
{
    return QCoreApplication::translate("reportdesigner", "Zoom &In");
}
QString cmdZoomOut()
{
    return QCoreApplication::translate("reportdesigner", "Zoom &Out");
}
QString cmdZoom100()
{
    return QCoreApplication::translate("reportdesigner", "&Actual Size");
}
QString cmdFitWidth()
{
    return QCoreApplication::translate("reportdesigner", "&Fit Width");
}
QString cmdFitPage()
{
    return QCoreApplication::translate("reportdesigner", "Fit &Page");
}
QString cmdShowGrid()
{
    return QCoreApplication::translate("reportdesigner", "Show &Grid");
}
QString cmdSnapToGrid()
{
    return QCoreApplication::translate("reportdesigner", "&Snap to Grid");
}
QString cmdGridStep()
{
    return QCoreApplication::translate("reportdesigner", "Grid S&tep...");
}
// Three mirror commands on the selection, band and page; stepMirror below is one text for all
// three.
QString cmdMirrorSelection()
{
    return QCoreApplication::translate("reportdesigner", "&Mirror Selection");
}
QString cmdMirrorBand()
{
    return QCoreApplication::translate("reportdesigner", "Mirror Ba&nd");
}
QString cmdMirrorPage()
{
    return QCoreApplication::translate("reportdesigner", "Mirror &Page");
}
QString stepMirror()
{
    return QCoreApplication::translate("reportdesigner", "Mirror");
}
// cmdUnitLayout names its unit as 1/96 inch, the same unit gridStepLabel gives for the grid step.
QString menuUnits()
{
    return QCoreApplication::translate("reportdesigner", "U&nits");
}
QString cmdUnitMillimetres()
{
    return QCoreApplication::translate("reportdesigner", "&Millimetres");
}
QString cmdUnitCentimetres()
{
    return QCoreApplication::translate("reportdesigner", "&Centimetres");
}
QString cmdUnitInches()
{
    return QCoreApplication::translate("reportdesigner", "&Inches");
}
QString cmdUnitLayout()
{
    return QCoreApplication::translate("reportdesigner", "&Layout Units (1/96 inch)");
}
QString cmdRulersFromRight()
{
    return QCoreApplication::translate("reportdesigner", "Rulers from &Right Edge");
}
QString cmdSnapToGuides()
{
    return QCoreApplication::translate("reportdesigner", "Snap to G&uides");
}
// These commands match the CanvasContent values Expressions, DemoValues and LongestValues; the
// command for ChosenSample takes its text from the host's SampleCommand.
QString cmdShowExpressions()
{
    return QCoreApplication::translate("reportdesigner", "Show E&xpressions");
}
QString cmdShowDemoValues()
{
    return QCoreApplication::translate("reportdesigner", "Show &Demo Values");
}
QString cmdShowLongestValues()
{
    return QCoreApplication::translate("reportdesigner", "Show Longest &Values");
}
QString menuLanguage()
{
    return QCoreApplication::translate("reportdesigner", "&Language");
}
QString cmdLanguageAutomatic()
{
    return QCoreApplication::translate("reportdesigner", "&Automatic (from the system)");
}
// Language names skip translate: each stays in its own language, so a user can find it whichever
// language the designer is showing; the & still marks a mnemonic.
QString cmdLanguageEnglish()
{
    return QStringLiteral("&English");
}
// As for English, written in its own script with the & inside the word before its mnemonic letter.
QString cmdLanguageArabic()
{
    return QStringLiteral("ال&عربية");
}
// Shown after a language is chosen: the running window keeps the texts it already has.
QString languageAtNextStart()
{
    return QCoreApplication::translate("reportdesigner",
                                       "The designer shows the language you chose the next time it starts.");
}
// %1 takes the reason after the colon, in one line.
QString cannotShowValues()
{
    return QCoreApplication::translate("reportdesigner", "The values cannot be shown: %1");
}
// Short texts without mnemonics or "..."; stepInsert and stepProperty take one placeholder each.
QString stepMove()
{
    return QCoreApplication::translate("reportdesigner", "Move");
}
QString stepResize()
{
    return QCoreApplication::translate("reportdesigner", "Resize");
}
QString stepInsert()
{
    return QCoreApplication::translate("reportdesigner", "Insert %1");
}
QString stepProperty()
{
    return QCoreApplication::translate("reportdesigner", "Change %1");
}
QString stepEditText()
{
    return QCoreApplication::translate("reportdesigner", "Edit Text");
}
QString stepEditScript()
{
    return QCoreApplication::translate("reportdesigner", "Edit Script");
}
QString stepDropField()
{
    return QCoreApplication::translate("reportdesigner", "Insert Field");
}
// The comment "the kind of object" sets this "Text" apart from any other "Text" in the context, so
// it can be translated as a noun for the kind.
QString kindMemo()
{
    return QCoreApplication::translate("reportdesigner", "Text", "the kind of object");
}
QString kindPicture()
{
    return QCoreApplication::translate("reportdesigner", "Picture");
}
QString kindQr()
{
    return QCoreApplication::translate("reportdesigner", "QR Code");
}
QString kindLine()
{
    return QCoreApplication::translate("reportdesigner", "Line");
}
QString kindRect()
{
    return QCoreApplication::translate("reportdesigner", "Rectangle");
}
QString kindBand()
{
    return QCoreApplication::translate("reportdesigner", "Band");
}
QString kindPage()
{
    return QCoreApplication::translate("reportdesigner", "Page");
}
QString kindDataPage()
{
    return QCoreApplication::translate("reportdesigner", "Data Page");
}
// Insert commands; these carry & unlike the kind nouns above, though they name the same kinds.
QString cmdInsertMemo()
{
    return QCoreApplication::translate("reportdesigner", "&Text");
}
QString cmdInsertPicture()
{
    return QCoreApplication::translate("reportdesigner", "&Picture");
}
QString cmdInsertQr()
{
    return QCoreApplication::translate("reportdesigner", "&QR Code");
}
QString cmdInsertLine()
{
    return QCoreApplication::translate("reportdesigner", "&Line");
}
QString cmdInsertRect()
{
    return QCoreApplication::translate("reportdesigner", "&Rectangle");
}
// The six band commands use mnemonics T, H, M, D, F, S, distinct from each other and from the
// object commands above.
QString cmdInsertReportTitle()
{
    return QCoreApplication::translate("reportdesigner", "Report &Title");
}
QString cmdInsertPageHeader()
{
    return QCoreApplication::translate("reportdesigner", "Page &Header");
}
QString cmdInsertMasterData()
{
    return QCoreApplication::translate("reportdesigner", "&Master Data");
}
QString cmdInsertDetailData()
{
    return QCoreApplication::translate("reportdesigner", "&Detail Data");
}
QString cmdInsertPageFooter()
{
    return QCoreApplication::translate("reportdesigner", "Page &Footer");
}
QString cmdInsertReportSummary()
{
    return QCoreApplication::translate("reportdesigner", "Report &Summary");
}
// Maps each ObjectKind to its noun. The switch has no default, so compilers commonly warn when a
// kind is added without a case; a value outside the enumerators falls out of the switch and gets
// an empty string.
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
// Band names as shown outside menus, without the & of the cmdInsert texts.
QString bandReportTitle()
{
    return QCoreApplication::translate("reportdesigner", "Report Title");
}
QString bandPageHeader()
{
    return QCoreApplication::translate("reportdesigner", "Page Header");
}
QString bandMasterData()
{
    return QCoreApplication::translate("reportdesigner", "Master Data");
}
QString bandDetailData()
{
    return QCoreApplication::translate("reportdesigner", "Detail Data");
}
QString bandPageFooter()
{
    return QCoreApplication::translate("reportdesigner", "Page Footer");
}
QString bandReportSummary()
{
    return QCoreApplication::translate("reportdesigner", "Report Summary");
}
// Same source text and context as kindPicture and no disambiguation, so both share one translation
// entry.
QString picturePlaceholder()
{
    return QCoreApplication::translate("reportdesigner", "Picture");
}
QString reportTreeRoot()
{
    return QCoreApplication::translate("reportdesigner", "Report");
}
QString panelInspector()
{
    return QCoreApplication::translate("reportdesigner", "Properties");
}
QString panelReportTree()
{
    return QCoreApplication::translate("reportdesigner", "Report Tree");
}
QString panelData()
{
    return QCoreApplication::translate("reportdesigner", "Data");
}
QString panelScript()
{
    return QCoreApplication::translate("reportdesigner", "Script");
}
QString panelCheck()
{
    return QCoreApplication::translate("reportdesigner", "Check");
}
// Without an installed translation, %n is replaced by the count and the text kept as written: 1
// error and 3 warnings read "1 error(s), 3 warning(s)". The outer "%1, %2" lets a language change
// the order or the joining word.
QString checkSummary(qsizetype errors, qsizetype warnings)
{
    // Each count agrees with its own noun (Arabic has six forms for it); both are of the sentence's
    // own language, so nothing needs isolating.
    return QCoreApplication::translate("reportdesigner", "%1, %2", "errors, warnings")
        .arg(QCoreApplication::translate("reportdesigner", "%n error(s)", nullptr, int(errors)),
             QCoreApplication::translate("reportdesigner", "%n warning(s)", nullptr, int(warnings)));
}
// Shares its source text with recoveredFileOfTemplate and has no disambiguation, so the two get
// one translation; dataFieldWithTitle is kept apart by its comment.
QString checkGroup()
{
    return QCoreApplication::translate("reportdesigner", "%1 (%2)");
}
// The names are marked with QT_TRANSLATE_NOOP so the extractor finds them, and translated only
// when returned. The index is the kind's number, with the Preparation text also used for any value
// out of range: −1 or 14 gives "Preparation".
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
        QT_TRANSLATE_NOOP("reportdesigner", "Content a ticket must show"),
        QT_TRANSLATE_NOOP("reportdesigner", "Printed over other objects"),
        QT_TRANSLATE_NOOP("reportdesigner", "Printed into the margins"),
    };
    return kind >= 0 && kind < int(std::size(names))
               ? QCoreApplication::translate("reportdesigner", names[kind])
               : QCoreApplication::translate("reportdesigner", names[int(report::Finding::Kind::Preparation)]);
}
// Works on a copy so the caller's finding keeps its message; only the message goes through
// shownDigits before Finding::line() builds the text.
QString findingLine(const report::Finding& finding)
{
    report::Finding shown = finding;
    shown.message = shownDigits(finding.message);
    return shown.line();
}
// %1 names the object; the text is for a tooltip.
QString outsidePageTip()
{
    return QCoreApplication::translate("reportdesigner",
                                       "%1 lies outside the page: what is beyond the sheet's edge is not printed.");
}
// %1 names the object; the sentence points to the command that lists every finding.
QString cutMarkTip()
{
    return QCoreApplication::translate(
        "reportdesigner",
        "%1: the value does not fit, and what does not fit is not printed (Report > Check Template lists "
        "every finding).");
}
QString checkNothingFound()
{
    return QCoreApplication::translate("reportdesigner", "The check found nothing that would print badly.");
}
QString statusNoFindings()
{
    return QCoreApplication::translate("reportdesigner", "No findings");
}
// %1 takes the findings phrase; the text names the F7 key for Check Template, so a translation
// should keep it.
QString savedWithFindings()
{
    return QCoreApplication::translate("reportdesigner",
                                       "The template was saved. The check finds %1 in it: they are marked on the "
                                       "canvas, and Report > Check Template (F7) lists them.");
}
QString dataVariables()
{
    return QCoreApplication::translate("reportdesigner", "Variables");
}
// The comment sets it apart from the other "%1 (%2)" texts, so a translator can order the title
// and the name for data fields alone.
QString dataFieldWithTitle()
{
    return QCoreApplication::translate("reportdesigner", "%1 (%2)", "a data field: its title, then its name");
}
QString inspectorProperty()
{
    return QCoreApplication::translate("reportdesigner", "Property");
}
QString inspectorValue()
{
    return QCoreApplication::translate("reportdesigner", "Value");
}
QString inspectorNoImage()
{
    return QCoreApplication::translate("reportdesigner", "(none)");
}
// Three placeholders; the × between %2 and %3 is part of the source text.
QString inspectorImage()
{
    return QCoreApplication::translate("reportdesigner", "%1, %2 × %3 px");
}
// Three placeholders: %1 the entry as typed, %2 the decimal sign to use, %3 an example number.
QString numberAmbiguous()
{
    return QCoreApplication::translate("reportdesigner",
                                       "“%1” is not taken: its separator can be read as a decimal sign or "
                                       "as a thousands separator. Write the decimal sign as %2, without thousands "
                                       "separators, for example %3.");
}
QString numberMalformed()
{
    return QCoreApplication::translate("reportdesigner", "“%1” is not taken: it is not a number.");
}
QString numberNotWhole()
{
    return QCoreApplication::translate("reportdesigner",
                                       "“%1” is not taken: this field takes whole numbers only.");
}
// %2 and %3 are the two ends of the range, filled by the caller.
QString numberOutOfRange()
{
    return QCoreApplication::translate("reportdesigner",
                                       "“%1” is not taken: the value must lie between %2 and %3.");
}
// Joins two alternatives in the language's own wording, so callers need not hard-code "or".
QString numberSignsOr()
{
    return QCoreApplication::translate("reportdesigner", "%1 or %2");
}
QString chooseImage()
{
    return QCoreApplication::translate("reportdesigner", "&Choose Image…");
}
QString removeImage()
{
    return QCoreApplication::translate("reportdesigner", "&Remove Image");
}
QString chooseImageCaption()
{
    return QCoreApplication::translate("reportdesigner", "Choose Image");
}
// In the file-dialog form "Description (patterns)"; a translation may change the description, and
// the dialog reads the patterns in the brackets.
QString imageFilter()
{
    return QCoreApplication::translate("reportdesigner", "Images (*.png *.jpg *.jpeg *.bmp *.gif)");
}
QString inspectorMixed()
{
    return QCoreApplication::translate("reportdesigner", "(mixed)");
}
// The tip below explains the label: the distance is counted from the printable area's right-hand
// edge, as the ruler counts.
QString inspectorFromRight()
{
    return QCoreApplication::translate("reportdesigner", "Right");
}
QString inspectorFromRightTip()
{
    return QCoreApplication::translate("reportdesigner",
                                       "From the right-hand edge of the printable area to the object's right-hand "
                                       "edge, as the ruler counts");
}
QString memoEditorCaption()
{
    return QCoreApplication::translate("reportdesigner", "Edit Text");
}
QString memoEditorFields()
{
    return QCoreApplication::translate("reportdesigner", "Fields and variables (double-click to insert)");
}
QString variablesCaption()
{
    return QCoreApplication::translate("reportdesigner", "Variables");
}
QString variableCategory()
{
    return QCoreApplication::translate("reportdesigner", "Category");
}
QString variableName()
{
    return QCoreApplication::translate("reportdesigner", "Name");
}
QString variableValue()
{
    return QCoreApplication::translate("reportdesigner", "Value (expression)");
}
QString reportDataCaption()
{
    return QCoreApplication::translate("reportdesigner", "Report Data");
}
QString previewCaption()
{
    return QCoreApplication::translate("reportdesigner", "Preview");
}
QString gridStepCaption()
{
    return QCoreApplication::translate("reportdesigner", "Grid Step");
}
// The unit 1/96 inch matches DesignerSettings::gridStep.
QString gridStepLabel()
{
    return QCoreApplication::translate("reportdesigner", "Grid step (1/96 inch):");
}
// %1 takes the zoom number; the second % is a literal percent sign, since arg replaces only a %
// followed by a digit.
QString statusZoom()
{
    return QCoreApplication::translate("reportdesigner", "Zoom %1%");
}
// %1 names the template and %2 a time, which unknownTime can fill; the last line ties the answers
// to the Yes, No and Cancel buttons, so their meaning must stay with those buttons in a
// translation.
QString recoveryOffer()
{
    return QCoreApplication::translate(
        "reportdesigner", "Unsaved work on %1 from %2 was kept when the designer last ended.\n\n"
                          "Restore it now?\n"
                          "Yes: restore it. No: discard it. Cancel: keep it and ask again at the next start.");
}

QString recoveredFileOfTemplate()
{
    return QCoreApplication::translate("reportdesigner", "%1 (%2)");
}

// Four placeholders: the template, the time, the reason and where the unusable copy is kept.
QString recoveryUnusable()
{
    return QCoreApplication::translate(
        "reportdesigner", "Unsaved work on %1 from %2 cannot be restored: %3.\nIt was not loaded and is kept as %4.");
}

// %2 takes the reason, on its own line after \n.
QString recoveryNotRestored()
{
    return QCoreApplication::translate("reportdesigner", "The unsaved work on %1 cannot be restored.\n%2");
}

QString stepRestoreRecovered()
{
    return QCoreApplication::translate("reportdesigner", "Restore Unsaved Work");
}

QString unknownTime()
{
    return QCoreApplication::translate("reportdesigner", "an unknown time");
}

// %1 takes the reason after the colon, for the status bar.
QString statusRecoveryFailed()
{
    return QCoreApplication::translate("reportdesigner", "No recovery copy: %1");
}

// Status bar word, without mnemonic or placeholder.
QString statusModified()
{
    return QCoreApplication::translate("reportdesigner", "Modified");
}

} // namespace reportdesigner::texts
