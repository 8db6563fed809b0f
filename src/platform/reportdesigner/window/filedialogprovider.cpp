/*
 * Implements the platform file dialogs behind FileDialogProvider, together with two string helpers
 * used with them. Both dialogs run modally and return the first selected path, or an empty string
 * on cancel or when nothing is selected; the save dialog leaves the overwrite question to the
 * caller. toQtFilter turns description|pattern pairs into Qt filter strings, and withDefaultSuffix
 * appends an extension to a name that has none.
 */
#include "platform/reportdesigner/window/filedialogprovider.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace reportdesigner {

QString SystemFileDialogProvider::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                               const QString& filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancel and an accepted dialog with no file both give the empty string that callers read as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QString SystemFileDialogProvider::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                               const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds this suffix only when the typed name has none.
    dialog.setDefaultSuffix(defaultSuffix);
    // The designer asks itself, the same way whichever provider is in use.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QString toQtFilter(const QString& pairs)
{
    // Even indices hold descriptions and odd ones their patterns; for example, "A|*.a|B|*.b;*.c"
    // gives "A (*.a);;B (*.b *.c)".
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Matches a parenthesised list at the end of a description and captures what is inside it.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // A final description with no patterns after it is kept as it is, or dropped when empty.
        if (i + 1 >= parts.size()) {
            if (!description.isEmpty()) {
                filters.append(description);
            }
            break;
        }
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
        }
        const QString patternList = patterns.join(QLatin1Char(' '));
        // A description that already names exactly its patterns is the host's own text, kept as written.
        const QRegularExpressionMatch named = trailingPatterns.match(description);
        // simplified() lets "(*.a  *.b)" match "*.a *.b", since the joined patterns are already
        // trimmed and single-spaced.
        if (named.hasMatch() && named.captured(1).simplified() == patternList) {
            filters.append(description);
            continue;
        }
        // Otherwise any trailing list is stripped and the real one appended, and a description
        // that was only a list falls back to the patterns; for example, "(*.x)|*.tkt" gives "*.tkt
        // (*.tkt)".
        description.remove(trailingPatterns);
        if (description.isEmpty()) {
            description = patternList;
        }
        filters.append(description + QStringLiteral(" (") + patternList + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    // An empty path, an empty suffix or a name that already has any extension is returned
    // unchanged; "a/report" with "tkt" gives "a/report.tkt", but "a/report.old" stays as it is.
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    return path + QLatin1Char('.') + suffix;
}

} // namespace reportdesigner
