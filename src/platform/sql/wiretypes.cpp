/*
 * Maps the database's SQL_* wire codes to Qt value types and to dataset field types. metaTypeOf
 * gives the type a column reads into, and fieldTypeOf turns that type, together with the wire
 * code, into the field type.
 */
#include "platform/sql/wiretypes.h"

#include "platform/sql/fbclient.h"

namespace sql {

QMetaType::Type metaTypeOf(unsigned type, int scale)
{
    switch (type) {
    case SQL_VARYING:
    case SQL_TEXT:
        return QMetaType::QString;
    case SQL_SHORT:
    case SQL_LONG:
        // A negative scale marks a fixed-point column, so it reads as a Double: a NUMERIC with
        // scale -2 stores 123.45 as 12345. A scale of zero or more stays an integer.
        return scale < 0 ? QMetaType::Double : QMetaType::Int;
    case SQL_INT64:
        return scale < 0 ? QMetaType::Double : QMetaType::LongLong;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType::Double;
    case SQL_TIMESTAMP:
        return QMetaType::QDateTime;
    case SQL_TYPE_TIME:
        return QMetaType::QTime;
    case SQL_TYPE_DATE:
        return QMetaType::QDate;
    case SQL_BLOB:
        return QMetaType::QByteArray;
    case SQL_BOOLEAN:
        return QMetaType::Bool;
    default:
        return QMetaType::UnknownType;
    }
}

FieldType fieldTypeOf(int metaType, int wireType)
{
    // Drops the nullable bit, so a nullable CHAR column (SQL_TEXT plus one) compares equal to
    // SQL_TEXT below.
    const unsigned sqlType = unsigned(wireType) & ~1u;
    switch (metaType) {
    case QMetaType::Int:
        return FieldType::Integer;
    case QMetaType::Short:
        return FieldType::SmallInt;
    case QMetaType::LongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::Bool:
        return FieldType::Boolean;
    // Text splits by wire type: a text blob becomes Blob, CHAR becomes FixedChar, and VARCHAR or
    // any other code becomes String.
    case QMetaType::QString:
        if (sqlType == SQL_BLOB) {
            return FieldType::Blob;
        }
        return sqlType == SQL_TEXT ? FieldType::FixedChar : FieldType::String;
    default:
        return sqlType == SQL_BLOB ? FieldType::Blob : FieldType::Unknown;
    }
}

} // namespace sql
