/*
 * Lists the report's datasets with their fields, then its variables grouped by category, as a
 * drag-only tree. A field's dataset, field name and expression ride on its item under custom data
 * roles. Fields come from the dataset's registered row source, else from names given through
 * setDataSetFields; titles given per dataset are shown beside the column name. Document changes
 * queue one rebuild, while the setters rebuild at once. Dragging a field yields "dataset\nfield"
 * under the designer's MIME type plus the expression as text, and double-clicking a field or
 * variable emits its expression.
 */
#include "platform/reportdesigner/inspector/datatree.h"

#include "common/textutil.h"

#include "platform/report/model/report.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/designertexts.h"

#include <QMimeData>

namespace reportdesigner {

namespace {

// Roles start at Qt::UserRole to stay clear of Qt's own; variable items set only ExpressionRole,
// which is how mimeData refuses to drag them.
enum Role { DataSetRole = Qt::UserRole, FieldRole, ExpressionRole };

} // namespace

DataTree::DataTree(DesignDocument* document, QWidget* parent) : QTreeWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("dataTree"));
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // Queued, so a burst of document changes rebuilds the tree once.
    connect(m_document, &DesignDocument::contentChanged, this, &DataTree::scheduleRefresh);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString expression = item->data(0, ExpressionRole).toString();
        if (!expression.isEmpty()) {
            emit expressionActivated(expression);
        }
    });
    refreshNow();
}

void DataTree::setDataSetFields(const QString& userName, const QStringList& fields)
{
    m_fields.insert(userName, fields);
    refreshNow();
}

QStringList DataTree::fieldsOf(const QString& userName) const
{
    if (report::RowSource* source = m_document->report()->rowSource(userName)) {
        return source->fieldNames();
    }
    // QMap lookup is case-sensitive, so the keys are scanned: fields set for "Orders" answer a
    // query for "ORDERS".
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.key().compare(userName, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return {};
}

void DataTree::setFieldTitles(const QString& userName, const QHash<QString, QString>& titles)
{
    // operator[] replaces the dataset's earlier titles even when every new title is blank; keys
    // are lower-cased here and in titleOf so both lookups ignore case.
    QHash<QString, QString>& kept = m_titles[userName.toLower()];
    kept.clear();
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
        if (!it.value().trimmed().isEmpty()) {
            kept.insert(it.key().toLower(), it.value().trimmed());
        }
    }
    refreshNow();
}

QString DataTree::titleOf(const QString& userName, const QString& field) const
{
    return m_titles.value(userName.toLower()).value(field.toLower());
}

void DataTree::scheduleRefresh()
{
    // The flag is cleared at the start of refreshNow, so a change during a rebuild queues another.
    if (m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &DataTree::refreshNow, Qt::QueuedConnection);
}

void DataTree::refreshNow()
{
    m_refreshPending = false;
    clear();
    const report::Report* report = m_document->report();
    for (const QString& dataSet : report->dataSetNames()) {
        auto* setItem = new QTreeWidgetItem(this, {dataSet});
        // Dataset and category items can be neither selected nor dragged; only field items are
        // drag-enabled.
        setItem->setFlags(Qt::ItemIsEnabled);
        for (const QString& field : fieldsOf(dataSet)) {
            // The title first, as the installation's users know the field; the column name after it,
            // as expressions write it. Isolated, so that the name keeps its place beside Arabic.
            const QString title = titleOf(dataSet, field);
            const QString shown = title.isEmpty() ? field
                                                  : texts::dataFieldWithTitle().arg(common::isolated(title),
                                                                                       common::isolated(field));
            auto* fieldItem = new QTreeWidgetItem(setItem, {shown});
            // For dataset Orders and field Total this reads [Orders."Total"], the same text the
            // double-click emits.
            fieldItem->setToolTip(0, QStringLiteral("[%1.\"%2\"]").arg(dataSet, field));
            fieldItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            fieldItem->setData(0, DataSetRole, dataSet);
            fieldItem->setData(0, FieldRole, field);
            fieldItem->setData(0, ExpressionRole, QStringLiteral("[%1.\"%2\"]").arg(dataSet, field));
        }
    }
    auto* variables = new QTreeWidgetItem(this, {texts::dataVariables()});
    variables->setFlags(Qt::ItemIsEnabled);
    for (const auto& category : report->variables().categories()) {
        QTreeWidgetItem* parent = variables;
        // Variables of an unnamed category sit directly under the variables item.
        if (!category.name.isEmpty()) {
            parent = new QTreeWidgetItem(variables, {category.name});
            parent->setFlags(Qt::ItemIsEnabled);
        }
        for (const auto& variable : category.variables) {
            auto* item = new QTreeWidgetItem(parent, {variable.name});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setToolTip(0, variable.value);
            item->setData(0, ExpressionRole, QLatin1Char('[') + variable.name + QLatin1Char(']'));
        }
    }
    expandAll();
}

QStringList DataTree::mimeTypes() const
{
    return {QLatin1String(kFieldMimeType)};
}

QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // Only the first item is dragged; dataset, category and variable items have no FieldRole, so
    // they yield no drag data.
    if (items.isEmpty() || items.constFirst()->data(0, FieldRole).toString().isEmpty()) {
        return nullptr;
    }
    const QTreeWidgetItem* item = items.constFirst();
    auto* data = new QMimeData;
    // Dataset Orders and field Total give "Orders\nTotal".
    const QString payload =
        item->data(0, DataSetRole).toString() + QLatin1Char('\n') + item->data(0, FieldRole).toString();
    data->setData(QLatin1String(kFieldMimeType), payload.toUtf8());
    // Plain-text drop targets receive the expression rather than the payload.
    data->setText(item->data(0, ExpressionRole).toString());
    return data;
}

} // namespace reportdesigner
