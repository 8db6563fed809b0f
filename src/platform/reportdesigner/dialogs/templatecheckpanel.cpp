/*
 * Shows a template check's findings as a grouped list, with a summary line above it. setFindings
 * replaces the list: it sorts the findings, puts a bold heading with a count before each group,
 * and adds one row per finding with an icon and a tooltip. Each finding row stores the finding's
 * object name, and clicking a row that has a name emits objectChosen. Headings are marked with
 * their own role, so findingItems() can skip them. summary() returns the text that findingsSummary
 * produced.
 */
#include "platform/reportdesigner/dialogs/templatecheckpanel.h"

#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/localedigits.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace reportdesigner {

namespace {

constexpr int kObjectRole = Qt::UserRole;
constexpr int kHeadingRole = Qt::UserRole + 1;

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
    // Headings carry no object name, and neither does a finding without one, so clicking either
    // emits nothing.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString name = item->data(kObjectRole).toString();
        if (!name.isEmpty()) {
            emit objectChosen(name);
        }
    });
}

QString findingsSummary(const std::vector<report::Finding>& findings)
{
    if (findings.empty()) {
        return texts::checkNothingFound();
    }
    const auto errors = std::count_if(findings.begin(), findings.end(), [](const report::Finding& finding) {
        return finding.severity == report::Finding::Severity::Error;
    });
    // For example, 5 findings with 2 errors give checkSummary(2, 3).
    return shownDigits(texts::checkSummary(errors, qsizetype(findings.size()) - errors));
}

void TemplateCheckPanel::setFindings(const std::vector<report::Finding>& findings)
{
    m_list->clear();
    // Errors first, then the kinds in their own order; within a group, in the check's order.
    std::vector<const report::Finding*> ordered;
    for (const report::Finding& finding : findings) {
        ordered.push_back(&finding);
    }
    const auto rank = [](const report::Finding* f) {
        // The groups are keyed by severity and kind together. An error of kind 3 sorts before a
        // warning of kind 1, and one kind with both severities gets two headings.
        return std::pair(f->severity == report::Finding::Severity::Error ? 0 : 1, int(f->kind));
    };
    // stable_sort keeps the check's order within a group.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const auto* a, const auto* b) { return rank(a) < rank(b); });
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const report::Finding& finding = *ordered[i];
        // A heading starts each run of equal rank, that is the first finding and every finding
        // whose rank differs from the one before it.
        if (i == 0 || rank(ordered[i - 1]) != rank(&finding)) {
            // After sorting, the equal ranks form one run starting at i, so counting to the end
            // counts the group. For ranks (0,2),(0,2),(1,1), the count at i=0 is 2.
            const auto count = std::count_if(ordered.begin() + std::ptrdiff_t(i), ordered.end(),
                                             [&](const auto* f) { return rank(f) == rank(&finding); });
            auto* heading = new QListWidgetItem(
                texts::checkGroup().arg(texts::findingKind(int(finding.kind)), shownNumber(qint64(count))), m_list);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            // Headings can be clicked but not selected.
            heading->setFlags(Qt::ItemIsEnabled);
            heading->setData(kHeadingRole, true);
        }
        const bool error = finding.severity == report::Finding::Severity::Error;
        auto* item = new QListWidgetItem(
            style()->standardIcon(error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning),
            texts::findingLine(finding), m_list);
        item->setData(kObjectRole, finding.object);
        item->setToolTip(shownDigits(finding.message));
    }
    // The summary counts the unsorted input, which gives the same totals as the sorted list.
    m_summary->setText(findingsSummary(findings));
}

QList<QListWidgetItem*> TemplateCheckPanel::findingItems() const
{
    QList<QListWidgetItem*> items;
    for (int i = 0; i < m_list->count(); ++i) {
        // Finding rows have no heading data, which reads as false, so only the headings are
        // skipped.
        if (!m_list->item(i)->data(kHeadingRole).toBool()) {
            items.append(m_list->item(i));
        }
    }
    return items;
}

QString TemplateCheckPanel::summary() const
{
    return m_summary->text();
}

} // namespace reportdesigner
