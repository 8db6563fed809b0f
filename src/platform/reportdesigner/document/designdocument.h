#pragma once
// The report being edited: every change goes through change() and becomes one step on the undo
// stack, so the modified flag is simply the stack's clean state. Each step keeps the whole template
// before and after it (consecutive steps share the bytes), which makes undo exact for any kind of
// edit, structural ones included.

#include <QByteArray>
#include <QObject>
#include <QUndoStack>

#include <functional>

namespace report {
class Report;
}

namespace reportdesigner {

class DesignDocument : public QObject {
    Q_OBJECT
public:
    // The report is not owned and must outlive the document.
    explicit DesignDocument(report::Report* report, QObject* parent = nullptr);
    ~DesignDocument() override;

    report::Report* report() const { return m_report; }
    QUndoStack* undoStack() { return &m_undoStack; }
    bool isModified() const { return !m_undoStack.isClean(); }
    QString fileName() const;

    // Runs edit on the report and records it as one undoable step named text. Returns false when the
    // edit changed nothing (no step is recorded). When edit throws, the report is put back as it was
    // and the exception passes on.
    bool change(const QString& text, const std::function<void()>& edit);

    // Loads a template file, replacing the report; starts a fresh undo history. Throws ReportError;
    // the report is then the empty report (also a fresh, unmodified history).
    void load(const QString& path);
    // Writes the report and, on success, marks the current state as saved. Throws ReportError.
    void save(const QString& path);
    // Replaces the report by the empty one, then runs prepare on it (defaults for new pages).
    void reset(const std::function<void()>& prepare = {});
    // Starts a fresh history from the report as it is now (after the host changed it directly).
    void resync();
    // Puts recovered work in place of the report as one undoable step named text, under the file
    // name it had; the document is then modified until it is saved. Throws ReportError on a
    // template that cannot be read, leaving the report as it was.
    void restoreRecovered(const QByteArray& data, const QString& fileName, const QString& text);

    // The report as bytes at the last recorded step.
    const QByteArray& snapshot() const { return m_snapshot; }

signals:
    // The report changed. rebuilt: every object was recreated (after undo, redo, load, reset), so
    // pointers held from before are void; otherwise objects not removed by the change stay valid.
    void contentChanged(bool rebuilt);
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString& fileName);

private:
    class SnapshotCommand;
    void restore(const QByteArray& data);

    report::Report* m_report;
    QUndoStack m_undoStack;
    QByteArray m_snapshot;
};

} // namespace reportdesigner
