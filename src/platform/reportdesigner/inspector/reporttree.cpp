/*
 * Shows the document's report as a tree of pages and their nested objects, and keeps the tree's
 * selection in step with the canvas both ways. A change of the document schedules one queued
 * rebuild however often it is signalled; a change of the canvas selection marks the matching
 * entries; a selection made in the tree goes to the canvas as a list of names. m_syncing is set
 * while the tree changes its own selection, so selectInCanvas ignores the itemSelectionChanged
 * signals this causes instead of sending them back to the canvas.
 */
#include "platform/reportdesigner/inspector/reporttree.h"

#include "platform/report/model/report.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/canvas/designrender.h"

#include <QHeaderView>

namespace reportdesigner {

using namespace report;

namespace {

void addItems(QTreeWidgetItem* parent, const ReportObject& object)
{
    auto* item = new QTreeWidgetItem(parent, {object.name(), texts::kindName(object.kind())});
    // syncSelection and selectInCanvas match entries on this name; the root item has none, so the
    // canvas never selects it.
    item->setData(0, Qt::UserRole, object.name());
    for (const auto& child : object.children()) {
        addItems(item, *child);
    }
}

} // namespace

ReportTree::ReportTree(DesignDocument* document, DesignCanvas* canvas, QWidget* parent)
    : QTreeWidget(parent), m_document(document), m_canvas(canvas)
{
    setObjectName(QStringLiteral("reportTree"));
    setColumnCount(2);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A content change only schedules a rebuild, so several changes before the event loop runs
    // again give one rebuild.
    connect(m_document, &DesignDocument::contentChanged, this, &ReportTree::scheduleRefresh);
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ReportTree::syncSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &ReportTree::selectInCanvas);
    // Built once right away, so the tree shows the report before the first change.
    refreshNow();
}

void ReportTree::scheduleRefresh()
{
    if (m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    // The queued call runs once control returns to the event loop; until then m_refreshPending
    // drops further requests.
    QMetaObject::invokeMethod(this, &ReportTree::refreshNow, Qt::QueuedConnection);
}

void ReportTree::refreshNow()
{
    // Cleared first, so a change signalled during the rebuild schedules another one.
    m_refreshPending = false;
    // Clearing and rebuilding can change the selection; with m_syncing set, selectInCanvas does
    // not pass that on to the canvas.
    m_syncing = true;
    clear();
    const Report* report = m_document->report();
    // The root item carries the report's name, or a fixed text when the report has none.
    auto* root = new QTreeWidgetItem(this, {report->name().isEmpty() ? texts::reportTreeRoot() : report->name()});
    for (const auto& page : report->pages()) {
        addItems(root, *page);
    }
    expandAll();
    resizeColumnToContents(0);
    m_syncing = false;
    // The canvas selection is put back on the new items, which replaced the ones that held it.
    syncSelection();
}

void ReportTree::syncSelection()
{
    m_syncing = true;
    const QStringList names = m_canvas->selectedNames();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const QString name = (*it)->data(0, Qt::UserRole).toString();
        (*it)->setSelected(!name.isEmpty() && names.contains(name));
    }
    m_syncing = false;
}

void ReportTree::selectInCanvas()
{
    if (m_syncing) {
        return;
    }
    QStringList names;
    for (QTreeWidgetItem* item : selectedItems()) {
        const QString name = item->data(0, Qt::UserRole).toString();
        // The tree holds only names, so the object is looked up again; a name no longer in the
        // report is skipped.
        ReportObject* object = m_document->report()->findObject(name);
        if (!object) {
            continue;
        }
        // Choosing a report page switches the canvas to that page, found by its index in
        // reportPages(), instead of selecting it; no page of any kind joins the selection.
        if (object->kind() == ObjectKind::ReportPage) {
            const std::vector<ReportPage*> pages = m_document->report()->reportPages();
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (pages[i] == object) {
                    m_canvas->setPageIndex(int(i));
                }
            }
            continue;
        }
        if (!object->isPage()) {
            names.append(name);
        }
    }
    // The canvas always gets the whole list, so clearing the tree's selection clears the canvas's
    // too.
    m_canvas->setSelectedNames(names);
}

} // namespace reportdesigner
