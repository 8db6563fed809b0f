#pragma once
// Lets a report read an in-memory table: the engine's row source over a client dataset.

#include "platform/report/model/rowsource.h"

namespace sql {
class ClientDataSet;
}

namespace ticket {

class DataSetRowSource final : public report::RowSource {
public:
    explicit DataSetRowSource(sql::ClientDataSet& dataSet) : m_dataSet(dataSet) {}

    QStringList fieldNames() const override;
    int recordCount() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& fieldName) const override;

    sql::ClientDataSet& dataSet() const { return m_dataSet; }

private:
    sql::ClientDataSet& m_dataSet;
};

} // namespace ticket
