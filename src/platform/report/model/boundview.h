#pragma once
// A view that can print a field of a dataset instead of its own content (memos, pictures, QR codes).

#include "platform/report/model/view.h"

namespace report {

class BoundView : public View {
public:
    using View::View;

    // User name of the report dataset; empty means no binding.
    const QString& dataSet() const { return m_dataSet; }
    void setDataSet(const QString& userName) { m_dataSet = userName; }
    const QString& dataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }

private:
    QString m_dataSet;
    QString m_dataField;
};

} // namespace report
