#pragma once
// Links a screen to an in-memory table: screens and item models bind to the data source.

namespace sql {

class ClientDataSet;

class DataSource {
public:
    explicit DataSource(ClientDataSet* dataSet = nullptr) : m_dataSet(dataSet) {}
    ClientDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(ClientDataSet* dataSet) { m_dataSet = dataSet; }

private:
    ClientDataSet* m_dataSet;
};

} // namespace sql
