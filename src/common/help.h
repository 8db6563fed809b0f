#pragma once
// Where the installation keeps its help: the documentation folder that belongs to the program,
// <prefix>/share/doc/morvenda beside <prefix>/bin. The manual is there in each interface language
// (manual/en/index.html, manual/ar/index.html, with its pictures in manual/pictures), and
// "manual.html" leads to both. The build tree has the same layout, so a program run from it finds
// the manual it was built with.
//
// The programs open the manual at a section: every section id below exists in both languages, so
// that a link from the program never lands at the top of a page the user has to search.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace common {

QString helpFolder();
// The manual's landing page in the help folder (both languages).
QString defaultHelpFile();
// The manual in a language ("ar" or "en"; any other is English).
QString manualFile(const QString& language);

// The sections the programs open, by id.
namespace helpsection {
inline constexpr char kWindow[] = "window";
inline constexpr char kReportTree[] = "report-tree";
inline constexpr char kEditing[] = "editing";
inline constexpr char kEditText[] = "edit-text";
inline constexpr char kInspector[] = "inspector";
inline constexpr char kGrid[] = "grid";
inline constexpr char kFields[] = "fields";
inline constexpr char kVariables[] = "variables";
inline constexpr char kQr[] = "qr";
inline constexpr char kPictures[] = "pictures";
inline constexpr char kPaper[] = "paper";
inline constexpr char kDataViews[] = "data-views";
inline constexpr char kCheck[] = "check";
inline constexpr char kSaving[] = "saving";
inline constexpr char kRecovery[] = "recovery";
inline constexpr char kPreview[] = "preview";
inline constexpr char kPrinting[] = "printing";
inline constexpr char kCommandLine[] = "command-line";
inline constexpr char kSettings[] = "settings";
inline constexpr char kLanguage[] = "language";
inline constexpr char kKeyboard[] = "keyboard";
inline constexpr char kMessages[] = "messages";
inline constexpr char kMessagesStartup[] = "messages-startup";
inline constexpr char kMessagesDatabase[] = "messages-database";
inline constexpr char kMessagesFiles[] = "messages-files";
inline constexpr char kMessagesRecovery[] = "messages-recovery";
inline constexpr char kMessagesValues[] = "messages-values";
inline constexpr char kMessagesNumbers[] = "messages-numbers";
inline constexpr char kMessagesManual[] = "messages-manual";
} // namespace helpsection

// The name of the widget property that names a widget's section; a widget without it has the
// section of the widget it lies in.
inline constexpr char kHelpSectionProperty[] = "helpSection";
// The name of the property of a window that answers F1 by itself (its own help file or page).
inline constexpr char kOwnHelpKeyProperty[] = "ownHelpKey";

// Help contexts of messages: a message shown with one of them opens its section of the manual.
enum HelpContext : int {
    hcNone = 0,
    hcStartup = 9001,
    hcDatabase,
    hcTemplateFiles,
    hcRecovery,
    hcValues,
    hcNumbers,
    hcManual,
    hcLanguage,
    hcPictures,
    hcEditing,
    hcPreview,
};

// The section of a help context; empty for one the manual has no section of its own for.
QString helpSection(int helpContext);
// Every section id that the programs refer to.
QStringList helpSections();

// The page to open for a help file and a help context: no file means the manual; a relative file
// is one of the help folder's; a URL with a scheme is taken as it stands. A context with a section
// of the manual (above) opens that section; any other context other than 0 becomes the anchor
// "context-N" of the page.
QUrl helpUrl(const QString& helpFile = {}, int helpContext = 0);

} // namespace common
