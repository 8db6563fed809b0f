#pragma once
// A connection to a Firebird database configured by named parameters and opened through
// Qt SQL's QIBASE driver (UTF8, SQL dialect 3). A plain path opens the embedded engine;
// "host/port:path" reaches a server.

#include "platform/sql/connectionparams.h"

#include <QSqlDatabase>

#include <functional>

namespace sql {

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
    bool isConnected() const;

    // Datasets attached to the connection register a closer, so that closing everything that
    // uses the connection does not need to know their types.
    using Closer = std::function<void()>;
    int attach(Closer closer);
    void detach(int id);
    void closeAttached();

    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    bool inTransaction() const { return m_inTransaction; }
    void startTransaction();
    void commit();
    void rollback();

private:
    ConnectionParams m_params;
    QString m_name;
    bool m_inTransaction = false;
    int m_nextCloser = 1;
    std::vector<std::pair<int, Closer>> m_closers;
};

} // namespace sql
