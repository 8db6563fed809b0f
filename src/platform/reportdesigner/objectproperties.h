#pragma once
// The editable properties of report objects, described once for the inspector, for multi-object
// edits and for tests: each has a key, a label, a kind of value and, for choices, the choice texts.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {
class ReportObject;
}

namespace reportdesigner {

enum class PropertyType { Text, MultiLineText, Integer, Number, Bool, Choice, Color };

struct PropertyInfo {
    QString key;
    QString label;
    PropertyType type = PropertyType::Text;
    QStringList choices; // for Choice: the value is the index
    QString group;
};

// The properties of the object in display order.
QList<PropertyInfo> propertiesOf(const report::ReportObject& object);
// The properties every one of the objects has (the name only for a single object).
QList<PropertyInfo> commonProperties(const QList<const report::ReportObject*>& objects);

// Text: QString, Integer: int, Number: double, Bool: bool, Choice: int index, Color: QColor
// (invalid = none). An unknown key gives an invalid QVariant.
QVariant propertyValue(const report::ReportObject& object, const QString& key);
// Throws ReportError for a name already used or empty; ignores an unknown key.
void setPropertyValue(report::ReportObject& object, const QString& key, const QVariant& value);

} // namespace reportdesigner
