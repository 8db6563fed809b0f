#include "platform/sql/sqlconnection.h"

#include "platform/sql/databaseerror.h"

#include <QAtomicInt>
#include <QSqlError>

namespace sql {

namespace {
QAtomicInt g_connectionCounter;

QString withoutSecret(QString text, const QString& secret)
{
    if (!secret.isEmpty()) {
        text.replace(secret, QStringLiteral("********"));
    }
    return text;
}
} // namespace

SqlConnection::SqlConnection()
    : m_name(QStringLiteral("morvenda-connection-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{}

SqlConnection::~SqlConnection()
{
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

QSqlDatabase SqlConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void SqlConnection::open()
{
    if (isConnected()) {
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        throw DatabaseError(QStringLiteral("The Firebird driver of Qt SQL (QIBASE) is not installed."));
    }
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    db.setDatabaseName(m_params.value(QStringLiteral("Database")));
    db.setUserName(m_params.value(QStringLiteral("User_Name")));
    db.setPassword(m_params.value(QStringLiteral("Password")));
    QStringList options;
    QString charset = m_params.value(QStringLiteral("ServerCharSet"));
    options
        << QStringLiteral("ISC_DPB_LC_CTYPE=%1").arg(charset.isEmpty() ? QStringLiteral("UTF8") : charset.toUpper());
    const QString role = m_params.value(QStringLiteral("RoleName"));
    if (!role.isEmpty()) {
        options << QStringLiteral("ISC_DPB_SQL_ROLE_NAME=%1").arg(role);
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!db.open()) {
        const QString reason = withoutSecret(db.lastError().text(), m_params.value(QStringLiteral("Password")));
        throw DatabaseError(QStringLiteral("Cannot open the database \"%1\".").arg(db.databaseName()), reason);
    }
    m_inTransaction = false;
}

void SqlConnection::close()
{
    if (!QSqlDatabase::contains(m_name)) {
        return;
    }
    if (isConnected()) {
        closeAttached(); // what was read over the connection goes with it
    }
    QSqlDatabase db = database();
    if (db.isOpen()) {
        if (m_inTransaction) {
            db.rollback();
            m_inTransaction = false;
        }
        db.close();
    }
}

bool SqlConnection::isConnected() const
{
    return QSqlDatabase::contains(m_name) && database().isOpen();
}

int SqlConnection::attach(Closer closer)
{
    const int id = m_nextCloser++;
    m_closers.emplace_back(id, std::move(closer));
    return id;
}

void SqlConnection::detach(int id)
{
    std::erase_if(m_closers, [id](const auto& entry) { return entry.first == id; });
}

void SqlConnection::closeAttached()
{
    const auto closers = m_closers; // a closer may detach itself
    for (const auto& entry : closers) {
        entry.second();
    }
}

void SqlConnection::startTransaction()
{
    if (!isConnected()) {
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    }
    QSqlDatabase db = database();
    if (!db.transaction()) {
        throw DatabaseError(QStringLiteral("Cannot start a transaction."), db.lastError().text());
    }
    m_inTransaction = true;
}

void SqlConnection::commit()
{
    QSqlDatabase db = database();
    m_inTransaction = false;
    if (!db.commit()) {
        throw DatabaseError(QStringLiteral("Cannot commit the transaction."), db.lastError().text());
    }
}

void SqlConnection::rollback()
{
    QSqlDatabase db = database();
    m_inTransaction = false;
    if (!db.rollback()) {
        throw DatabaseError(QStringLiteral("Cannot roll back the transaction."), db.lastError().text());
    }
}

} // namespace sql
