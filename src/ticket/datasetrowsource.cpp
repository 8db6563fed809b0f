/*
 * Adapts a client dataset to the report engine's RowSource. A dataset that is not active reads as
 * having zero rows and always being at its end, and first and next do nothing on it.
 */
#include "ticket/datasetrowsource.h"

#include "platform/sql/clientdataset.h"
#include "platform/sql/field.h"

namespace ticket {

QStringList DataSetRowSource::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_dataSet.fieldCount(); ++i) {
        names.append(m_dataSet.field(i).fieldName());
    }
    return names;
}

int DataSetRowSource::recordCount() const
{
    return m_dataSet.isActive() ? m_dataSet.recordCount() : 0;
}

void DataSetRowSource::first()
{
    if (m_dataSet.isActive()) {
        m_dataSet.first();
    }
}

void DataSetRowSource::next()
{
    if (m_dataSet.isActive()) {
        m_dataSet.next();
    }
}

bool DataSetRowSource::eof() const
{
    // An empty dataset counts as ended even if its own eof flag is not set, so a report loop over
    // it stops at once.
    return !m_dataSet.isActive() || m_dataSet.isEmpty() || m_dataSet.eof();
}

QVariant DataSetRowSource::value(const QString& fieldName) const
{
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
