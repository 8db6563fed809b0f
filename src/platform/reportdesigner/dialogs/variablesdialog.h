#pragma once
// The report's variables as an editable table of category, name and value.

#include <QDialog>

class QTableWidget;

namespace report {
class Variables;
}

namespace reportdesigner {

class VariablesDialog : public QDialog {
    Q_OBJECT
public:
    explicit VariablesDialog(const report::Variables& variables, QWidget* parent = nullptr);

    // Replaces the variables with the table's rows; rows without a name are left out.
    void applyTo(report::Variables& variables) const;

private:
    QString cell(int row, int column) const;

    QTableWidget* m_table;
};

} // namespace reportdesigner
