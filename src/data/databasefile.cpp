// The life of the database file: creating a database and loading its schema.

#include "data/firebirddatamodule.h"

#include "common/error.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "platform/sql/sqlquery.h"

#include <QFile>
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
