/*
 * Manages one Firebird attachment and its explicit transaction. open() checks the parameters,
 * builds the read-write and read-only transaction parameter blocks and attaches; attachment()
 * reattaches on demand after a suspend or a lost connection, refusing while a transaction is open.
 * Statements enlist so they can be invalidated or orphaned when the attachment goes, and closers
 * registered with attach() run when the connection closes. Transaction failures pass through
 * fail(), which marks a lost connection and drops the transaction before throwing DatabaseError.
 */
#include "platform/sql/sqlconnection.h"

#include "platform/sql/databaseerror.h"
#include "platform/sql/fbclient.h"
#include "platform/sql/statement.h"

#include <QAtomicInt>
#include <QFile>

namespace sql {

namespace {
// Numbers the connections so each gets a distinct name.
QAtomicInt g_connectionCounter;

QString withoutSecret(QString text, const QString& secret)
{
    if (!secret.isEmpty()) {
        // Masks each occurrence of the password in a text before it goes into a DatabaseError.
        text.replace(secret, QStringLiteral("********"));
    }
    return text;
}

bool isTrue(const QString& text)
{
    // Accepts "true" in any case or "1"; anything else, including an empty text, is false.
    return text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1");
}

const fbclient::Client& clientOf(const ConnectionParams& params)
{
    // An empty VendorLib falls back to the default library name chosen in fbclient::client.
    return fbclient::client(params.value(QStringLiteral("VendorLib")));
}

// The transaction parameters every transaction of the connection starts with; `readOnly` for the
// own transactions of statements that only read.
QByteArray transactionParameters(const fbclient::Client& c, const ConnectionParams& params, bool readOnly)
{
    const QString isolation = params.value(QStringLiteral("IsolationLevel")).toLower();
    const QString wait = params.value(QStringLiteral("WaitOnLocks"));
    fbclient::Status status(c);
    Firebird::IXpbBuilder* tpb = c.util->getXpbBuilder(&status, Firebird::IXpbBuilder::TPB, nullptr, 0);
    try {
        tpb->insertTag(&status, readOnly ? isc_tpb_read : isc_tpb_write);
        if (isolation == QStringLiteral("repeatableread") || isolation == QStringLiteral("snapshot")) {
            tpb->insertTag(&status, isc_tpb_concurrency);
        } else {
            // ReadCommitted, and the dirty read that Firebird does not have, read the latest
            // committed version of a row rather than waiting for its writer to end.
            tpb->insertTag(&status, isc_tpb_read_committed);
            tpb->insertTag(&status, isc_tpb_rec_version);
        }
        // Waiting on locks is the default: only a WaitOnLocks value that is set and not true gives
        // nowait.
        tpb->insertTag(&status, wait.isEmpty() || isTrue(wait) ? isc_tpb_wait : isc_tpb_nowait);
        const QByteArray bytes(reinterpret_cast<const char*>(tpb->getBuffer(&status)),
                               int(tpb->getBufferLength(&status)));
        // The builder is disposed on both paths, after its buffer has been copied into the
        // returned bytes.
        tpb->dispose();
        return bytes;
    } catch (...) {
        tpb->dispose();
        throw;
    }
}
} // namespace

SqlConnection::SqlConnection()
    : m_name(QStringLiteral("morvenda-connection-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{}

SqlConnection::~SqlConnection()
{
    // Closers are dropped without running; statements are orphaned from a copy of the list, so the
    // loop holds even if a call changes m_statements.
    m_closers.clear();
    for (Statement* s : std::vector<Statement*>(m_statements)) {
        s->orphan();
    }
    m_statements.clear();
    // An open transaction is rolled back before the attachment is detached.
    if (m_transaction) {
        fbclient::Status status(*m_client);
        fbclient::finish(m_transaction, [&](Firebird::ITransaction* t) { t->rollback(&status); });
    }
    releaseAttachment(true);
}

void SqlConnection::attachDatabase()
{
    const fbclient::Client& c = *m_client;
    const QString database = m_params.value(QStringLiteral("Database"));
    const QString password = m_params.value(QStringLiteral("Password"));
    fbclient::Status status(c);
    Firebird::IXpbBuilder* dpb = nullptr;
    try {
        dpb = c.util->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, m_params.value(QStringLiteral("User_Name")).toUtf8().constData());
        dpb->insertString(&status, isc_dpb_password, password.toUtf8().constData());
        const QString charset = m_params.value(QStringLiteral("ServerCharSet"));
        dpb->insertString(&status, isc_dpb_lc_ctype,
                          charset.isEmpty() ? "UTF8" : charset.toUpper().toUtf8().constData());
        // RoleName wins over Role; with neither set, no role is sent.
        QString role = m_params.value(QStringLiteral("RoleName"));
        if (role.isEmpty()) {
            role = m_params.value(QStringLiteral("Role"));
        }
        if (!role.isEmpty()) {
            dpb->insertString(&status, isc_dpb_sql_role_name, role.toUtf8().constData());
        }
        dpb->insertInt(&status, isc_dpb_sql_dialect, int(m_dialect));
        m_attachment = c.provider->attachDatabase(&status, QFile::encodeName(database).constData(),
                                                  dpb->getBufferLength(&status), dpb->getBuffer(&status));
        dpb->dispose();
    } catch (const Firebird::FbException& e) {
        if (dpb) {
            dpb->dispose();
        }
        // The database's text becomes the error's detail with the password masked.
        throw DatabaseError(QStringLiteral("Cannot open the database \"%1\".").arg(database),
                            withoutSecret(fbclient::errorText(c, e), password));
    }
    // Only a successful attach clears the lost flag.
    m_lost = false;
}

void SqlConnection::releaseAttachment(bool detach)
{
    if (!m_attachment) {
        return;
    }
    fbclient::Status status(*m_client);
    // Detaching ends the server session; when the connection is lost (suspend passes !m_lost) the
    // object is only released locally.
    if (detach) {
        fbclient::finish(m_attachment, [&](Firebird::IAttachment* a) { a->detach(&status); });
    } else {
        m_attachment->release();
        m_attachment = nullptr;
    }
}

void SqlConnection::open()
{
    if (isConnected()) {
        return;
    }
    const QString dialect = m_params.value(QStringLiteral("SQLDialect"));
    // The dialect defaults to 3 when unset; any value other than 1 or 3, including unparsable text
    // that toUInt turns into 0, is refused.
    m_dialect = dialect.isEmpty() ? 3u : dialect.toUInt();
    if (m_dialect != 1 && m_dialect != 3) {
        throw DatabaseError(QStringLiteral("SQL dialect \"%1\" is not one of 1 and 3.").arg(dialect));
    }
    if (isTrue(m_params.value(QStringLiteral("CommitRetain")))) {
        // A retained commit keeps the transaction, and with it old row versions, alive without end.
        throw DatabaseError(QStringLiteral("CommitRetain=True is not supported: every commit ends its transaction."));
    }
    m_trimChar = isTrue(m_params.value(QStringLiteral("TrimChar")));
    m_client = &clientOf(m_params);
    const fbclient::Client& c = *m_client;
    try {
        // Both parameter blocks are built before attaching, so a failure here leaves the
        // connection closed.
        m_tpb = transactionParameters(c, m_params, false);
        m_readTpb = transactionParameters(c, m_params, true);
    } catch (const Firebird::FbException& e) {
        throw DatabaseError(QStringLiteral("Cannot build the transaction parameters."), fbclient::errorText(c, e));
    }
    attachDatabase();
    m_open = true;
    m_inTransaction = false;
}

void SqlConnection::close()
{
    if (!m_open) {
        return;
    }
    // Closers run while the attachment still exists, then suspend rolls back and lets it go;
    // m_open is cleared last.
    closeAttached(); // what was read over the connection goes with it
    suspend();
    m_open = false;
    m_lost = false;
}

void SqlConnection::suspend()
{
    // Statements are invalidated and the transaction rolled back before the attachment is
    // released; m_open is left as it is, so resume() or the next attachment() attaches again.
    for (Statement* s : std::vector<Statement*>(m_statements)) {
        s->invalidate();
    }
    if (m_transaction) {
        fbclient::Status status(*m_client);
        fbclient::finish(m_transaction, [&](Firebird::ITransaction* t) { t->rollback(&status); });
    }
    m_inTransaction = false;
    releaseAttachment(!m_lost);
}

void SqlConnection::resume()
{
    if (m_open && !m_attachment) {
        attachDatabase();
    }
}

Firebird::IAttachment* SqlConnection::attachment()
{
    if (!m_open) {
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    }
    // A missing or lost attachment is replaced on demand: statements are invalidated, the old
    // object released without detaching, and a new one attached.
    if (!m_attachment || m_lost) {
        if (m_inTransaction) {
            // The work of the transaction went with the attachment; nothing of it may go on in another.
            throw DatabaseError(QStringLiteral("The connection to the database was lost; the transaction was rolled back."));
        }
        for (Statement* s : std::vector<Statement*>(m_statements)) {
            s->invalidate();
        }
        releaseAttachment(false);
        attachDatabase();
    }
    return m_attachment;
}

Firebird::ITransaction* SqlConnection::startOwnTransaction(Access access)
{
    const QByteArray& tpb = access == Access::ReadOnly ? m_readTpb : m_tpb;
    Firebird::IAttachment* a = attachment();
    const fbclient::Client& c = *m_client;
    fbclient::Status status(c);
    // fail() always throws, so the catch path never returns.
    try {
        return a->startTransaction(&status, unsigned(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.constData()));
    } catch (const Firebird::FbException& e) {
        fail(e, QStringLiteral("Cannot start a transaction."));
    }
}

void SqlConnection::fail(const Firebird::FbException& error, const QString& message)
{
    // On a lost connection the transaction is only released, not rolled back, and m_lost makes the
    // next attachment() reattach; the DatabaseError is thrown in every case.
    if (fbclient::isConnectionLost(error)) {
        m_lost = true;
        if (m_transaction) {
            m_transaction->release();
            m_transaction = nullptr;
        }
    }
    throw DatabaseError(message, fbclient::errorText(*m_client, error));
}

void SqlConnection::enlist(Statement* statement)
{
    m_statements.push_back(statement);
}

void SqlConnection::delist(Statement* statement)
{
    std::erase(m_statements, statement);
}

int SqlConnection::attach(Closer closer)
{
    // Ids only grow, so a detached id is never handed out again by this connection.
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
    if (m_inTransaction) {
        throw DatabaseError(QStringLiteral("Cannot start a transaction."),
                            QStringLiteral("A transaction of this connection is already open."));
    }
    // m_inTransaction is set only after the start succeeds, so a failed start leaves the
    // connection free for another try.
    m_transaction = startOwnTransaction();
    m_inTransaction = true;
}

void SqlConnection::commit()
{
    // Cleared first, so the connection is out of its transaction whatever follows; a null
    // m_transaction means fail() dropped it after a lost connection.
    m_inTransaction = false;
    if (!m_transaction) {
        throw DatabaseError(QStringLiteral("Cannot commit the transaction."),
                            QStringLiteral("The connection to the database was lost; the transaction was rolled back."));
    }
    fbclient::Status status(*m_client);
    try {
        m_transaction->commit(&status);
        m_transaction = nullptr;
    } catch (const Firebird::FbException& e) {
        // A refused commit leaves the transaction open: end it, so that no work of it lingers.
        Firebird::ITransaction* t = m_transaction;
        m_transaction = nullptr;
        fbclient::finish(t, [&](Firebird::ITransaction* x) { x->rollback(&status); });
        // A failure of that rollback is swallowed by finish, which releases the object; the
        // commit's own error is the one reported.
        fail(e, QStringLiteral("Cannot commit the transaction."));
    }
}

void SqlConnection::rollback()
{
    m_inTransaction = false;
    if (!m_transaction) {
        return; // lost with its attachment: the server rolls it back
    }
    fbclient::Status status(*m_client);
    try {
        m_transaction->rollback(&status);
        m_transaction = nullptr;
    } catch (const Firebird::FbException& e) {
        Firebird::ITransaction* t = m_transaction;
        m_transaction = nullptr;
        // A failed rollback releases the object and still reports the failure through fail().
        t->release();
        fail(e, QStringLiteral("Cannot roll back the transaction."));
    }
}

} // namespace sql
