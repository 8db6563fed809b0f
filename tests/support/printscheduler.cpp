/*
 * Builds a throwaway CUPS scheduler in a temporary folder and queries it through the CUPS
 * command-line tools. start lays out the folder tree, links the machine's CUPS programs into it,
 * writes a pass-through filter and an A4 printer description, and writes both configuration files.
 * It then sets CUPS_SERVER for the whole test process and waits until lpstat reports the scheduler
 * running. Queues, backends and job queries use m_dir, so they need a start that got past creating
 * it. The filter leaves a PDF and an info file per job under out/jobs, which jobPdf, jobInfo and
 * keptJobs read back.
 */
#include "support/printscheduler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>

namespace testsupport {

namespace {

// Fails when the file cannot be opened or the write is short. Permissions are set only after
// close, and the result of setPermissions becomes the caller's result.
bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        return false;
    }
    file.close();
    return file.setPermissions(permissions);
}

// rwxr-xr-x: the scheduler may run filters and backends as another user, and that user must be
// able to execute them.
const auto kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                         QFile::ReadOther | QFile::ExeOther;
// rw-r--r--, for files that cupsd and the programs it starts only read.
const auto kReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

// A printer driver for a printer that takes PDF as it comes: the job's file goes out unchanged, and
// a copy of it with the job's title, copies and options is kept under out/jobs (%1).
const char kPassThroughFilter[] = "#!/bin/sh\n"
                                  "# CUPS filter arguments: job user title copies options [file]\n"
                                  "kept=%1\n"
                                  "if [ -n \"$6\" ]; then cp -- \"$6\" \"$kept/$1.pdf\"; else cat > \"$kept/$1.pdf\"; fi\n"
                                  "printf '%s\\n%s\\n%s\\n' \"$3\" \"$4\" \"$5\" > \"$kept/$1.info\"\n"
                                  "exec cat -- \"$kept/$1.pdf\"\n";

// The description of an A4 printer whose driver is that filter.
const QByteArray kPrinterDescription = "*PPD-Adobe: \"4.3\"\n"
                                       "*FormatVersion: \"4.3\"\n"
                                       "*FileVersion: \"1.0\"\n"
                                       "*LanguageVersion: English\n"
                                       "*LanguageEncoding: ISOLatin1\n"
                                       "*PCFileName: \"TICKETS.PPD\"\n"
                                       "*Manufacturer: \"Morvenda\"\n"
                                       "*Product: \"(Ticket printer)\"\n"
                                       "*ModelName: \"Ticket printer\"\n"
                                       "*ShortNickName: \"Ticket printer\"\n"
                                       "*NickName: \"Ticket printer\"\n"
                                       "*PSVersion: \"(3010.000) 0\"\n"
                                       "*LanguageLevel: \"3\"\n"
                                       "*ColorDevice: False\n"
                                       "*DefaultColorSpace: Gray\n"
                                       "*FileSystem: False\n"
                                       "*Throughput: \"1\"\n"
                                       "*LandscapeOrientation: Plus90\n"
                                       "*TTRasterizer: Type42\n"
                                       "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 passthrough\"\n"
                                       "*OpenUI *PageSize/Media Size: PickOne\n"
                                       "*OrderDependency: 10 AnySetup *PageSize\n"
                                       "*DefaultPageSize: A4\n"
                                       "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                                       "*CloseUI: *PageSize\n"
                                       "*DefaultImageableArea: A4\n"
                                       "*ImageableArea A4/A4: \"0 0 595 842\"\n"
                                       "*DefaultPaperDimension: A4\n"
                                       "*PaperDimension A4/A4: \"595 842\"\n";

// The programs of the machine's CUPS, one link each, in a folder of the scheduler's own where tests
// add theirs.
void linkEach(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // Only plain files are linked, so subfolders of from are left out. A name that already exists
    // at to makes QFile::link fail, and that failure is ignored.
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile::link(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    }
}

} // namespace

ProgramRun cupsTool(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The C locale keeps the tools' messages in English, so text checks such as "scheduler is
    // running" can match.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // Falls back to /usr/sbin and /sbin for tools such as lpadmin that may lie outside PATH. If it
    // is still not found, the empty path makes runProgram report that the program did not start.
    QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        path = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    }
    return runProgram(path, arguments, 60000, environment);
}

QString PrintScheduler::cupsd()
{
    return QStringLiteral("/usr/sbin/cupsd");
}

bool PrintScheduler::start(QString* why)
{
    // The scheduler runs its filters as an unprivileged user when it runs as root: the folder
    // must be searchable by that user.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/morvenda-cups-XXXXXX"));
    // QTemporaryDir creates the folder for its owner only, hence the chmod to 0755 that follows.
    const QString root = m_dir->path();
    ::chmod(QFile::encodeName(root).constData(), 0755);
    // "out/jobs" also creates out, where the queues write their job files.
    for (const char* sub : {"etc", "spool", "cache", "state", "log", "tmp", "out/jobs", "serverbin"}) {
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    }
    ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
    ::chmod(QFile::encodeName(root + QStringLiteral("/out")).constData(), 0777);
    ::chmod(QFile::encodeName(root + QStringLiteral("/out/jobs")).constData(), 0777);
    // daemon, notifier and driver are linked as whole folders. backend and filter get one link per
    // file, so that this scheduler's own programs can sit beside the machine's.
    for (const char* sub : {"daemon", "notifier", "driver"}) {
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub),
                    root + QStringLiteral("/serverbin/") + QLatin1String(sub));
    }
    for (const char* sub : {"backend", "filter"}) {
        linkEach(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub),
                 root + QStringLiteral("/serverbin/") + QLatin1String(sub));
    }
    // %1 in the script becomes root/out/jobs, so each job the filter runs leaves out/jobs/<job
    // id>.pdf and .info, the paths that jobPdf and jobInfo build.
    const QString filter = QString::fromLatin1(kPassThroughFilter).arg(root + QStringLiteral("/out/jobs"));
    if (!writeFile(root + QStringLiteral("/serverbin/filter/passthrough"), filter.toUtf8(), kExecutable) ||
        !writeFile(root + QStringLiteral("/tickets.ppd"), kPrinterDescription, kReadable)) {
        *why = QStringLiteral("cannot write the scheduler's files in ") + root;
        return false;
    }
    // The scheduler listens only on this socket inside the folder, so no network port is taken.
    m_socket = root + QStringLiteral("/cups.sock");
    // Every client may send every request, without authentication. PreserveJobFiles keeps the
    // spooled documents that spooledDocument points at, and DirtyCleanInterval 0 has state written
    // without delay.
    writeFile(root + QStringLiteral("/etc/cupsd.conf"),
              QStringLiteral("Listen %1\n"
                             "LogLevel info\n"
                             "DirtyCleanInterval 0\n"
                             "PreserveJobFiles Yes\n"
                             "Browsing No\n"
                             "WebInterface No\n"
                             "DefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(m_socket)
                  .toUtf8(),
              kReadable);
    writeFile(root + QStringLiteral("/etc/cups-files.conf"),
              QStringLiteral("ServerRoot %1/etc\nServerBin %1/serverbin\nRequestRoot %1/spool\n"
                             "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nFileDevice Yes\n")
                  .arg(root)
                  .toUtf8(),
              kReadable);

    // Set in the test process itself, so later cupsTool calls and CUPS clients started with this
    // environment reach this scheduler and not the machine's.
    qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so the QProcess owns it and stop can end it.
    m_cupsd.start(cupsd(), {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                            QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    if (!m_cupsd.waitForStarted(10000)) {
        *why = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // Polls lpstat -r every 100 ms for up to 30 seconds. A cupsd that has exited ends the wait at
    // once, and its output and error_log go into why.
    while (waited.elapsed() < 30000) {
        if (cupsTool(QStringLiteral("lpstat"), {QStringLiteral("-r")})
                .output.startsWith(QStringLiteral("scheduler is running"))) {
            return true;
        }
        if (m_cupsd.state() == QProcess::NotRunning) {
            break;
        }
        QThread::msleep(100);
    }
    *why = QStringLiteral("the private scheduler did not come up: ") + QString::fromLocal8Bit(m_cupsd.readAll()) + log();
    return false;
}

void PrintScheduler::stop()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
}

QString PrintScheduler::addQueue(const QString& name, const QStringList& extra)
{
    const QString output = m_dir->path() + QStringLiteral("/out/") + name + QStringLiteral(".pdf");
    const ProgramRun added =
        cupsTool(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-p"), name, QStringLiteral("-E"),
                                                        QStringLiteral("-v"), QStringLiteral("file://") + output,
                                                        QStringLiteral("-P"), m_dir->path() + QStringLiteral("/tickets.ppd")} +
                                                extra);
    if (added.exitCode != 0) {
        qWarning("lpadmin: %s", qPrintable(added.output + added.errors));
    }
    return output;
}

QString PrintScheduler::addModelQueue(const QString& name, const QString& model, const QString& device)
{
    // With an empty device the filtered output goes to out/<name>.out. Otherwise the given device
    // URI is used, and the returned path is one the scheduler does not write.
    const QString output = m_dir->path() + QStringLiteral("/out/") + name + QStringLiteral(".out");
    const ProgramRun added = cupsTool(
        QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                    device.isEmpty() ? QStringLiteral("file://") + output : device, QStringLiteral("-m"), model});
    if (added.exitCode != 0) {
        qWarning("lpadmin: %s", qPrintable(added.output + added.errors));
    }
    return output;
}

void PrintScheduler::addBackend(const QString& scheme, const QByteArray& script)
{
    // The file is named after the URI scheme, so a scheme "fail" becomes serverbin/backend/fail.
    // The shebang is put in front, so script starts with its first command. The write result is
    // ignored.
    writeFile(m_dir->path() + QStringLiteral("/serverbin/backend/") + scheme, "#!/bin/sh\n" + script, kExecutable);
}

bool PrintScheduler::waitForCompleted(const QString& queue, int count) const
{
    QElapsedTimer waited;
    waited.start();
    // Polls every 100 ms for up to 30 seconds. It only checks for at least count completed jobs,
    // so jobs that completed earlier on the same queue also count.
    while (waited.elapsed() < 30000) {
        if (completedJobs(queue) >= count) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

QString PrintScheduler::jobPdf(int job) const
{
    return m_dir->path() + QStringLiteral("/out/jobs/%1.pdf").arg(job);
}

QString PrintScheduler::spooledDocument(int job) const
{
    // The job id is padded to five digits, so job 7 gives spool/d00007-001, the first document of
    // that job.
    return m_dir->path() + QStringLiteral("/spool/d%1-001").arg(job, 5, 10, QLatin1Char('0'));
}

QStringList PrintScheduler::jobInfo(int job) const
{
    QFile file(m_dir->path() + QStringLiteral("/out/jobs/%1.info").arg(job));
    // The info file holds title, copies and options, each ending in a newline, so a file that was
    // found splits into four entries, the last one empty.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')) : QStringList();
}

int PrintScheduler::keptJobs() const
{
    // Counts .info files, one for each run of the pass-through filter.
    return int(QDir(m_dir->path() + QStringLiteral("/out/jobs")).entryList({QStringLiteral("*.info")}, QDir::Files).size());
}

QString PrintScheduler::log() const
{
    QFile file(m_dir->path() + QStringLiteral("/log/error_log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

int PrintScheduler::jobLines(const QString& which, const QString& queue) const
{
    const ProgramRun jobs = cupsTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o"), queue});
    // Counts the non-empty lines of lpstat -o for the queue. A failed lpstat prints nothing on
    // standard output and so counts 0.
    return int(jobs.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

} // namespace testsupport
