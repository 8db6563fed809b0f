#pragma once
// One prepared statement on a connection, with "?" parameters bound by position. Outside an
// explicit transaction of the connection it runs in a transaction of its own: committed after
// a statement without a cursor, and when its cursor closes.

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class IResultSet;
class IStatement;
class ITransaction;
} // namespace Firebird

namespace sql {

class SqlConnection;
namespace fbclient {
struct Client;
class Status;
} // namespace fbclient

class Statement {
public:
    // Prepares text; throws DatabaseError with the database's reason. Without an explicit
    // transaction a statement runs in one of its own: read-only for a plain SELECT, or when the
    // caller says that it changes no table (`readsOnly`; taking generator values is no change).
    Statement(SqlConnection& connection, const QString& text);
    Statement(SqlConnection& connection, const QString& text, bool readsOnly);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs a statement without rows (or with one row, for EXECUTE PROCEDURE and RETURNING);
    // returns the rows it changed.
    // `countRows` false skips asking the server how many rows changed (one exchange less); -1 then.
    qint64 execute(const QVariantList& values, bool countRows = true);
    // Runs the statement and stands before its first row.
    void open(const QVariantList& values);
    // Moves to the next row; false past the last one (the cursor is then closed).
    bool fetch();
    void close();

    bool hasCursor() const { return m_hasCursor; }
    bool isValid() const { return m_valid; }
    const QSqlRecord& record() const { return m_record; }
    int columnCount() const { return int(m_row.size()); }
    const QVariant& value(int column) const { return m_row[size_t(column)]; }

    // Called by the connection when it lets go of the attachment: the statement is of no further use.
    void invalidate();
    // Called by a connection that ends before its statements: they must not reach it any more.
    void orphan();

private:
    struct Input {
        unsigned type;
        unsigned length;
        unsigned charset;
        int scale;
        int subType;
    };
    struct Slot {
        Input input;
        unsigned offset;
        unsigned nullOffset;
    };
    static bool fitsDeclared(const Input& declared, const QVariant& value, QByteArray* bytes);
    static Input ownInput(const Input& declared, const QVariant& value, QByteArray* bytes);
    void write(unsigned char* data, const Input& in, const QVariant& value, const QByteArray& bytes);
    void begin();
    void end(bool commit);
    void bind(const QVariantList& values);
    void readRow();

    SqlConnection& m_connection;
    const fbclient::Client& m_client;
    std::unique_ptr<fbclient::Status> m_status;
    bool m_orphaned = false;
    QString m_text;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_inDeclared = nullptr;
    Firebird::IMessageMetadata* m_inMeta = nullptr;
    Firebird::IMessageMetadata* m_outMeta = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    Firebird::ITransaction* m_ownTransaction = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
    // The statement's own parameter message, and one for values sent in types of their own.
    std::vector<Slot> m_declared;
    std::vector<unsigned char> m_declaredBuffer;
    std::vector<Slot> m_own;
    std::vector<unsigned char> m_inBuffer;
    Firebird::IMessageMetadata* m_sendMeta = nullptr;
    std::vector<unsigned char>* m_sendBuffer = nullptr;
    std::vector<unsigned char> m_outBuffer;
    std::vector<unsigned> m_inShape;
    struct Column {
        unsigned type, length, offset, nullOffset, charset;
        int scale, subType;
    };
    std::vector<Column> m_columns;
    std::vector<QVariant> m_row;
    QSqlRecord m_record;
    bool m_hasCursor = false;
    // Runs in a read-only transaction of its own when no explicit one is open.
    bool m_readsOnly = false;
    bool m_pendingRow = false;
    bool m_valid = true;
};

} // namespace sql
