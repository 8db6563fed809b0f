/*
 * Prepares one SQL statement on a SqlConnection and moves values between Qt variants and the
 * engine's message buffers. The constructor prepares the text and reads both message layouts.
 * bind() fills the input buffer in the declared layout, or, when a value does not fit its
 * parameter's type, in a layout built from the values' own types. readRow() decodes the output
 * buffer into m_row. Each run uses the connection's explicit transaction or starts its own,
 * read-only for plain selects, which end() commits or rolls back as the run, the cursor or close()
 * finishes.
 */
#include "platform/sql/statement.h"

#include "platform/sql/databaseerror.h"
#include "platform/sql/fbclient.h"
#include "platform/sql/sqlconnection.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/wiretypes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>

#include <climits>
#include <cmath>
#include <cstring>

namespace sql {

// The first word of a statement, past blanks and comments, in upper case.
namespace {

using Firebird::FbException;

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
constexpr qsizetype kMaxVarying = 32765;
constexpr unsigned kSegment = 32767;

const QDate& baseDate()
{
    // Day zero of the engine's date count: DATE values and the date half of TIMESTAMP are days
    // from it.
    static const QDate date(1858, 11, 17);
    return date;
}

QString refused()
{
    return QStringLiteral("The database refused the statement.");
}

unsigned bytesPerChar(unsigned charset)
{
    // The most bytes one character can take in the charset, which the engine reserves per CHAR
    // position; any other charset counts one byte each.
    switch (charset) {
    case kCharsetUtf8:
        return 4;
    case kCharsetFss:
        return 3;
    default:
        return 1;
    }
}

// The first `count` characters of a CHAR value: the engine pads it to its width in bytes.
QString fixedChars(const char* data, unsigned length, unsigned charset, bool trim)
{
    // Example: a UTF8 CHAR(5) holding "abc" arrives as 20 bytes, "abc" and 17 spaces; count is 20
    // / 4 = 5, so the text is cut to "abc  " and trimming leaves "abc". A surrogate pair counts as
    // one character.
    QString text = QString::fromUtf8(data, qsizetype(length));
    const unsigned count = length / bytesPerChar(charset);
    qsizetype units = 0;
    for (unsigned seen = 0; units < text.size() && seen < count; ++seen) {
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    text.truncate(units);
    if (trim) {
        while (!text.isEmpty() && text.back() == QLatin1Char(' ')) {
            text.chop(1);
        }
    }
    return text;
}

// A null text, byte array, date or time counts as no value, as it always did for the callers.
bool isNullValue(const QVariant& v)
{
    // A variant holding a null QString is not null to the variant's own isNull(), so the held
    // value is checked too; an empty but non-null text "" is a value, not NULL.
    if (v.isNull()) {
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    default:
        return false;
    }
}

// A plain SELECT without WITH LOCK reads only (the statement type after preparing sets FOR UPDATE
// apart too). Anything else, a selectable EXECUTE BLOCK or a WITH clause included, may write.
bool onlyReads(const QString& text)
{
    if (firstKeyword(text) != QStringLiteral("SELECT")) {
        return false;
    }
    // WITH LOCK writes a new version of every row it reads. Seen anywhere, even in a literal, it
    // only costs the statement a transaction that could write.
    static const QRegularExpression withLock(QStringLiteral("\\bwith\\s+lock\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return !withLock.match(text).hasMatch();
}

bool isTextType(unsigned type)
{
    return type == SQL_VARYING || type == SQL_TEXT;
}

} // namespace

// The read-only choice comes from the text before preparing, because the transaction to prepare in
// is started from it.
Statement::Statement(SqlConnection& connection, const QString& text) : Statement(connection, text, onlyReads(text)) {}

Statement::Statement(SqlConnection& connection, const QString& text, bool readsOnly)
    : m_connection(connection), m_client(connection.client()), m_status(std::make_unique<fbclient::Status>(m_client)),
      m_text(text)
{
    // attachment() may attach again. The statement is put on the connection's list before anything
    // can fail, and both failure paths below take it off again.
    m_attachment = m_connection.attachment();
    m_connection.enlist(this);
    m_readsOnly = readsOnly;
    fbclient::Status& status = *m_status;
    try {
        begin();
        const QByteArray utf8 = text.toUtf8();
        // Prepared inside the transaction begin() chose, with the connection's SQL dialect.
        m_statement = m_attachment->prepare(&status, m_transaction, unsigned(utf8.size()), utf8.constData(),
                                          m_connection.dialect(), Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_hasCursor = (m_statement->getFlags(&status) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        if (m_readsOnly && m_statement->getType(&status) == isc_info_sql_stmt_select_for_upd) {
            // SELECT ... FOR UPDATE: its cursor may be updated, so it runs in a transaction that may write.
            m_readsOnly = false;
            // An own read-only transaction is committed and replaced by a read-write one; an
            // explicit transaction is kept as it is.
            if (m_ownTransaction) {
                end(true);
                begin();
            }
        }
        m_inDeclared = m_statement->getInputMetadata(&status);
        for (unsigned i = 0, n = m_inDeclared->getCount(&status); i < n; ++i) {
            // The & ~1u drops the low bit the engine sets on the types of nullable fields, so
            // types compare by kind. The offsets say where each value and its null indicator sit
            // in m_declaredBuffer.
            m_declared.push_back({{m_inDeclared->getType(&status, i) & ~1u, m_inDeclared->getLength(&status, i),
                                   m_inDeclared->getCharSet(&status, i), m_inDeclared->getScale(&status, i),
                                   m_inDeclared->getSubType(&status, i)},
                                  m_inDeclared->getOffset(&status, i),
                                  m_inDeclared->getNullOffset(&status, i)});
        }
        m_declaredBuffer.assign(m_inDeclared->getMessageLength(&status), 0);
        // Values go in the declared layout until bind() finds one that does not fit.
        m_sendMeta = m_inDeclared;
        m_sendBuffer = &m_declaredBuffer;
        m_outMeta = m_statement->getOutputMetadata(&status);
        const unsigned count = m_outMeta->getCount(&status);
        m_outBuffer.assign(m_outMeta->getMessageLength(&status), 0);
        for (unsigned i = 0; i < count; ++i) {
            Column col{m_outMeta->getType(&status, i) & ~1u,  m_outMeta->getLength(&status, i),
                       m_outMeta->getOffset(&status, i),     m_outMeta->getNullOffset(&status, i),
                       m_outMeta->getCharSet(&status, i),    m_outMeta->getScale(&status, i),
                       m_outMeta->getSubType(&status, i)};
            const bool nullable = m_outMeta->isNullable(&status, i);
            // The field carries the alias, not the column name, and the relation as its table;
            // precision holds the count of decimal places, 2 for NUMERIC(9,2).
            QSqlField field(QString::fromUtf8(m_outMeta->getAlias(&status, i)).simplified(),
                            QMetaType(metaTypeOf(col.type, col.scale)),
                            QString::fromUtf8(m_outMeta->getRelation(&status, i)));
            field.setLength(int(col.length));
            field.setPrecision(qAbs(col.scale));
            field.setRequiredStatus(nullable ? QSqlField::Optional : QSqlField::Required);
            // The nullable bit dropped above is put back here for readers of sqlType().
            field.setSqlType(int(col.type | (nullable ? 1u : 0u)));
            m_record.append(field);
            m_columns.push_back(col);
        }
        // One variant per column, overwritten by each readRow().
        m_row.resize(m_columns.size());
    } catch (const FbException& e) {
        // No destructor runs for an object whose constructor fails: let go of everything here.
        end(false);
        invalidate();
        m_connection.delist(this);
        // fail() throws, so the rollback, freeing and delisting must come before it.
        m_connection.fail(e, refused());
    } catch (...) {
        end(false);
        invalidate();
        m_connection.delist(this);
        throw;
    }
}

Statement::~Statement()
{
    // After orphan() the destructor neither frees again nor delists.
    if (!m_orphaned) {
        invalidate();
        m_connection.delist(this);
    }
}

void Statement::orphan()
{
    invalidate();
    m_orphaned = true;
}

void Statement::invalidate()
{
    // A second call does nothing.
    if (!m_valid) {
        return;
    }
    // Closing first ends the cursor and commits the own transaction before the statement handle is
    // freed.
    close();
    m_valid = false;
    fbclient::Status& status = *m_status;
    fbclient::finish(m_statement, [&](Firebird::IStatement* s) { s->free(&status); });
    for (Firebird::IMessageMetadata** meta : {&m_inDeclared, &m_inMeta, &m_outMeta}) {
        if (*meta) {
            (*meta)->release();
            *meta = nullptr;
        }
    }
}

void Statement::begin()
{
    // An explicit transaction always wins, and end() never touches it: ending it is left to the
    // connection.
    if (Firebird::ITransaction* explicitOne = m_connection.transaction()) {
        m_transaction = explicitOne;
        return;
    }
    // An own transaction still open, such as the one the constructor prepared in, is reused until
    // end() finishes it.
    if (!m_ownTransaction) {
        m_ownTransaction = m_connection.startOwnTransaction(m_readsOnly ? SqlConnection::Access::ReadOnly
                                                                        : SqlConnection::Access::ReadWrite);
    }
    m_transaction = m_ownTransaction;
}

void Statement::end(bool commit)
{
    m_transaction = nullptr;
    // With no own transaction there is nothing to commit or roll back.
    if (!m_ownTransaction) {
        return;
    }
    fbclient::Status& status = *m_status;
    if (!commit) {
        fbclient::finish(m_ownTransaction, [&](Firebird::ITransaction* t) { t->rollback(&status); });
        return;
    }
    // A failed commit is rolled back before fail() throws, so no own transaction is left open.
    try {
        m_ownTransaction->commit(&status);
        m_ownTransaction = nullptr;
    } catch (const FbException& e) {
        fbclient::finish(m_ownTransaction, [&](Firebird::ITransaction* t) { t->rollback(&status); });
        m_connection.fail(e, refused());
    }
}

namespace {

bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& v)
{
    return isIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

} // namespace

// Whether a value travels in its parameter's own type without a conversion that could change it;
// the others go in a type of their own and the engine converts them (or refuses them).
bool Statement::fitsDeclared(const Input& d, const QVariant& v, QByteArray* bytes)
{
    // A NULL needs only its null indicator, so it fits any parameter, and an untyped SQL_NULL
    // parameter takes any value.
    if (isNullValue(v) || d.type == SQL_NULL) {
        return true;
    }
    switch (d.type) {
    // Any value fits a blob: a byte array goes as it is, anything else as UTF-8 text, and write()
    // stores it in segments.
    case SQL_BLOB:
        *bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        return true;
    case SQL_VARYING:
    case SQL_TEXT:
        if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray) {
            return false;
        }
        *bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        // The declared length is in bytes: a UTF8 VARCHAR(10) has room for 40, so "abc" fits and a
        // 41-byte text goes in a type of its own.
        return bytes->size() <= qsizetype(d.length);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // Only unscaled integer parameters take integers as they are; a scaled NUMERIC gets the
        // value as BIGINT and the engine converts it.
        if (d.scale != 0 || !isIntegral(v)) {
            return false;
        }
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        const qlonglong limit = d.type == SQL_SHORT ? 32767LL : d.type == SQL_LONG ? 2147483647LL : LLONG_MAX;
        // Example: 40000 for a SMALLINT is past 32767, so it goes as BIGINT and the engine checks
        // the range.
        return ok && n <= limit && n >= -limit - 1;
    }
    case SQL_DOUBLE:
    case SQL_FLOAT:
        // Any number, integers included, fits a floating parameter.
        return isNumber(v);
    case SQL_TIMESTAMP:
        return v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid();
    case SQL_TYPE_DATE:
        return v.typeId() == QMetaType::QDate && v.toDate().isValid();
    case SQL_TYPE_TIME:
        return v.typeId() == QMetaType::QTime && v.toTime().isValid();
    case SQL_BOOLEAN:
        return v.typeId() == QMetaType::Bool;
    default:
        return false;
    }
}

// The type a value that does not fit its parameter's own type is sent as.
Statement::Input Statement::ownInput(const Input& d, const QVariant& given, QByteArray* bytes)
{
    QVariant value = given;
    // Texts given for dates and times are read as Qt reads them, not as the engine would.
    if (value.typeId() == QMetaType::QString) {
        // An ISO date text for a DATE parameter becomes a QDate and goes as DATE; a text Qt cannot
        // read falls through and goes as text.
        if (d.type == SQL_TIMESTAMP && value.toDateTime().isValid()) {
            value = value.toDateTime();
        } else if (d.type == SQL_TYPE_DATE && value.toDate().isValid()) {
            value = value.toDate();
        } else if (d.type == SQL_TYPE_TIME && value.toTime().isValid()) {
            value = value.toTime();
        }
    }
    if (value.typeId() == QMetaType::Bool) {
        // A bool goes as BOOLEAN only to a BOOLEAN parameter; to any other it goes as BIGINT 1 or
        // 0.
        return d.type == SQL_BOOLEAN ? Input{SQL_BOOLEAN, 1, 0, 0, 0} : Input{SQL_INT64, 8, 0, 0, 0};
    }
    if (isIntegral(value)) {
        return {SQL_INT64, 8, 0, 0, 0};
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return {SQL_DOUBLE, 8, 0, 0, 0};
    case QMetaType::QDateTime:
        return {SQL_TIMESTAMP, 8, 0, 0, 0};
    case QMetaType::QDate:
        return {SQL_TYPE_DATE, 4, 0, 0, 0};
    case QMetaType::QTime:
        return {SQL_TYPE_TIME, 4, 0, 0, 0};
    default:
        break;
    }
    // Whatever is left goes as VARCHAR: a byte array in the OCTETS charset, anything else as UTF-8
    // text.
    const bool binary = value.typeId() == QMetaType::QByteArray;
    *bytes = binary ? value.toByteArray() : value.toString().toUtf8();
    if (bytes->size() > kMaxVarying) {
        throw DatabaseError(refused(),
                            QStringLiteral("A value of %1 bytes is longer than a text parameter takes.").arg(bytes->size()));
    }
    // Rounded up, so that rows of one shape share one message layout.
    qsizetype room = std::max<qsizetype>(bytes->size(), isTextType(d.type) ? qsizetype(d.length) : 0);
    // Example: a 100-byte text for a 20-byte VARCHAR parameter gives max(100, 20) = 100, rounded
    // to 128. An empty text for an integer parameter gives 0, and the floor of 1 keeps the length
    // above zero.
    room = std::min<qsizetype>(kMaxVarying, (room + 63) / 64 * 64);
    return {SQL_VARYING, unsigned(std::max<qsizetype>(room, 1)), binary ? kCharsetOctets : kCharsetUtf8, 0, 0};
}

void Statement::bind(const QVariantList& values)
{
    fbclient::Status& status = *m_status;
    const size_t count = m_declared.size();
    // Checked before any buffer is touched, so a wrong count leaves the last layout as it was.
    if (size_t(values.size()) != count) {
        throw DatabaseError(refused(), QStringLiteral("The statement takes %1 values, %2 were given.")
                                           .arg(count)
                                           .arg(values.size()));
    }
    std::vector<QByteArray> bytes(count);
    bool allFit = true;
    // This pass stops at the first value that does not fit. The pass below then decides for each
    // value and fills bytes for all.
    for (size_t i = 0; i < count && allFit; ++i) {
        allFit = fitsDeclared(m_declared[i].input, values[qsizetype(i)], &bytes[i]);
    }
    const std::vector<Slot>* layout = &m_declared;
    if (allFit) {
        m_sendMeta = m_inDeclared;
        m_sendBuffer = &m_declaredBuffer;
    } else {
        std::vector<unsigned> shape;
        shape.reserve(count * 5);
        std::vector<Input> inputs(count);
        for (size_t i = 0; i < count; ++i) {
            const Input& d = m_declared[i].input;
            const QVariant& v = values[qsizetype(i)];
            inputs[i] = fitsDeclared(d, v, &bytes[i]) ? d : ownInput(d, v, &bytes[i]);
            shape.insert(shape.end(), {inputs[i].type, inputs[i].length, inputs[i].charset, unsigned(inputs[i].scale),
                                       unsigned(inputs[i].subType)});
        }
        // The metadata is rebuilt only when a type, length, charset, scale or subtype changed
        // since the last build. Repeated runs with like values reuse m_inMeta, m_own and
        // m_inBuffer.
        if (!m_inMeta || shape != m_inShape) {
            if (m_inMeta) {
                m_inMeta->release();
                m_inMeta = nullptr;
            }
            Firebird::IMetadataBuilder* builder = m_inDeclared->getBuilder(&status);
            try {
                for (unsigned i = 0; i < count; ++i) {
                    // Every built field is marked nullable so that its null indicator is read.
                    builder->setType(&status, i, inputs[i].type | 1u);
                    builder->setSubType(&status, i, inputs[i].subType);
                    builder->setLength(&status, i, inputs[i].length);
                    builder->setCharSet(&status, i, inputs[i].charset);
                    builder->setScale(&status, i, inputs[i].scale);
                }
                m_inMeta = builder->getMetadata(&status);
                // The builder is released on both paths; the metadata it made stays in m_inMeta
                // until the shape changes or invalidate() runs.
                builder->release();
            } catch (...) {
                builder->release();
                throw;
            }
            m_inShape = shape;
            m_own.clear();
            for (unsigned i = 0; i < count; ++i) {
                m_own.push_back({inputs[i], m_inMeta->getOffset(&status, i), m_inMeta->getNullOffset(&status, i)});
            }
            m_inBuffer.assign(m_inMeta->getMessageLength(&status), 0);
        }
        m_sendMeta = m_inMeta;
        m_sendBuffer = &m_inBuffer;
        layout = &m_own;
    }
    unsigned char* buffer = m_sendBuffer->data();
    for (size_t i = 0; i < count; ++i) {
        const Slot& slot = (*layout)[i];
        const QVariant& v = values[qsizetype(i)];
        // An indicator of -1 marks NULL; the data slot is then left as it was.
        const bool none = isNullValue(v);
        *reinterpret_cast<short*>(buffer + slot.nullOffset) = none ? -1 : 0;
        if (!none && slot.input.type != SQL_NULL) {
            write(buffer + slot.offset, slot.input, v, bytes[i]);
        }
    }
}

void Statement::write(unsigned char* data, const Input& in, const QVariant& v, const QByteArray& bytes)
{
    fbclient::Status& status = *m_status;
    switch (in.type) {
    case SQL_BLOB: {
        ISC_QUAD id;
        // The blob is created in the run's transaction, and only its id goes in the message.
        Firebird::IBlob* blob = m_attachment->createBlob(&status, m_transaction, &id, 0, nullptr);
        try {
            // Example: 70000 bytes go as segments of 32767, 32767 and 4466.
            for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
                const unsigned n = unsigned(std::min<qsizetype>(kSegment, bytes.size() - at));
                blob->putSegment(&status, n, bytes.constData() + at);
            }
            blob->close(&status);
        } catch (...) {
            // On failure the blob is cancelled rather than closed.
            fbclient::finish(blob, [&](Firebird::IBlob* x) { x->cancel(&status); });
            throw;
        }
        std::memcpy(data, &id, sizeof id);
        break;
    }
    case SQL_BOOLEAN:
        *data = v.toBool() ? 1 : 0;
        break;
    case SQL_SHORT: {
        // Only values checked against the SMALLINT range reach here, since ownInput() never picks
        // SQL_SHORT.
        const auto n = qint16(v.toInt());
        std::memcpy(data, &n, sizeof n);
        break;
    }
    case SQL_LONG: {
        const qint32 n = v.toInt();
        std::memcpy(data, &n, sizeof n);
        break;
    }
    case SQL_INT64: {
        const qint64 n = v.toLongLong();
        std::memcpy(data, &n, sizeof n);
        break;
    }
    case SQL_FLOAT: {
        const auto f = float(v.toDouble());
        std::memcpy(data, &f, sizeof f);
        break;
    }
    case SQL_DOUBLE: {
        const double d = v.toDouble();
        std::memcpy(data, &d, sizeof d);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP ts;
        // Time counts tenths of a millisecond: 13:30:00.250 is 48600250 ms, stored as 486002500.
        ts.timestamp_date = ISC_DATE(baseDate().daysTo(dt.date()));
        ts.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
        std::memcpy(data, &ts, sizeof ts);
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE d = ISC_DATE(baseDate().daysTo(v.toDate()));
        std::memcpy(data, &d, sizeof d);
        break;
    }
    case SQL_TYPE_TIME: {
        const ISC_TIME t = ISC_TIME(v.toTime().msecsSinceStartOfDay()) * 10;
        std::memcpy(data, &t, sizeof t);
        break;
    }
    case SQL_VARYING: {
        // The two-byte length prefix is enough, because ownInput() caps text at kMaxVarying and a
        // fitting value is within its declared length.
        const auto n = static_cast<unsigned short>(bytes.size());
        std::memcpy(data, &n, sizeof n);
        std::memcpy(data + sizeof n, bytes.constData(), n);
        break;
    }
    case SQL_TEXT:
        // A CHAR travels padded to its width.
        std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        // fitsDeclared() checked that the bytes fit the width, and ownInput() never picks
        // SQL_TEXT, so the padding count is never negative.
        std::memset(data + bytes.size(), ' ', in.length - unsigned(bytes.size()));
        break;
    default:
        break;
    }
}

qint64 Statement::execute(const QVariantList& values, bool countRows)
{
    // A statement with a cursor runs through open() and close(), so its rows are not read and no
    // count is given.
    if (m_hasCursor) {
        open(values);
        close();
        return -1;
    }
    if (!m_valid) {
        throw DatabaseError(refused(), QStringLiteral("The connection to the database was attached again."));
    }
    fbclient::Status& status = *m_status;
    try {
        begin();
        bind(values);
        // A statement without a cursor but with output columns gets its single row in the same
        // call, and readRow() decodes it into m_row.
        const bool row = !m_columns.empty();
        m_statement->execute(&status, m_transaction, m_sendMeta, m_sendBuffer->data(), row ? m_outMeta : nullptr,
                             row ? m_outBuffer.data() : nullptr);
        if (row) {
            readRow();
        }
        qint64 affected = -1;
        // A count is taken only for INSERT, UPDATE and DELETE by the prepared type, and only when
        // countRows asks.
        const unsigned type = m_statement->getType(&status);
        if (countRows && (type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update ||
                          type == isc_info_sql_stmt_delete)) {
            affected = qint64(m_statement->getAffectedRecords(&status));
        }
        // On success an own transaction is committed here, so each execute() ends its own.
        end(true);
        return affected;
    } catch (const FbException& e) {
        end(false);
        m_connection.fail(e, refused());
    } catch (...) {
        end(false);
        throw;
    }
}

void Statement::open(const QVariantList& values)
{
    // Closing first commits what an earlier cursor held and drops a row still pending.
    close();
    if (!m_valid) {
        throw DatabaseError(refused(), QStringLiteral("The connection to the database was attached again."));
    }
    if (!m_hasCursor) {
        execute(values);
        // execute() has already read the single row; the first fetch() returns it without asking
        // the engine.
        m_pendingRow = !m_columns.empty();
        return;
    }
    fbclient::Status& status = *m_status;
    try {
        begin();
        bind(values);
        // The own transaction stays open while the cursor does; fetch() at the end of the rows, or
        // close(), ends it.
        m_cursor = m_statement->openCursor(&status, m_transaction, m_sendMeta, m_sendBuffer->data(), m_outMeta, 0);
    } catch (const FbException& e) {
        end(false);
        m_connection.fail(e, refused());
    } catch (...) {
        end(false);
        throw;
    }
}

bool Statement::fetch()
{
    if (m_pendingRow) {
        m_pendingRow = false;
        return true;
    }
    if (!m_cursor) {
        return false;
    }
    fbclient::Status& status = *m_status;
    try {
        if (m_cursor->fetchNext(&status, m_outBuffer.data()) == Firebird::IStatus::RESULT_OK) {
            readRow();
            return true;
        }
        // At the end of the rows the cursor is closed and the own transaction committed, so a
        // later fetch() finds no cursor and returns false.
        fbclient::finish(m_cursor, [&](Firebird::IResultSet* r) { r->close(&status); });
        end(true);
        return false;
    } catch (const FbException& e) {
        fbclient::finish(m_cursor, [&](Firebird::IResultSet* r) { r->close(&status); });
        end(false);
        m_connection.fail(e, refused());
    }
}

void Statement::close()
{
    m_pendingRow = false;
    if (m_cursor) {
        fbclient::Status& status = *m_status;
        fbclient::finish(m_cursor, [&](Firebird::IResultSet* r) { r->close(&status); });
    }
    try {
        end(true);
    } catch (const DatabaseError&) {
        // Only rows were read: a refused commit of that costs nothing.
    }
}

void Statement::readRow()
{
    const unsigned char* buffer = m_outBuffer.data();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& col = m_columns[i];
        const unsigned type = col.type & ~1u;
        // A non-zero null indicator gives a null variant that still carries the column's type.
        if (*reinterpret_cast<const short*>(buffer + col.nullOffset) != 0) {
            m_row[i] = QVariant(QMetaType(metaTypeOf(type, col.scale)));
            continue;
        }
        const auto* data = reinterpret_cast<const char*>(buffer + col.offset);
        QVariant& out = m_row[i];
        // Example: NUMERIC(9,2) stored as LONG 12345 with scale -2 gives 12345 * 0.01 = 123.45 as
        // a double; scale 0 keeps an integer.
        const double factor = col.scale < 0 ? std::pow(10.0, col.scale) : 1.0;
        switch (type) {
        case SQL_VARYING: {
            unsigned short n = 0;
            std::memcpy(&n, data, sizeof n);
            out = QString::fromUtf8(data + sizeof n, n);
            break;
        }
        case SQL_TEXT:
            // CHAR values arrive padded, and the connection's setting decides whether trailing
            // blanks go.
            out = fixedChars(data, col.length, col.charset, m_connection.trimsFixedChar());
            break;
        case SQL_SHORT: {
            qint16 n;
            std::memcpy(&n, data, sizeof n);
            out = col.scale < 0 ? QVariant(double(n) * factor) : QVariant(int(n));
            break;
        }
        case SQL_LONG: {
            qint32 n;
            std::memcpy(&n, data, sizeof n);
            out = col.scale < 0 ? QVariant(double(n) * factor) : QVariant(int(n));
            break;
        }
        case SQL_INT64: {
            qint64 n;
            std::memcpy(&n, data, sizeof n);
            out = col.scale < 0 ? QVariant(double(n) * factor) : QVariant(qlonglong(n));
            break;
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, data, sizeof f);
            out = double(f);
            break;
        }
        case SQL_DOUBLE: {
            double d;
            std::memcpy(&d, data, sizeof d);
            out = d;
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            // Dividing the tenths of a millisecond by 10 gives milliseconds and drops the rest.
            out = QDateTime(baseDate().addDays(ts.timestamp_date), QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, data, sizeof d);
            out = baseDate().addDays(d);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, data, sizeof t);
            out = QTime::fromMSecsSinceStartOfDay(int(t / 10));
            break;
        }
        case SQL_BOOLEAN:
            out = *data != 0;
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, data, sizeof id);
            fbclient::Status& status = *m_status;
            // The blob is read in the run's transaction, which is still open while rows are being
            // read.
            Firebird::IBlob* blob = m_attachment->openBlob(&status, m_transaction, &id, 0, nullptr);
            QByteArray bytes;
            try {
                char chunk[kSegment];
                for (;;) {
                    unsigned got = 0;
                    const int r = blob->getSegment(&status, sizeof chunk, chunk, &got);
                    // RESULT_SEGMENT means a piece of a longer segment came and more follows; any
                    // other result ends the blob.
                    if (r != Firebird::IStatus::RESULT_OK && r != Firebird::IStatus::RESULT_SEGMENT) {
                        break;
                    }
                    bytes.append(chunk, qsizetype(got));
                }
            } catch (...) {
                // On a thrown error the blob is released without being closed.
                blob->release();
                throw;
            }
            fbclient::finish(blob, [&](Firebird::IBlob* b) { b->close(&status); });
            out = bytes;
            break;
        }
        default:
            // Types not decoded here come back as a null variant.
            out = QVariant();
            break;
        }
    }
}

} // namespace sql
