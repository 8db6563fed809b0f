// The life of the database file: creating a database and loading its schema.

#include "data/firebirddatamodule.h"

#include "data/modulesupport.h"

#include "common/error.h"
#include "common/folders.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "common/process.h"
#include "platform/sql/sqlquery.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace data {

using common::Button;
using common::MessageKind;

namespace {

// A single quote inside a quoted SQL text is written twice.
QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// The text of a script file; a file that does not open fails with refusal, or with the
// system's reason when refusal is empty.
QString readScript(const QString& path, const QString& refusal = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw common::Error(refusal.isEmpty() ? file.errorString() : refusal);
    }
    return decodeScript(file.readAll());
}

// Runs each statement of a script split at its markers. A blank piece (the line break after the
// last marker) is no statement; running it would fail the whole script.
void runScript(sql::SqlConnection& connection, const QString& script)
{
    for (const QString& piece : splitScript(script)) {
        if (piece.trimmed().isEmpty()) {
            continue;
        }
        runStatement(connection, piece);
    }
}

QString fileNotFound(const QString& path)
{
    return common::message(common::Msg::FileNotFound).arg(path);
}

// A database string that names a file on this machine (a server's "host/port:path" does not).
bool isLocalFile(const QString& database)
{
    return !database.contains(QLatin1Char(':')) || QFileInfo(database).isAbsolute();
}

// The restored copy is made beside the target under a name of its own and only then put in the
// target's place, so an unreadable or foreign backup never costs the database it was meant to replace.
// The copy is removed whenever it does not take the target's place.
class StagedRestore {
public:
    explicit StagedRestore(const QString& target) : m_target(target)
    {
        const QFileInfo info(target);
        m_staging = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".restoring-") +
                    QString::number(QCoreApplication::applicationPid());
        QFile::remove(m_staging);
    }
    ~StagedRestore()
    {
        if (!m_done) {
            QFile::remove(m_staging);
        }
    }
    StagedRestore(const StagedRestore&) = delete;
    StagedRestore& operator=(const StagedRestore&) = delete;

    const QString& stagingFile() const { return m_staging; }

    // Puts the restored copy in the target's place in one step. The embedded engine and the server
    // hold an exclusive lock on an open database file: a target that is in use is refused, not
    // replaced under its users.
    void replaceTarget()
    {
        if (!QFileInfo::exists(m_staging)) {
            throw common::Error(QStringLiteral("the backup tool made no database file"));
        }
        const QByteArray target = QFile::encodeName(m_target);
        const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            const int lockError = errno;
            if (!locked) {
                ::close(fd);
                throw common::Error(lockError == EWOULDBLOCK
                                        ? QStringLiteral("the database %1 is in use by another program").arg(m_target)
                                        : QString::fromLocal8Bit(std::strerror(lockError)));
            }
            QFile::setPermissions(m_staging, QFileInfo(m_target).permissions());
        }
        const bool renamed = std::rename(QFile::encodeName(m_staging).constData(), target.constData()) == 0;
        const int renameError = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!renamed) {
            throw common::Error(QString::fromLocal8Bit(std::strerror(renameError)));
        }
        common::shareWithGroup(m_target);
        m_done = true;
    }

private:
    QString m_target;
    QString m_staging;
    bool m_done = false;
};

// The backup is written beside its destination under a name of its own and takes the
// destination's name only once the backup tool has finished it: a backup that fails half-way
// leaves no partial file, and an earlier backup of the same name stays until a whole one replaces
// it. The staging file is made here, so a folder that cannot take the backup is named at once
// with the system's reason, instead of through the tool's own words.
class StagedBackup {
public:
    explicit StagedBackup(const QString& destination) : m_destination(destination)
    {
        const QFileInfo info(destination);
        const QString folder = info.absolutePath();
        const QFileInfo folderInfo(folder);
        if (!folderInfo.exists()) {
            throw common::Error(QStringLiteral("the folder %1 does not exist").arg(folder));
        }
        if (!folderInfo.isDir()) {
            throw common::Error(QStringLiteral("%1 is not a folder").arg(folder));
        }
        if (info.isDir()) {
            throw common::Error(QStringLiteral("%1 is a folder, not a backup file").arg(destination));
        }
        m_staging = folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".partial-") +
                    QString::number(QCoreApplication::applicationPid());
        QFile::remove(m_staging);
        const int fd = ::open(QFile::encodeName(m_staging).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            throw common::Error(QStringLiteral("the backup cannot be written into the folder %1: %2")
                                    .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        }
        ::close(fd);
        m_created = true;
    }
    ~StagedBackup()
    {
        if (m_created && !m_done) {
            QFile::remove(m_staging);
        }
    }
    StagedBackup(const StagedBackup&) = delete;
    StagedBackup& operator=(const StagedBackup&) = delete;

    const QString& stagingFile() const { return m_staging; }

    // True when the tool left a backup in the staging file and it now has the destination's name.
    void complete()
    {
        if (QFileInfo(m_staging).size() == 0) {
            throw common::Error(QStringLiteral("the backup tool wrote no backup to %1").arg(m_destination));
        }
        if (std::rename(QFile::encodeName(m_staging).constData(), QFile::encodeName(m_destination).constData()) != 0) {
            throw common::Error(QStringLiteral("the backup cannot be written to %1: %2")
                                    .arg(m_destination, QString::fromLocal8Bit(std::strerror(errno))));
        }
        m_done = true;
    }

private:
    QString m_destination;
    QString m_staging;
    bool m_created = false;
    bool m_done = false;
};

} // namespace

QStringList splitScript(const QString& script)
{
    const QString marker = QStringLiteral("#endl");
    QStringList pieces;
    qsizetype from = 0;
    for (qsizetype at = script.indexOf(marker); at >= 0; at = script.indexOf(marker, from)) {
        pieces.append(script.mid(from, at - from));
        from = at + marker.size();
    }
    if (from < script.size()) {
        pieces.append(script.mid(from));
    }
    return pieces;
}

bool TFirebirdDataModule::CreateDatabase()
{
    return CreateDatabaseFile(localDatabaseFile());
}

void TFirebirdDataModule::LoadClientLibrary()
{
    m_client.load();
}

void TFirebirdDataModule::UnloadClientLibrary()
{
    m_client.unload();
}

void TFirebirdDataModule::RaiseClientError(const QString& context, const IscStatus* status)
{
    IscStatus copy[kStatusLength];
    std::copy(status, status + kStatusLength, copy);
    if (!m_client.interpret || !(copy[0] == 1 && copy[1] != 0)) {
        return;
    }
    QString text;
    const IscStatus* cursor = copy;
    char buffer[1024];
    for (;;) {
        const int length = m_client.interpret(buffer, sizeof buffer, &cursor);
        if (length <= 0) {
            break;
        }
        text += QStringLiteral("\r\n -") + QString::fromLocal8Bit(buffer, length);
    }
    throw common::Error(QStringLiteral("%1 : %2 : %3").arg(QString(), context, text));
}

bool TFirebirdDataModule::CreateDatabaseFile(const QString& path)
{
    // Empty when the creation failed and was reported; the client library then stays loaded.
    const std::optional<bool> result = reportFailure(FailureReport::sentence(common::Msg::CreateFailed), [&] {
        try {
            return createAndLoadDatabase(path);
        } catch (const common::Error&) {
            if (DBConnection.isConnected()) {
                DBConnection.close();
            }
            throw;
        }
    }, std::optional<bool>());
    if (!result) {
        return false;
    }
    // In the station's shared folder every user of the station must be able to open the file,
    // whatever mode the engine and the creator's umask gave it.
    common::shareWithGroup(path);
    UnloadClientLibrary();
    return *result;
}

bool TFirebirdDataModule::createAndLoadDatabase(const QString& path)
{
    bool result = false;
    {
        const QString userName = QStringLiteral("Sysdba");
        const QString password = common::installationSettings().installationType != 0
                                     ? common::storedServerPassword()
                                     : common::factoryDefaultPassword();
        LoadClientLibrary();
        if (m_client.executeImmediate) {
            QString statement = QStringLiteral("CREATE DATABASE ") + quoted(path);
            if (!userName.isEmpty()) {
                statement += QStringLiteral(" USER ") + quoted(userName);
            }
            if (!password.isEmpty()) {
                statement += QStringLiteral(" PASSWORD ") + quoted(password);
            }
            statement += QStringLiteral(" DEFAULT CHARACTER SET utf8");
            const QByteArray narrow = statement.toLocal8Bit();

            IscStatus status[kStatusLength] = {};
            IscHandle db = 0;
            IscHandle tr = 0;
            if (m_client.executeImmediate(status, &db, &tr, 0, narrow.constData(), 3, nullptr) != 0) {
                RaiseClientError(QStringLiteral("CreateDB"), status);
            }
            if (m_client.detach && db != 0) {
                if (m_client.detach(status, &db) != 0) {
                    RaiseClientError(QStringLiteral("CreateDB"), status);
                }
            }

            const QString script =
                readScript(m_scriptPath, QStringLiteral("Resource %1 not found").arg(m_scriptPath));
            DBConnection.params().setValue(QStringLiteral("Database"), path);
            DBConnection.params().setValue(QStringLiteral("Password"), password);
            DBConnection.open();
            runScript(DBConnection, script);
            insertDatabaseUniqueSign();
            DBConnection.close();
            result = true;
        }
    }
    return result;
}

bool TFirebirdDataModule::DropDatabase()
{
    return reportFailure(FailureReport::cause(), [&] {
        DBConnection.close();
        const QString path = localDatabaseFile();
        if (!QFileInfo::exists(path)) {
            throw common::Error(common::message(common::Msg::DatabaseMissing));
        }
        QFile file(path);
        if (!file.remove()) {
            throw common::Error(file.errorString());
        }
        return true;
    }, false);
}

void TFirebirdDataModule::RunScriptFile(const QString& filePath, bool silent)
{
    if (!QFileInfo::exists(filePath)) {
        if (!silent) {
            common::AppMessageDlg(fileNotFound(filePath), MessageKind::Error, {Button::OK});
        }
        return;
    }
    const bool ran = reportFailure(silent ? FailureReport::nothing() : FailureReport::cause(), [&] {
        runScript(DBConnection, readScript(filePath));
        return true;
    }, false);
    if (ran && !silent) {
        common::AppMessageDlg(common::message(common::Msg::ScriptDone), MessageKind::Information, {Button::OK});
    }
}

QString TFirebirdDataModule::backupToolPath()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/gbak");
    if (QFileInfo(beside).isExecutable()) {
        return beside;
    }
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

bool TFirebirdDataModule::runBackupTool(const QStringList& arguments)
{
    // The password reaches gbak through its environment, never on its command line where every
    // user of the machine could read it.
    QProcessEnvironment secrets;
    secrets.insert(QStringLiteral("ISC_USER"), QStringLiteral("sysdba"));
    secrets.insert(QStringLiteral("ISC_PASSWORD"), DBConnection.params().value(QStringLiteral("Password")));
    QStringList command = QStringList{backupToolPath()} + arguments;
    if (m_backupVerbose) {
        command.insert(1, QStringLiteral("-v"));
    }
    return common::ExecuteAndWait(command, secrets);
}

void TFirebirdDataModule::DatabaseBackup(const QString& destFileName, bool silent, bool emptyTables)
{
    reportFailure(FailureReport::sentence(common::Msg::BackupFailed), [&] {
        if (backupToolPath().isEmpty()) {
            throw common::Error(fileNotFound(QCoreApplication::applicationDirPath() + QStringLiteral("/gbak")));
        }
        QStringList arguments{QStringLiteral("-b")};
        if (emptyTables) {
            arguments << QStringLiteral("-m");
        }
        const QString database = DBConnection.params().value(QStringLiteral("Database"));
        StagedBackup staged(QFileInfo(destFileName).absoluteFilePath());
        arguments << database << staged.stagingFile();
        // The embedded engine lets one process at a time open a local file: while gbak reads it, this
        // process lets go of it. The in-memory tables keep their rows; the connection is back after.
        const bool release = isLocalFile(database) && DBConnection.isConnected();
        if (release) {
            DBConnection.suspend();
        }
        const bool done = runBackupTool(arguments);
        // A backup the tool finished is kept whatever happens to the connection afterwards.
        std::exception_ptr completing;
        if (done) {
            try {
                staged.complete();
            } catch (...) {
                completing = std::current_exception();
            }
        }
        QString reattachFailure;
        if (release) {
            try {
                DBConnection.resume();
            } catch (const common::Error& e) {
                reattachFailure = e.message();
            }
        }
        if (completing) {
            std::rethrow_exception(completing);
        }
        if (!silent) {
            if (done) {
                common::AppMessageDlg(common::message(common::Msg::BackupDone), MessageKind::Information, {Button::OK});
            } else {
                common::AppMessageDlg(common::message(common::Msg::BackupFailed), MessageKind::Error, {Button::OK});
            }
        }
        // Not the backup's failure: the backup stands, the program has lost its database.
        if (!reattachFailure.isEmpty()) {
            common::AppMessageDlg(common::withCause(common::Msg::ConnectFailed, reattachFailure), MessageKind::Error,
                                  {Button::OK});
        }
    });
}

bool TFirebirdDataModule::DatabaseRestore(const QString& fileName, const QString& destDatabaseFile, bool silent)
{
    return reportFailure(FailureReport::sentence(common::Msg::RestoreFailed), [&] {
        if (backupToolPath().isEmpty()) {
            throw common::Error(fileNotFound(QCoreApplication::applicationDirPath() + QStringLiteral("/gbak")));
        }
        const QString target = destDatabaseFile.isEmpty() ? localDatabaseFile() : destDatabaseFile;
        CloseAllClientDataSets();
        DBConnection.closeAttached();
        DBConnection.close();
        // A database on a server is restored in place: this machine cannot rename files there.
        std::optional<StagedRestore> staged;
        if (isLocalFile(target)) {
            staged.emplace(target);
        }
        if (runBackupTool({QStringLiteral("-r"), QStringLiteral("O"), fileName, staged ? staged->stagingFile() : target})) {
            if (staged) {
                staged->replaceTarget();
            }
            if (!silent) {
                common::AppMessageDlg(common::message(common::Msg::RestoreDone), MessageKind::Information,
                                      {Button::OK});
            }
            return true;
        }
        common::AppMessageDlg(common::message(common::Msg::RestoreFailed), MessageKind::Error, {Button::OK});
        return false;
    }, false);
}

} // namespace data
