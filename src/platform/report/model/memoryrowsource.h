#pragma once
// A row source held in memory: a field list and rows of values by field name. For tests and for
// callers whose rows are already at hand.

#include "platform/report/model/rowsource.h"

#include <QList>
#include <QVariantMap>

namespace report {

class MemoryRowSource : public RowSource {
public:
    MemoryRowSource() = default;
    explicit MemoryRowSource(QStringList fieldNames) : m_fieldNames(std::move(fieldNames)) {}

    void setFieldNames(const QStringList& names) { m_fieldNames = names; }
    // A value whose field is not in the row is null.
    void appendRow(const QVariantMap& row) { m_rows.append(row); }
    void clear()
    {
        m_rows.clear();
        m_index = 0;
    }
    const QList<QVariantMap>& rows() const { return m_rows; }

    QStringList fieldNames() const override { return m_fieldNames; }
    int recordCount() const override { return int(m_rows.size()); }
    void first() override { m_index = 0; }
    void next() override
    {
        if (m_index < m_rows.size()) {
            ++m_index;
        }
    }
    bool eof() const override { return m_index >= m_rows.size(); }
    QVariant value(const QString& fieldName) const override
    {
        return eof() ? QVariant() : m_rows.at(m_index).value(fieldName);
    }

private:
    QStringList m_fieldNames;
    QList<QVariantMap> m_rows;
    qsizetype m_index = 0;
};

} // namespace report
