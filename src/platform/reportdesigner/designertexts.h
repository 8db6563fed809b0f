#pragma once
// Every text the designer shows, in one place so that wording stays consistent and can be
// translated and reviewed together (context "reportdesigner", translations/morvenda_ar.ts).

#include <QString>

namespace report {
enum class ObjectKind;
struct Finding;
} // namespace report

namespace reportdesigner::texts {

// A menu text without the marks of its accelerator ("&Save" -> "Save").
QString withoutAccelerator(QString menuText);

QString untitledBase(); // "Untitled", not translated: the caption is fixed
QString untitledInSentence(); // "Untitled" as a sentence names a template without a file
QString openCaption();
QString saveCaption();
QString saveChangesQuestion(); // %1: the file name shown in the caption
QString overwriteQuestion();   // %1: the path
QString cannotOpen();          // %1: path, %2: cause
QString cannotSave();          // %1: path, %2: cause
QString cannotPreview();       // %1: cause
QString clipboardHasNoObjects();
// Recovery of unsaved work
QString recoveryOffer();      // %1: the template's file name, %2: the time of the copy
QString recoveredFileOfTemplate(); // %1: the template's file name, %2: the title of the template
QString recoveryUnusable();   // %1: the template's file name, %2: the time, %3: why, %4: where it is kept
QString recoveryNotRestored(); // %1: the template's file name, %2: the cause
QString stepRestoreRecovered();
QString unknownTime(); // the time of a copy that does not say when it was made
QString statusRecoveryFailed(); // %1: the cause

// Menus
QString menuFile();
QString menuEdit();
QString menuInsert();
QString menuArrange();
QString menuView();
QString menuReport();
QString menuHelp();
QString menuContext();
QString menuRecent();
QString menuBands();

// Commands (also the names of their undo steps where they change the report)
QString cmdNewReport();
QString cmdOpen();
QString cmdSave();
QString cmdSaveAs();
QString cmdClose();
QString cmdQuit();
QString cmdManual();
QString cmdShortcuts();
QString cmdAbout();
QString shortcutsTitle();
QString aboutText(); // %1: the version
QString noManual();   // %1: where it was looked for
QString noManualOpener(); // %1: the manual's path
QString cmdPreview();
QString cmdVariables();
QString cmdReportData();
QString cmdCheckTemplate();
QString cmdUndo();
QString cmdRedo();
QString cmdCut();
QString cmdCopy();
QString cmdPaste();
QString cmdDuplicate();
QString cmdDelete();
QString cmdSelectAll();
QString cmdEditText();
QString cmdAddPage();
QString cmdDeletePage();
QString cmdAlignLeft();
QString cmdAlignRight();
QString cmdAlignTop();
QString cmdAlignBottom();
QString cmdAlignHCenter();
QString cmdAlignVCenter();
QString cmdSameWidth();
QString cmdSameHeight();
QString cmdDistributeH();
QString cmdDistributeV();
QString cmdBringToFront();
QString cmdSendToBack();
QString cmdZoomIn();
QString cmdZoomOut();
QString cmdZoom100();
QString cmdFitWidth();
QString cmdFitPage();
QString cmdShowGrid();
QString cmdSnapToGrid();
QString cmdGridStep();
QString cmdMirrorSelection();
QString cmdMirrorBand();
QString cmdMirrorPage();
QString stepMirror();
QString menuUnits();
QString cmdUnitMillimetres();
QString cmdUnitCentimetres();
QString cmdUnitInches();
QString cmdUnitLayout();
QString cmdRulersFromRight();
QString cmdSnapToGuides();
QString cmdShowExpressions();
QString cmdShowDemoValues();
QString cmdShowLongestValues();
// View > Language: the choice applies at the next start. The two languages are named in their own
// words, whatever the interface's language.
QString menuLanguage();
QString cmdLanguageAutomatic();
QString cmdLanguageEnglish();
QString cmdLanguageArabic();
QString languageAtNextStart();
QString cannotShowValues(); // %1: cause

// Undo step names of edits that have no menu command
QString stepMove();
QString stepResize();
QString stepInsert();   // %1: kind name
QString stepProperty(); // %1: property label
QString stepEditText();
QString stepEditScript();
QString stepDropField();

// Object kinds and band types
QString kindMemo();
QString kindPicture();
QString kindQr();
QString kindLine();
QString kindRect();
QString kindBand();
QString kindPage();
QString kindDataPage();
// The Insert menus' entries for the kinds and band types above.
QString cmdInsertMemo();
QString cmdInsertPicture();
QString cmdInsertQr();
QString cmdInsertLine();
QString cmdInsertRect();
QString cmdInsertReportTitle();
QString cmdInsertPageHeader();
QString cmdInsertMasterData();
QString cmdInsertDetailData();
QString cmdInsertPageFooter();
QString cmdInsertReportSummary();
// The name of any object kind (one of the kind texts above).
QString kindName(report::ObjectKind kind);
QString bandReportTitle();
QString bandPageHeader();
QString bandMasterData();
QString bandDetailData();
QString bandPageFooter();
QString bandReportSummary();
QString picturePlaceholder();

// Panels
QString reportTreeRoot(); // the report tree's top item for a report without a name
QString panelInspector();
QString panelReportTree();
QString panelData();
QString panelScript();
QString panelCheck();
// "2 error(s), 5 warning(s)"
QString checkSummary(qsizetype errors, qsizetype warnings);
QString checkGroup(); // %1: the kind, %2: how many
// The name of a kind of finding (report::Finding::Kind).
QString findingKind(int kind);
// A finding's line ("warning: OBJECT: message") with the numbers of its message in the locale's
// digits; the object's name stays as it is written.
QString findingLine(const report::Finding& finding);
QString cutMarkTip(); // %1: the object
QString outsidePageTip(); // %1: the object
QString checkNothingFound();
QString statusNoFindings();
QString savedWithFindings(); // %1: how many errors and warnings
QString dataVariables();
QString dataFieldWithTitle(); // %1: the installation's title of a field, %2: its name
QString inspectorProperty();
QString inspectorValue();
QString inspectorMixed();
// The row that shows a view's Left as its distance from the printable area's right edge, where the
// rulers count from when they count from the right.
QString inspectorFromRight();
QString inspectorFromRightTip();
QString inspectorNoImage();
QString inspectorImage(); // %1: the format, %2 and %3: width and height in pixels
QString chooseImage();
QString removeImage();
QString chooseImageCaption();
QString imageFilter(); // in the toolkit's form
// Numbers typed into a field and not taken; %1: what was typed.
QString numberAmbiguous(); // %2: the decimal signs the field takes, %3: an example
QString numberMalformed();
QString numberNotWhole();
QString numberOutOfRange(); // %2 and %3: the least and the greatest value
QString numberSignsOr();    // %1 or %2: two signs the field takes

// Dialogs
QString memoEditorCaption();
QString memoEditorFields();
QString variablesCaption();
QString variableCategory();
QString variableName();
QString variableValue();
QString reportDataCaption();
QString previewCaption();
QString gridStepCaption();
QString gridStepLabel();
QString statusZoom(); // %1: percent
QString statusModified();

} // namespace reportdesigner::texts
