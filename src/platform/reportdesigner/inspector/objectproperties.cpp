/*
 * Turns the engine's property table into what the inspector shows and edits. inspectedRows picks
 * the inspected rows of an object's kind and orders them by where their group stands in
 * propertyGroups(), keeping the table's order within a group. propertiesOf and commonProperties
 * turn those rows into translated PropertyInfo entries. Reads and writes go through the row
 * inspectedRow finds for the key, and edited() brings each typed value within the row's editor
 * kind and limits before the row's setter gets it. propertyFault runs the validator of every row,
 * inspected or not.
 */
#include "platform/reportdesigner/inspector/objectproperties.h"

#include "platform/report/model/propertytable.h"
#include "platform/report/model/reportobject.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>

namespace reportdesigner {

using namespace report;

namespace {

// The table's labels, groups and choices are marked for lupdate where they are written.
QString translated(const char* text)
{
    // Uses the "reportdesigner" context; a text with no translation loaded comes back as written.
    return QCoreApplication::translate("reportdesigner", text);
}

PropertyInfo infoOf(const PropertyRow& row)
{
    QStringList choices;
    for (const char* choice : row.choices) {
        choices.append(translated(choice));
    }
    // The label, choices and group are translated, but the key stays as written, since
    // propertyValue and setPropertyValue match on it.
    return {row.key, translated(row.label), row.editor, choices, translated(row.group)};
}

int groupIndex(const PropertyRow& row)
{
    const auto& groups = propertyGroups();
    // Groups are compared by content with qstrcmp, not by pointer. A group missing from
    // propertyGroups() gets the list's size as its index, so its rows sort after all listed
    // groups: with groups {"Position", "Text"}, a row of group "Other" gets 2.
    return int(
        std::find_if(groups.begin(), groups.end(), [&](const char* group) { return qstrcmp(group, row.group) == 0; }) -
        groups.begin());
}

// The inspected rows of the object's kind, group by group.
std::vector<const PropertyRow*> inspectedRows(const ReportObject& object)
{
    std::vector<const PropertyRow*> rows;
    for (const PropertyRow& row : propertyRows(object.kind())) {
        if (row.isInspected()) {
            rows.push_back(&row);
        }
    }
    // stable_sort keeps the table's own order among rows of one group; the group index is looked
    // up again for each comparison.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PropertyRow* a, const PropertyRow* b) { return groupIndex(*a) < groupIndex(*b); });
    return rows;
}

// A value typed into the inspector, kept within what the row allows.
QVariant edited(const PropertyRow& row, const QVariant& value)
{
    switch (row.editor) {
    case EditorKind::Text:
        return value.toString().trimmed();
    case EditorKind::Integer:
        // Clamped as a double, then truncated to int: with limits 0 and 10, a typed 15 gives 10; a
        // value that is not a number reads as 0 before clamping.
        return int(std::clamp<double>(value.toInt(), row.minimum, row.maximum));
    case EditorKind::Number:
        return std::clamp(value.toDouble(), row.minimum, row.maximum);
    case EditorKind::Choice:
        // The index is held to the list of choices: with three choices, 7 gives 2 and -1 gives 0.
        return std::clamp(value.toInt(), 0, int(row.choices.size()) - 1);
    case EditorKind::Bool:
        return value.toBool();
    case EditorKind::Color:
        return value.value<QColor>();
    case EditorKind::Image:
        return value.toByteArray();
    // Multi-line text falls through to a plain toString, so unlike Text its leading and trailing
    // spaces and line breaks stay.
    case EditorKind::MultiLineText:
        break;
    }
    return value.toString();
}

} // namespace

QList<PropertyInfo> propertiesOf(const ReportObject& object)
{
    QList<PropertyInfo> result;
    for (const PropertyRow* row : inspectedRows(object)) {
        result.append(infoOf(*row));
    }
    return result;
}

QList<PropertyInfo> commonProperties(const QList<const ReportObject*>& objects)
{
    QList<PropertyInfo> result;
    if (objects.isEmpty()) {
        return result;
    }
    // Rows come from the first object, so the order is its kind's display order; a row is kept
    // only when every object's kind inspects the same key.
    for (const PropertyRow* row : inspectedRows(*objects.constFirst())) {
        // With more than one object the name row is left out, so several objects are never given
        // one name.
        if (objects.size() > 1 && row->key == QLatin1String("name")) {
            continue;
        }
        const bool all = std::all_of(objects.cbegin(), objects.cend(),
                                     [&](const ReportObject* o) { return inspectedRow(o->kind(), row->key); });
        if (all) {
            result.append(infoOf(*row));
        }
    }
    return result;
}

QVariant propertyValue(const ReportObject& object, const QString& key)
{
    const PropertyRow* row = inspectedRow(object.kind(), key);
    // A key the kind does not inspect gives an invalid QVariant, as an unknown one does.
    return row ? row->get(object) : QVariant();
}

void setPropertyValue(ReportObject& object, const QString& key, const QVariant& value)
{
    // A key the kind does not inspect is ignored; otherwise the value is first brought within the
    // row's limits by edited().
    if (const PropertyRow* row = inspectedRow(object.kind(), key)) {
        row->set(object, edited(*row, value));
    }
}

QString propertyFault(const ReportObject& object)
{
    // Goes over all rows of the kind, inspected or not, in table order; rows without a validator
    // are skipped and the first non-empty message wins.
    for (const PropertyRow& row : propertyRows(object.kind())) {
        if (row.validate) {
            if (QString fault = row.validate(object); !fault.isEmpty()) {
                return fault;
            }
        }
    }
    return {};
}

} // namespace reportdesigner
