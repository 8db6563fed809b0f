#pragma once
// The open and save dialogs of the designer, behind an interface so that a host can supply its own
// and tests can answer without a window. Filters are in the toolkit's form ("Name (*.ext)").

#include <QString>

class QWidget;

namespace reportdesigner {

// An implementer asks the user for one file and returns its path, or an empty string when the user
// cancels; it must not touch the file (the designer reads, writes and asks before replacing). The
// designer owns none of them: DesignerWindow::setFileDialogProvider takes a provider that outlives
// it (nullptr goes back to the platform's dialogs). Example, a test that answers without a window:
//
//     class Answers final : public FileDialogProvider {
//     public:
//         QString path;
//         QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return path; }
//         QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
//         {
//             return path;
//         }
//     };
class FileDialogProvider {
public:
    virtual ~FileDialogProvider() = default;
    // An empty result means the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // The designer itself adds the default extension and asks before replacing a file.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 const QString& defaultSuffix) = 0;
};

// The platform's dialogs (native where the platform has them).
class SystemFileDialogProvider final : public FileDialogProvider {
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override;
};

// "Templates|*.tkt" -> "Templates (*.tkt)": description and pattern pairs separated by '|', several
// patterns separated by ';'. A description that already ends with exactly its patterns in
// parentheses is kept as written ("Kestrova Ticket(*.tkt)|*.tkt" -> "Kestrova Ticket(*.tkt)"); one
// that names other patterns gets the real ones. A description alone keeps its own parentheses.
QString toQtFilter(const QString& pairs);

// The path with ".suffix" added when its file name has no extension.
QString withDefaultSuffix(const QString& path, const QString& suffix);

} // namespace reportdesigner
