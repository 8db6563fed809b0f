#pragma once
// A Qt item model over the dataset of a data source, so that a table view shows it: one column
// per visible field with its caption as header, one row per row of the dataset in its order,
// and the display text of each field.

#include <QAbstractTableModel>

#include <vector>

namespace sql {

class ClientDataSet;
class DataSource;
class Field;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSource& source, QObject* parent = nullptr);
    ~DataSetModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The field shown in a column.
    Field* fieldAt(int column) const;
    // Re-reads the dataset (rows, fields and captions).
    void reload();

private:
    ClientDataSet* dataSet() const;

    DataSource& m_source;
    ClientDataSet* m_watched = nullptr;
    int m_listener = 0;
    std::vector<Field*> m_columns;
};

} // namespace sql
