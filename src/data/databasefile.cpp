// The life of the database file: creating a database and loading its schema.

#include "data/firebirddatamodule.h"

#include "common/error.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "common/process.h"
#include "common/textutil.h"
#include "platform/sql/sqlquery.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QStringConverter>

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

QString readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw common::Error(QStringLiteral("Resource %1 not found").arg(path));
    }
    const QByteArray bytes = file.readAll();
    // A byte-order mark decides the encoding; without one the text is the system's 8-bit text (UTF-8 here).
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder(bytes);
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        return text;
    }
    return QString::fromLocal8Bit(bytes);
}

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
    bool result = false;
    try {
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

            const QStringList pieces = splitScript(readScript(m_scriptPath));
            DBConnection.params().setValue(QStringLiteral("Database"), path);
            DBConnection.params().setValue(QStringLiteral("Password"), password);
            DBConnection.open();
            for (const QString& piece : pieces) {
                // A blank piece (the line break after the last marker) is no statement; running it
                // would fail the whole creation.
                if (piece.trimmed().isEmpty()) {
                    continue;
                }
                sql::SqlQuery query(DBConnection);
                query.setSql(piece);
                query.execSql();
            }
            insertDatabaseUniqueSign();
            DBConnection.close();
            result = true;
        }
    } catch (const common::Error& e) {
        if (DBConnection.isConnected()) {
            DBConnection.close();
        }
        common::AppMessageDlg(common::withCause(common::Msg::CreateFailed, e.message()), MessageKind::Error,
                              {Button::OK});
        return false;
    }
    UnloadClientLibrary();
    return result;
}

} // namespace data

namespace data {

namespace {

// The text of a script file: a byte-order mark decides the encoding, else the system's 8-bit text.
QString readTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw common::Error(file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder(bytes);
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        return text;
    }
    return QString::fromLocal8Bit(bytes);
}

QString fileNotFound(const QString& path)
{
    return common::message(common::Msg::FileNotFound).arg(path);
}

} // namespace

bool TFirebirdDataModule::DropDatabase()
{
    try {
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
    } catch (const common::Error& e) {
        common::ShowErrorMessage(e);
        return false;
    }
}

void TFirebirdDataModule::RunScriptFile(const QString& filePath, bool silent)
{
    if (!QFileInfo::exists(filePath)) {
        if (!silent) {
            common::AppMessageDlg(fileNotFound(filePath), MessageKind::Error, {Button::OK});
        }
        return;
    }
    try {
        for (const QString& piece : splitScript(readTextFile(filePath))) {
            if (piece.isEmpty() || common::IsAllSpaces(piece) || piece.trimmed().isEmpty()) {
                continue;
            }
            sql::SqlQuery query(DBConnection);
            query.setSql(piece);
            query.execSql();
        }
    } catch (const common::Error& e) {
        if (!silent) {
            common::ShowErrorMessage(e);
        }
        return;
    }
    if (!silent) {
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
    try {
        if (backupToolPath().isEmpty()) {
            throw common::Error(fileNotFound(QCoreApplication::applicationDirPath() + QStringLiteral("/gbak")));
        }
        QStringList arguments{QStringLiteral("-b")};
        if (emptyTables) {
            arguments << QStringLiteral("-m");
        }
        const QString database = DBConnection.params().value(QStringLiteral("Database"));
        arguments << database << destFileName;
        // The embedded engine lets one process at a time open a local file: while gbak reads it, this
        // process lets go of it. The in-memory tables keep their rows; the connection is back after.
        const bool localFile = !database.contains(QLatin1Char(':')) || QFileInfo(database).isAbsolute();
        const bool release = localFile && DBConnection.isConnected();
        QSqlDatabase db = DBConnection.database();
        if (release) {
            db.close();
        }
        const bool done = runBackupTool(arguments);
        if (release && !db.open()) {
            throw common::Error(db.lastError().text());
        }
        if (!silent) {
            if (done) {
                common::AppMessageDlg(common::message(common::Msg::BackupDone), MessageKind::Information, {Button::OK});
            } else {
                common::AppMessageDlg(common::message(common::Msg::BackupFailed), MessageKind::Error, {Button::OK});
            }
        }
    } catch (const common::Error& e) {
        common::AppMessageDlg(common::withCause(common::Msg::BackupFailed, e.message()), MessageKind::Error,
                              {Button::OK});
    }
}

bool TFirebirdDataModule::DatabaseRestore(const QString& fileName, const QString& destDatabaseFile, bool silent)
{
    try {
        if (backupToolPath().isEmpty()) {
            throw common::Error(fileNotFound(QCoreApplication::applicationDirPath() + QStringLiteral("/gbak")));
        }
        const QString target = destDatabaseFile.isEmpty() ? localDatabaseFile() : destDatabaseFile;
        CloseAllClientDataSets();
        DBConnection.closeAttached();
        DBConnection.close();
        if (runBackupTool({QStringLiteral("-r"), QStringLiteral("O"), fileName, target})) {
            if (!silent) {
                common::AppMessageDlg(common::message(common::Msg::RestoreDone), MessageKind::Information,
                                      {Button::OK});
            }
            return true;
        }
        common::AppMessageDlg(common::message(common::Msg::RestoreFailed), MessageKind::Error, {Button::OK});
        return false;
    } catch (const common::Error& e) {
        common::AppMessageDlg(common::withCause(common::Msg::RestoreFailed, e.message()), MessageKind::Error,
                              {Button::OK});
        return false;
    }
}

} // namespace data
