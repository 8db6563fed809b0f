#include "platform/reportdesigner/document/designdocument.h"

#include "platform/report/model/report.h"

#include <QUndoCommand>

namespace reportdesigner {

class DesignDocument::SnapshotCommand final : public QUndoCommand {
public:
    SnapshotCommand(DesignDocument* document, QByteArray before, QByteArray after, const QString& text)
        : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after))
    {}

    void undo() override { m_document->restore(m_before); }
    void redo() override
    {
        // The change is already made when the step is recorded.
        if (m_first) {
            m_first = false;
            return;
        }
        m_document->restore(m_after);
    }

private:
    DesignDocument* m_document;
    QByteArray m_before;
    QByteArray m_after;
    bool m_first = true;
};

DesignDocument::DesignDocument(report::Report* report, QObject* parent) : QObject(parent), m_report(report)
{
    m_undoStack.setUndoLimit(500);
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
    m_snapshot = m_report->saveToData();
}

DesignDocument::~DesignDocument() = default;

QString DesignDocument::fileName() const
{
    return m_report->fileName();
}

bool DesignDocument::change(const QString& text, const std::function<void()>& edit)
{
    // The report as it is now, not as last recorded: a host may have changed it directly since.
    QByteArray before = m_report->saveToData();
    if (before == m_snapshot) {
        before = m_snapshot; // share the bytes with the previous step
    }
    try {
        edit();
    } catch (...) {
        restore(before);
        throw;
    }
    QByteArray after = m_report->saveToData();
    if (after == before) {
        m_snapshot = before;
        emit contentChanged(false);
        return false;
    }
    m_snapshot = after;
    m_undoStack.push(new SnapshotCommand(this, std::move(before), std::move(after), text));
    emit contentChanged(false);
    return true;
}

void DesignDocument::restore(const QByteArray& data)
{
    const QString fileName = m_report->fileName();
    m_report->loadFromData(data);
    m_report->setFileName(fileName);
    m_snapshot = data;
    emit contentChanged(true);
}

void DesignDocument::load(const QString& path)
{
    // A file that cannot be read costs nothing: it is read on its own first, so the template being
    // edited, its undo history and its unsaved changes stay exactly as they were.
    {
        report::Report trial;
        trial.loadFromFile(path);
    }
    const QByteArray before = m_report->saveToData();
    const QString oldName = m_report->fileName();
    try {
        m_report->loadFromFile(path);
        m_report->setFileName(path);
    } catch (...) {
        // The file changed between the two reads.
        m_report->loadFromData(before);
        m_report->setFileName(oldName);
        emit contentChanged(true);
        throw;
    }
    resync();
    emit fileNameChanged(m_report->fileName());
}

void DesignDocument::save(const QString& path)
{
    m_report->saveToFile(path);
    m_report->setFileName(path);
    m_snapshot = m_report->saveToData();
    m_undoStack.setClean();
    emit fileNameChanged(path);
}

void DesignDocument::reset(const std::function<void()>& prepare)
{
    m_report->clear();
    if (prepare) {
        prepare();
    }
    resync();
    emit fileNameChanged(QString());
}

void DesignDocument::restoreRecovered(const QByteArray& data, const QString& fileName, const QString& text)
{
    QByteArray before = m_report->saveToData();
    const QString oldName = m_report->fileName();
    try {
        m_report->loadFromData(data);
    } catch (...) {
        restore(before);
        m_report->setFileName(oldName);
        throw;
    }
    m_report->setFileName(fileName);
    m_snapshot = m_report->saveToData();
    // Pushed even when the bytes are the same: the work belongs to another file now and is unsaved.
    m_undoStack.push(new SnapshotCommand(this, std::move(before), m_snapshot, text));
    emit contentChanged(true);
    emit fileNameChanged(fileName);
}

void DesignDocument::resync()
{
    m_snapshot = m_report->saveToData();
    m_undoStack.clear();
    m_undoStack.setClean();
    emit modifiedChanged(false);
    emit contentChanged(true);
}

} // namespace reportdesigner
