#pragma once
// What the engine needs of a row source: field names, a cursor and values. The application adapts
// its own datasets to this; the engine never depends on a database layer.

#include <QStringList>
#include <QVariant>

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int recordCount() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The value of a field in the current row; a null QVariant for a null field, and for any field
    // when the cursor is past the last row. Blob fields give a QByteArray.
    virtual QVariant value(const QString& fieldName) const = 0;
};

} // namespace report
