/*
 * Shows the report's variables as a three-column table of category, name and value that the user
 * edits in place, with "+" and "-" buttons to append or delete rows. The constructor fills the
 * table once from the variables. Nothing is written back until the caller runs applyTo, which
 * rebuilds the variables from the rows left in the table.
 */
#include "platform/reportdesigner/dialogs/variablesdialog.h"

#include "common/help.h"
#include "platform/report/model/variables.h"
#include "platform/reportdesigner/designertexts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reportdesigner {

VariablesDialog::VariablesDialog(const report::Variables& variables, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(0, 3))
{
    setProperty(common::kHelpSectionProperty, QString::fromLatin1(common::helpsection::kVariables));
    setWindowTitle(texts::variablesCaption());
    m_table->setHorizontalHeaderLabels({texts::variableCategory(), texts::variableName(), texts::variableValue()});
    m_table->horizontalHeader()->setStretchLastSection(true);
    // One row per variable, category by category; the category's name is repeated on each of its
    // rows.
    for (const auto& category : variables.categories()) {
        for (const auto& variable : category.variables) {
            const int row = m_table->rowCount();
            m_table->insertRow(row);
            m_table->setItem(row, 0, new QTableWidgetItem(category.name));
            m_table->setItem(row, 1, new QTableWidgetItem(variable.name));
            m_table->setItem(row, 2, new QTableWidgetItem(variable.value));
        }
    }
    auto* add = new QPushButton(QStringLiteral("+"));
    auto* remove = new QPushButton(QStringLiteral("-"));
    // The lambdas capture the table pointer and use the table as their context, so the connections
    // end when the table is destroyed.
    QTableWidget* table = m_table;
    // A new row has no items; cell() reads them as empty, and applyTo skips the row until a name
    // is typed.
    connect(add, &QPushButton::clicked, table, [table] { table->insertRow(table->rowCount()); });
    connect(remove, &QPushButton::clicked, table, [table] { table->removeRow(table->currentRow()); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(add, QDialogButtonBox::ActionRole);
    buttons->addButton(remove, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(600, 400);
}

// An empty string for a cell without an item, such as every cell of a row added with "+".
QString VariablesDialog::cell(int row, int column) const
{
    const QTableWidgetItem* item = m_table->item(row, column);
    return item ? item->text() : QString();
}

void VariablesDialog::applyTo(report::Variables& variables) const
{
    // Cleared first, so deleted rows disappear. The name is stored trimmed while category and
    // value keep their spaces: a row (" A ", " x ", " 1") adds category " A ", name "x" and value
    // " 1".
    variables.clear();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString name = cell(row, 1).trimmed();
        if (!name.isEmpty()) {
            variables.add(cell(row, 0), name, cell(row, 2));
        }
    }
}

} // namespace reportdesigner
