/*
 * Shows the candidate dataset names as a checklist, with a row checked when its name is also in
 * the checked list. chosen() walks the rows from the top and returns the names of the rows that
 * are checked. A name in checked that is not a candidate gets no row, so it is dropped from the
 * result. A name repeated among the candidates gets a row each time.
 */
#include "platform/reportdesigner/dialogs/reportdatadialog.h"

#include "common/help.h"
#include "platform/reportdesigner/designertexts.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace reportdesigner {

ReportDataDialog::ReportDataDialog(const QStringList& candidates, const QStringList& checked, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget)
{
    setProperty(common::kHelpSectionProperty, QString::fromLatin1(common::helpsection::kFields));
    setWindowTitle(texts::reportDataCaption());
    for (const QString& name : candidates) {
        auto* item = new QListWidgetItem(name, m_list);
        // Without ItemIsSelectable a row can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // QStringList::contains compares case-sensitively by default, so a name matches only if
        // its spelling is exact.
        item->setCheckState(checked.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

QStringList ReportDataDialog::chosen() const
{
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked) {
            names.append(m_list->item(row)->text());
        }
    }
    return names;
}

} // namespace reportdesigner
