#pragma once
// A transaction held for the length of a scope: it starts on construction and is rolled back by
// the destructor unless it was committed, so that no path out of a unit of work (a failure, an
// early return) can leave the connection in an open transaction.

namespace sql {

class SqlConnection;

class Transaction {
public:
    enum class Nesting {
        // Starting while the connection has one open is an error of the connection.
        Start,
        // Works inside the caller's transaction when one is open: commit and rollback are then
        // left to whoever started it, so the work stands or falls with the caller's.
        JoinOpen
    };

    explicit Transaction(SqlConnection& connection, Nesting nesting = Nesting::Start);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether this guard started the transaction (false when it joined the caller's).
    bool ownsTransaction() const { return m_owned; }
    // Throws DatabaseError when the database refuses; the transaction is over either way.
    void commit();
    void rollback();

private:
    SqlConnection& m_connection;
    bool m_owned = false;
    bool m_open = false;
};

} // namespace sql
