#pragma once
// A private CUPS scheduler for the print tests: its configuration, spool, logs and socket lie in one
// temporary folder (the machine's own print service is never asked), CUPS_SERVER points at it, and
// its queues write each job to a file through the file: device. Queues run either a pass-through
// driver (the job's PDF comes out unchanged, and a copy of every job with its title and copies is
// kept) or a real driver of the machine with the real filter chain.

#include "support/programrun.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A CUPS command against the scheduler CUPS_SERVER names, in the C locale, never waiting more than
// a minute.
ProgramRun cupsTool(const QString& program, const QStringList& arguments);

class PrintScheduler {
public:
    static QString cupsd();
    bool start(QString* why);
    void stop();
    ~PrintScheduler() { stop(); }

    // A queue with the pass-through driver writing every job to out/<name>.pdf (the path returned);
    // `extra` are further lpadmin arguments (-o printer-error-policy=abort-job ...).
    QString addQueue(const QString& name, const QStringList& extra = {});
    // A queue of a driver model of the machine (lpinfo -m: "drv:///sample.drv/zebra.ppd") writing to
    // `device`, or to out/<name>.out when empty (the path returned).
    QString addModelQueue(const QString& name, const QString& model, const QString& device = {});
    // A backend of the scheduler's own: `script` is a shell script's body.
    void addBackend(const QString& scheme, const QByteArray& script);

    // The jobs that went through the queue completely, and those still waiting or held.
    int completedJobs(const QString& queue) const { return jobLines(QStringLiteral("completed"), queue); }
    int pendingJobs(const QString& queue) const { return jobLines(QStringLiteral("not-completed"), queue); }
    bool waitForCompleted(const QString& queue, int count) const;

    // What the pass-through driver kept of a job: its PDF and "title\ncopies\noptions".
    QString jobPdf(int job) const;
    QStringList jobInfo(int job) const;
    // The document of a job as it was handed to the scheduler (kept after the job).
    QString spooledDocument(int job) const;
    // The number of jobs the pass-through driver has run.
    int keptJobs() const;

    QString socket() const { return m_socket; }
    QString folder() const { return m_dir->path(); }
    QString log() const;

private:
    int jobLines(const QString& which, const QString& queue) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
    QString m_socket;
};

} // namespace testsupport
