/*
 * Builds the paths and URLs through which the programs open their manual. The help folder is found
 * relative to the executable's own folder, and helpUrl joins a help file with it unless the file
 * is absolute or carries a URL scheme. A help context becomes a page anchor through the
 * kContextSections table, and a nonzero context missing from that table gets a numbered anchor
 * instead.
 */
#include "common/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace common {

namespace {

// One row maps a message help context to the id of its manual section.
struct ContextSection {
    int context;
    const char* section;
};

// Searched linearly by helpSection, so a duplicated context would resolve to its first row; every
// HelpContext value except hcNone has a row.
constexpr ContextSection kContextSections[] = {
    {hcStartup, helpsection::kMessagesStartup},
    {hcDatabase, helpsection::kMessagesDatabase},
    {hcTemplateFiles, helpsection::kMessagesFiles},
    {hcRecovery, helpsection::kMessagesRecovery},
    {hcValues, helpsection::kMessagesValues},
    {hcNumbers, helpsection::kMessagesNumbers},
    {hcManual, helpsection::kMessagesManual},
    {hcLanguage, helpsection::kLanguage},
    {hcPictures, helpsection::kPictures},
    {hcEditing, helpsection::kEditing},
    {hcPreview, helpsection::kPreview},
};

} // namespace

QString helpFolder()
{
    // cleanPath folds the ".." away, so the result is the share/doc folder beside the executable's
    // folder rather than a path through bin.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/morvenda"));
}

QString defaultHelpFile()
{
    return QStringLiteral("manual.html");
}

QString manualFile(const QString& language)
{
    // Any language other than exactly "ar" falls back to English, including an empty string or
    // "AR".
    const QString shown = language == QLatin1StringView("ar") ? language : QStringLiteral("en");
    return helpFolder() + QStringLiteral("/manual/") + shown + QStringLiteral("/index.html");
}

QString helpSection(int helpContext)
{
    for (const ContextSection& row : kContextSections) {
        if (row.context == helpContext) {
            return QString::fromLatin1(row.section);
        }
    }
    // An unmapped context, 0 included, gives an empty string, which helpUrl treats as having no
    // section.
    return {};
}

QStringList helpSections()
{
    using namespace helpsection;
    // Holds every helpsection constant exactly once, in a fixed order.
    return {QString::fromLatin1(kWindow),
            QString::fromLatin1(kReportTree),
            QString::fromLatin1(kEditing),
            QString::fromLatin1(kEditText),
            QString::fromLatin1(kInspector),
            QString::fromLatin1(kGrid),
            QString::fromLatin1(kFields),
            QString::fromLatin1(kVariables),
            QString::fromLatin1(kQr),
            QString::fromLatin1(kPictures),
            QString::fromLatin1(kPaper),
            QString::fromLatin1(kDataViews),
            QString::fromLatin1(kCheck),
            QString::fromLatin1(kSaving),
            QString::fromLatin1(kRecovery),
            QString::fromLatin1(kPreview),
            QString::fromLatin1(kPrinting),
            QString::fromLatin1(kCommandLine),
            QString::fromLatin1(kSettings),
            QString::fromLatin1(kLanguage),
            QString::fromLatin1(kKeyboard),
            QString::fromLatin1(kMessages),
            QString::fromLatin1(kMessagesStartup),
            QString::fromLatin1(kMessagesDatabase),
            QString::fromLatin1(kMessagesFiles),
            QString::fromLatin1(kMessagesRecovery),
            QString::fromLatin1(kMessagesValues),
            QString::fromLatin1(kMessagesNumbers),
            QString::fromLatin1(kMessagesManual)};
}

QUrl helpUrl(const QString& helpFile, int helpContext)
{
    // Two letters at least, so that a drive-like "C:" never passes for a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (scheme.match(helpFile).hasMatch()) {
        url = QUrl(helpFile);
    } else {
        // A relative file resolves against the help folder, not the current directory; an empty
        // one means the landing page.
        const QString file = helpFile.isEmpty() ? defaultHelpFile() : helpFile;
        url = QUrl::fromLocalFile(QDir::isAbsolutePath(file) ? QDir::cleanPath(file)
                                                             : QDir::cleanPath(helpFolder() + QLatin1Char('/') + file));
    }
    // A mapped context wins; otherwise a nonzero context such as 42 gives the fragment
    // "context-42", and 0 leaves any fragment already in a URL untouched.
    if (const QString section = helpSection(helpContext); !section.isEmpty()) {
        url.setFragment(section);
    } else if (helpContext != 0) {
        url.setFragment(QStringLiteral("context-%1").arg(helpContext));
    }
    return url;
}

} // namespace common
