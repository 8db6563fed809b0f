#pragma once
// A horizontal strip of a report page that preparation prints zero or more times: once per report
// (title, summary), once per page (header, footer) or once per row of a dataset (master and detail
// data). Data bands may lay their rows out in several columns.

#include "platform/report/model/reportobject.h"

namespace report {

class Band : public ReportObject {
public:
    enum class Type { ReportTitle, PageHeader, MasterData, DetailData, PageFooter, ReportSummary };

    Band(QString name, Type type) : ReportObject(std::move(name)), m_type(type) {}
    ObjectKind kind() const override { return ObjectKind::Band; }

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    bool isDataBand() const { return m_type == Type::MasterData || m_type == Type::DetailData; }

    // User name of the report dataset whose rows this data band prints.
    const QString& dataSet() const { return m_dataSet; }
    void setDataSet(const QString& userName) { m_dataSet = userName; }
    // Name of the master band of a detail band; empty means the nearest master band above it.
    const QString& master() const { return m_master; }
    void setMaster(const QString& bandName) { m_master = bandName; }
    // How many times a data band without a dataset prints.
    int rowCount() const { return m_rowCount; }
    void setRowCount(int count) { m_rowCount = count; }

    int columns() const { return m_columns; }
    void setColumns(int count) { m_columns = count; }
    double columnWidth() const { return m_columnWidth; }
    void setColumnWidth(double width) { m_columnWidth = width; }
    double columnGap() const { return m_columnGap; }
    void setColumnGap(double gap) { m_columnGap = gap; }

private:
    Type m_type;
    QString m_dataSet;
    QString m_master;
    int m_rowCount = 1;
    int m_columns = 1;
    double m_columnWidth = 0;
    double m_columnGap = 0;
};

} // namespace report
