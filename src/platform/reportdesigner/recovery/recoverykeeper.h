#pragma once
// Keeps the recovery copy of one designer window while its template has unsaved changes: written
// a short while after the last change (and, during continuous editing, no later than a longer
// while after the first unwritten one), removed when the changes are saved or given up.
//
// The user-interface thread only takes the document's snapshot, which the undo history keeps
// current anyway (shared bytes, no copy, no serialisation); the file is written on a thread of its
// own, so a slow disk never stalls editing. Writes and removals run there in the order asked.

#include "platform/reportdesigner/recovery/recoverystore.h"

#include <QObject>
#include <QTimer>

class QThread;

namespace reportdesigner {

class DesignDocument;

class RecoveryKeeper final : public QObject {
    Q_OBJECT
public:
    RecoveryKeeper(DesignDocument* document, const RecoveryStore& store, QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // Milliseconds from the last change to the write, and at most from the first unwritten change.
    void setDelays(int afterLastChange, int atMost);
    int delayAfterLastChange() const { return m_idle.interval(); }
    int longestDelay() const { return m_deadline.interval(); }

    const RecoveryStore& store() const { return m_store; }
    // Where this window's copy goes.
    const QString& copyPath() const { return m_path; }
    // Continues a restored copy: the window's copy is written over it from now on.
    void takeOver(const QString& path);
    // Which of the host's templates the copies are of (empty: the host does not say).
    const QString& templateName() const { return m_templateName; }
    void setTemplateName(const QString& name) { m_templateName = name; }

    // Hands the current state to the writing thread and returns at once.
    void writeSoon();
    // Writes the current state and returns when it is on disk (the end of a session); true on success.
    bool writeNow();
    // Removes the copy, after any write already asked for.
    void discard();
    // Returns when everything asked for so far is done.
    void flush();

signals:
    void written(const QString& path);
    void failed(const QString& message);

private:
    void documentChanged();
    void modifiedChanged(bool modified);
    void timeUp();

    DesignDocument* m_document;
    RecoveryStore m_store;
    QString m_path;
    QString m_templateName;
    QTimer m_idle;
    QTimer m_deadline;
    QThread* m_thread;
    QObject* m_worker;
};

} // namespace reportdesigner
