#pragma once
// The inspector's view of the engine's property table (report/propertytable.h): the properties of
// one object or of several, their labels translated, and values set within the limits of each row.

#include "platform/report/model/propertytable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {
class ReportObject;
}

namespace reportdesigner {

using PropertyType = report::EditorKind;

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
// (invalid = none), Image: QByteArray (the image file's bytes, empty = none). An unknown key gives
// an invalid QVariant.
QVariant propertyValue(const report::ReportObject& object, const QString& key);
// Throws ReportError for a name already used or empty; ignores an unknown key.
void setPropertyValue(report::ReportObject& object, const QString& key, const QVariant& value);
// The first fault the template reader would find in the object's values (margins that leave no
// room on the paper ...), as its message; empty when it would read them.
QString propertyFault(const report::ReportObject& object);

} // namespace reportdesigner
