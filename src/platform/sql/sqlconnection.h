#pragma once
// A connection to a Firebird database configured by named parameters and opened through
// Firebird's own object interface. A plain path opens the embedded engine; "host/port:path"
// reaches a server. Every transaction, explicit or one statement's own, is started with the
// parameters: IsolationLevel (ReadCommitted: read committed with record versions), WaitOnLocks,
// CommitRetain; the attachment carries User_Name, Password, RoleName, SQLDialect, ServerCharSet.
// When the server goes away, the operation that finds out fails with the database's reason and
// the next operation attaches again (once; a failure to attach is its failure).

#include "platform/sql/connectionparams.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class FbException;
} // namespace Firebird

namespace sql {

class Statement;
namespace fbclient {
struct Client;
}

class SqlConnection {
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    ConnectionParams& params() { return m_params; }
    const ConnectionParams& params() const { return m_params; }

    // Opens with the current parameters; throws DatabaseError with the database's reason.
    // The reason never contains the password.
    void open();
    // Closes the attached datasets first, then the connection.
    void close();
    bool isConnected() const { return m_open; }

    // Lets go of the database while the connection stays open for its users (the in-memory tables
    // keep their rows), so that another program can have the file; resume() attaches again.
    void suspend();
    void resume();

    // Datasets attached to the connection register a closer, so that closing everything that
    // uses the connection does not need to know their types.
    using Closer = std::function<void()>;
    int attach(Closer closer);
    void detach(int id);
    void closeAttached();

    QString connectionName() const { return m_name; }

    bool inTransaction() const { return m_inTransaction; }
    void startTransaction();
    void commit();
    void rollback();

private:
    friend class Statement;

    // The attachment, attached again first when the last one was lost outside a transaction.
    Firebird::IAttachment* attachment();
    // The explicit transaction, or null.
    Firebird::ITransaction* transaction() const { return m_transaction; }
    // A read-only read-committed transaction is started by the server as already committed: it
    // costs the server no transaction state to keep or write, which matters when several stations
    // read and write at once. Statements that only read take one for their own transaction.
    enum class Access { ReadWrite, ReadOnly };
    Firebird::ITransaction* startOwnTransaction(Access access = Access::ReadWrite);
    // Throws DatabaseError(message, the database's reason), and notes a lost attachment.
    [[noreturn]] void fail(const Firebird::FbException& error, const QString& message);
    const fbclient::Client& client() const { return *m_client; }
    unsigned dialect() const { return m_dialect; }
    bool trimsFixedChar() const { return m_trimChar; }
    void enlist(Statement* statement);
    void delist(Statement* statement);

    void attachDatabase();
    void releaseAttachment(bool detach);

    ConnectionParams m_params;
    const fbclient::Client* m_client = nullptr;
    QString m_name;
    bool m_open = false;
    bool m_lost = false;
    bool m_inTransaction = false;
    bool m_trimChar = false;
    unsigned m_dialect = 3;
    QByteArray m_tpb;
    QByteArray m_readTpb;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
    std::vector<Statement*> m_statements;
    int m_nextCloser = 1;
    std::vector<std::pair<int, Closer>> m_closers;
};

} // namespace sql
