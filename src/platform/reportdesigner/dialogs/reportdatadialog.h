#pragma once
// Which datasets the report reads: the candidates as a checklist.

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace reportdesigner {

class ReportDataDialog : public QDialog {
    Q_OBJECT
public:
    // candidates: every dataset on offer, in order; checked: those the report reads now.
    ReportDataDialog(const QStringList& candidates, const QStringList& checked, QWidget* parent = nullptr);

    // The checked datasets, in the candidates' order.
    QStringList chosen() const;

private:
    QListWidget* m_list;
};

} // namespace reportdesigner
