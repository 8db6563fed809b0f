#pragma once
// The template file a designer window edits: new, open, save and save as (asking before unsaved
// changes are given up and before a file is replaced), the recent files, and the recovery copy of
// unsaved work (kept while editing, offered at the next start, written when the session ends).

#include "platform/reportdesigner/window/recentfiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace reportdesigner {

class DesignerWindow;
class RecoveryKeeper;
struct RecoveryCopy;

// The file name shown for a template file: the name without its folder, or "Untitled.ext".
QString shownFileName(const QString& path, const QString& extension);
// The template's file name as a sentence names it: "Untitled.tkt" in English, and in a translation
// its own words for a template that has no file yet.
QString fileNameInSentence(const QString& path, const QString& extension);

class TemplateFiles : public QObject {
    Q_OBJECT
public:
    // Works on the window's document with the window's settings; commitEdits puts what the
    // window's editors still hold into the document before it is written or given up.
    TemplateFiles(DesignerWindow& window, std::function<void()> commitEdits);
    ~TemplateFiles() override;

    // The save command (saveAs: always ask for a name). True when the report was written.
    bool save(bool saveAs = false);
    // The open command: offers to save changes, asks for a file and loads it.
    bool open();
    // Loads a file after offering to save changes, without a file dialog (recent files, hosts).
    bool openFile(const QString& path);
    // Offers to save unsaved changes: true when the caller may go on (saved or discarded).
    bool confirmDiscard();
    void newReport();
    QStringList recentFiles() const { return m_recent.files(); }

    // ---- unsaved work
    // Follows the window's settings: the recovery folder, the delays, the template's name.
    void applySettings();
    // The keeper of this window's recovery copy; null when the settings name no recovery folder.
    RecoveryKeeper* recovery() const { return m_recovery; }
    // Offers the recovery copies found in the folder, newest first: restore, discard, or keep for a
    // later start. Copies that cannot be used are reported and set aside. True when one was restored.
    bool offerRecovery();
    // Loads recovered work as an unsaved change of this window, which continues its copy.
    bool restoreRecovered(const RecoveryCopy& copy);
    // The session ends (a termination signal): the copy of unsaved work is written now, and the
    // window closes without asking anything. Closing dialogs is the host's business.
    void endSession();
    // The window is asked to close: false when it must stay open (the user cancelled).
    bool closing();

signals:
    // Another file, or the same one written: caption and commands follow.
    void fileChanged();
    void recentFilesChanged();
    // The template was written to a file.
    void saved();

private:
    QString askSavePath();
    bool load(const QString& path);
    void remember(const QString& path);

    DesignerWindow& m_window;
    std::function<void()> m_commitEdits;
    RecentFiles m_recent;
    RecoveryKeeper* m_recovery = nullptr;
    bool m_ending = false;
};

} // namespace reportdesigner
