/*
 * Shows the dataset of a data source as a flat table model. reload rebuilds the list of visible
 * fields and registers a listener on the dataset, so every change the dataset reports resets the
 * whole model. Cells are read by row number through displayTextAt (display role) and valueAt (edit
 * role); row headers count from 1.
 */
#include "platform/sql/datasetmodel.h"

#include "platform/sql/clientdataset.h"
#include "platform/sql/datasource.h"

namespace sql {

DataSetModel::DataSetModel(DataSource& source, QObject* parent) : QAbstractTableModel(parent), m_source(source)
{
    reload();
}

DataSetModel::~DataSetModel()
{
    // Unhooks from the dataset so that a later change cannot call reload on a destroyed model.
    if (m_watched) {
        m_watched->removeListener(m_listener);
    }
}

ClientDataSet* DataSetModel::dataSet() const
{
    return m_source.dataSet();
}

void DataSetModel::reload()
{
    beginResetModel();
    ClientDataSet* ds = dataSet();
    // The listener moves only when the source now yields another dataset; a null dataset leaves id
    // 0 and no listener.
    if (ds != m_watched) {
        if (m_watched) {
            m_watched->removeListener(m_listener);
        }
        m_watched = ds;
        m_listener = ds ? ds->addListener([this] { reload(); }) : 0;
    }
    m_columns.clear();
    if (ds) {
        for (int i = 0; i < ds->fieldCount(); ++i) {
            Field& f = ds->field(i);
            if (f.isVisible()) {
                m_columns.push_back(&f);
            }
        }
    }
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    const ClientDataSet* ds = dataSet();
    // An inactive dataset shows no rows, though its visible fields stay listed as columns.
    return parent.isValid() || !ds || !ds->isActive() ? 0 : ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

Field* DataSetModel::fieldAt(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)] : nullptr;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    ClientDataSet* ds = dataSet();
    Field* f = fieldAt(index.column());
    if (!ds || !f || !index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return ds->displayTextAt(index.row(), *f);
    }
    if (role == Qt::EditRole) {
        return ds->valueAt(index.row(), *f);
    }
    return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        const Field* f = fieldAt(section);
        return f ? QVariant(f->displayLabel()) : QVariant();
    }
    return section + 1;
}

} // namespace sql
