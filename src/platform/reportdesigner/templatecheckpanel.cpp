/*
 * Lists the findings of a template check, one row per finding with an error or warning icon, its
 * line text and its message as tooltip. The summary above the list counts errors and the rest.
 * Each row keeps the name of the object it concerns, and clicking a row with a name emits
 * objectChosen.
 */
#include "platform/reportdesigner/templatecheckpanel.h"

#include "platform/reportdesigner/designertexts.h"

#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace reportdesigner {

namespace {

constexpr int kObjectRole = Qt::UserRole;

} // namespace

TemplateCheckPanel::TemplateCheckPanel(QWidget* parent) : QWidget(parent)
{
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("checkSummary"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("checkList"));
    m_list->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    // Rows whose finding names no object are clicked without any effect.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString name = item->data(kObjectRole).toString();
        if (!name.isEmpty()) {
            emit objectChosen(name);
        }
    });
}

void TemplateCheckPanel::setFindings(const std::vector<report::Finding>& findings)
{
    // The previous check's rows are removed before the new ones are added, so the list only ever
    // shows one check.
    m_list->clear();
    int errors = 0;
    for (const report::Finding& finding : findings) {
        const bool error = finding.severity == report::Finding::Severity::Error;
        errors += error ? 1 : 0;
        auto* item = new QListWidgetItem(
            style()->standardIcon(error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning), finding.line(),
            m_list);
        item->setData(kObjectRole, finding.object);
        item->setToolTip(finding.message);
    }
    // Every finding that is not an error counts as the second number. Three findings with one
    // error give arg(1) and arg(2).
    m_summary->setText(findings.empty() ? texts::checkNothingFound()
                                        : texts::checkSummary().arg(errors).arg(int(findings.size()) - errors));
}

QString TemplateCheckPanel::summary() const
{
    return m_summary->text();
}

} // namespace reportdesigner
