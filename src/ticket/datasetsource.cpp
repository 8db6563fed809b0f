/*
 * Lets callers step through a client dataset with first and next and read fields by name. A
 * dataset that is not active reports zero rows and is always at its end.
 */
#include "ticket/datasetsource.h"

#include "platform/sql/clientdataset.h"
#include "platform/sql/field.h"

namespace ticket {

QStringList DataSetSource::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_dataSet.fieldCount(); ++i) {
        names.append(m_dataSet.field(i).fieldName());
    }
    return names;
}

int DataSetSource::recordCount() const
{
    return m_dataSet.isActive() ? m_dataSet.recordCount() : 0;
}

void DataSetSource::first()
{
    if (m_dataSet.isActive()) {
        m_dataSet.first();
    }
}

void DataSetSource::next()
{
    if (m_dataSet.isActive()) {
        m_dataSet.next();
    }
}

bool DataSetSource::eof() const
{
    return !m_dataSet.isActive() || m_dataSet.isEmpty() || m_dataSet.eof();
}

QVariant DataSetSource::value(const QString& fieldName) const
{
    // With no current row, value returns an invalid QVariant, the same result as for an unknown
    // field name.
    if (eof()) {
        return {};
    }
    const sql::Field* field = m_dataSet.findField(fieldName);
    if (!field) {
        return {};
    }
    return field->value();
}

} // namespace ticket
