#pragma once
// The findings of the template check as a list beside the canvas, grouped by kind under a heading
// with the group's count: one row per finding, errors marked as such; clicking a row names its
// object so that the window can select it on the canvas.

#include "platform/report/check/templatecheck.h"

#include <QList>
#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace reportdesigner {

// "2 error(s), 5 warning(s)", or that nothing was found.
QString findingsSummary(const std::vector<report::Finding>& findings);

class TemplateCheckPanel : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCheckPanel(QWidget* parent = nullptr);

    void setFindings(const std::vector<report::Finding>& findings);
    QListWidget* list() const { return m_list; }
    // The rows of the findings, without the headings, in the order shown.
    QList<QListWidgetItem*> findingItems() const;
    // "2 errors, 5 warnings", or that nothing was found.
    QString summary() const;

signals:
    void objectChosen(const QString& name);

private:
    QLabel* m_summary;
    QListWidget* m_list;
};

} // namespace reportdesigner
