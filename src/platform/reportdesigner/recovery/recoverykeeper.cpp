/*
 * Saves a window's unsaved template to its recovery file through timers and one writing thread.
 * Each content change while modified restarts a single-shot idle timer and starts the deadline
 * timer only if it is not running; whichever fires first stops both and queues a write. Writes,
 * removals and flushes are all queued to one worker object on its own thread, so they run one at a
 * time in the order asked.
 */
#include "platform/reportdesigner/recovery/recoverykeeper.h"

#include "common/messagedialog.h"
#include "platform/report/model/report.h"
#include "platform/reportdesigner/document/designdocument.h"

#include <QDateTime>
#include <QThread>

namespace reportdesigner {

RecoveryKeeper::RecoveryKeeper(DesignDocument* document, const RecoveryStore& store, QObject* parent)
    : QObject(parent), m_document(document), m_store(store), m_path(store.newCopyPath()), m_thread(new QThread(this)),
      m_worker(new QObject)
{
    // With both single-shot, a change only ever leads to one write; the next change starts both
    // timers again.
    m_idle.setSingleShot(true);
    m_deadline.setSingleShot(true);
    // With these defaults, a change every second for a minute is written at 30 s by the deadline,
    // and then 3 s after the last change.
    setDelays(3000, 30000);
    connect(&m_idle, &QTimer::timeout, this, &RecoveryKeeper::timeUp);
    connect(&m_deadline, &QTimer::timeout, this, &RecoveryKeeper::timeUp);
    connect(document, &DesignDocument::contentChanged, this, &RecoveryKeeper::documentChanged);
    connect(document, &DesignDocument::modifiedChanged, this, &RecoveryKeeper::modifiedChanged);
    m_thread->setObjectName(QStringLiteral("recovery-writer"));
    // The worker has no parent, so it can move to the thread; it is deleted there once the thread
    // finishes.
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::LowPriority);
}

RecoveryKeeper::~RecoveryKeeper()
{
    // Whatever was asked for is finished before the window goes: quitting alone would drop it.
    flush();
    m_thread->quit();
    // Blocks until the thread has ended, so the worker is never left running past this object.
    m_thread->wait();
}

void RecoveryKeeper::setDelays(int afterLastChange, int atMost)
{
    m_idle.setInterval(afterLastChange);
    m_deadline.setInterval(atMost);
}

void RecoveryKeeper::takeOver(const QString& path)
{
    m_path = path;
}

void RecoveryKeeper::documentChanged()
{
    if (!m_document->isModified()) {
        return;
    }
    m_idle.start();
    // Starting it only when idle keeps it measuring from the first unwritten change.
    if (!m_deadline.isActive()) {
        m_deadline.start();
    }
}

void RecoveryKeeper::modifiedChanged(bool modified)
{
    if (!modified) {
        discard();
    }
}

void RecoveryKeeper::timeUp()
{
    // Whichever timer fired, the other is stopped too, so a single write covers both.
    m_idle.stop();
    m_deadline.stop();
    if (m_document->isModified()) {
        writeSoon();
    }
}

void RecoveryKeeper::writeSoon()
{
    // Implicitly shared: the bytes are not copied, and the undo history never changes them in place.
    const QByteArray bytes = m_document->snapshot();
    const QString original = m_document->report()->fileName();
    const QDateTime time = QDateTime::currentDateTimeUtc();
    // Members are copied before they reach the other thread, so a later takeOver or
    // setTemplateName cannot change a write already queued.
    const QString path = m_path;
    const RecoveryStore store = m_store;
    const QString templateName = m_templateName;
    QMetaObject::invokeMethod(m_worker, [this, store, path, original, time, bytes, templateName] {
        try {
            store.write(path, original, time, bytes, templateName);
            emit written(path);
        } catch (const std::exception& e) {
            emit failed(common::errorText(e));
        }
    });
}

bool RecoveryKeeper::writeNow()
{
    m_idle.stop();
    m_deadline.stop();
    // Waits out any queued write first, so an older snapshot cannot land over this one.
    flush();
    try {
        m_store.write(m_path, m_document->report()->fileName(), QDateTime::currentDateTimeUtc(),
                      m_document->snapshot(), m_templateName);
        emit written(m_path);
        return true;
    } catch (const std::exception& e) {
        emit failed(common::errorText(e));
        return false;
    }
}

void RecoveryKeeper::discard()
{
    m_idle.stop();
    m_deadline.stop();
    const QString path = m_path;
    // Queued behind any pending write, so that write cannot recreate the file after it is removed.
    QMetaObject::invokeMethod(m_worker, [path] { RecoveryStore::remove(path); });
}

void RecoveryKeeper::flush()
{
    // The empty job runs only after every earlier job in the worker's queue. Called from the
    // writing thread itself, it would deadlock.
    QMetaObject::invokeMethod(m_worker, [] {}, Qt::BlockingQueuedConnection);
}

} // namespace reportdesigner
