#pragma once
// One description of every property of every object kind: how it is stored in a template file,
// its default, how to read and change it on an object, and how the designer's inspector shows it.
// The template reader and writer, copying an object and the inspector all work from these rows, so a
// new property is its member, its accessors and one row in propertytable.cpp.

#include "platform/report/model/reportobject.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace report {

// How a value is held in the file (and in the QVariant that get and set exchange).
enum class ValueType {
    Text,          // QString
    MultiLineText, // QString that may hold line breaks
    Integer,       // int
    Number,        // double, written in shortest round-trip form
    Bool,          // bool, "true" / "false"
    Enumeration,   // int index into storedNames (or into choices for an inspector-only choice)
    Color,         // QColor, "#rrggbb" / "#aarrggbb" / "none" for an invalid colour
    Bytes,         // QByteArray, written as Base64
};

// How the inspector edits a value.
// Image: the bytes of an image file, chosen from a file.
enum class EditorKind { Text, MultiLineText, Integer, Number, Bool, Choice, Color, Image };

struct PropertyRow {
    using Getter = std::function<QVariant(const ReportObject&)>;
    using Setter = std::function<void(ReportObject&, const QVariant&)>;
    // A fault of a value just read, as the message the reader reports; empty when the value is fine.
    using Validator = QString (*)(const ReportObject&);

    // The attribute in the template file; empty for a row that only gives the inspector another view
    // of stored values (the sides of the frame flags, a font size in points).
    QString stored;
    ValueType type = ValueType::Text;
    // Saving leaves the attribute out when the value equals this; an invalid QVariant means the
    // attribute is always written. Reading leaves an absent attribute at the new object's own value,
    // which is this default.
    QVariant defaultValue;
    // Reading refuses an element without the attribute with this message ("%1": the object's name).
    QString requiredMessage;
    QStringList storedNames; // Enumeration: the value names in the file, by index
    // The minor format version that brought the attribute: a file with a value other than the
    // default is written with at least that version.
    int sinceMinor = 0;
    Validator validate = nullptr;
    Getter get;
    Setter set;

    // The inspector's key; empty when the inspector does not show the row.
    QString key;
    // Untranslated, marked with QT_TRANSLATE_NOOP in the context "reportdesigner" where they are written
    // (groups in propertyGroups()); the inspector translates them.
    const char* label = nullptr;
    const char* group = nullptr;
    EditorKind editor = EditorKind::Text;
    std::vector<const char*> choices; // Choice: untranslated labels by index
    // The inspector keeps a number inside these limits; reading a file does not (validate does).
    double minimum = -std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();

    bool isStored() const { return !stored.isEmpty(); }
    bool isInspected() const { return !key.isEmpty(); }
};

struct ObjectKindInfo {
    ObjectKind kind;
    QString element;  // the element in the template file
    QString nameStem; // new objects are named stem + number (bands use their type's name instead)
    std::unique_ptr<ReportObject> (*create)(const QString& name);
    std::vector<PropertyRow> rows; // stored rows in the order they are written
};

const ObjectKindInfo& kindInfo(ObjectKind kind);
// nullptr for an element that is no object kind.
const ObjectKindInfo* kindInfoForElement(QStringView element);
inline const std::vector<PropertyRow>& propertyRows(ObjectKind kind)
{
    return kindInfo(kind).rows;
}
// The row the inspector shows under this key for the kind; nullptr when it has none.
const PropertyRow* inspectedRow(ObjectKind kind, const QString& key);
// The inspector's groups in display order.
const std::vector<const char*>& propertyGroups();

// The stem for a new object's name: the band's type for a band, else the kind's stem.
QString nameStemOf(const ReportObject& object);

// The shortest text that reads back as the same number ("0" for -0).
QString numberText(double value);
// A value as written to the file, and whether it equals the row's default (and may be left out).
QString storedText(const PropertyRow& row, const QVariant& value);
bool isDefaultValue(const PropertyRow& row, const QVariant& value);
// Text from the file as a value; a fault as the message the reader reports at the element of the
// object of that name.
QVariant parseStored(const PropertyRow& row, const QString& text, const QString& objectName, QString* fault);

// Copies every stored property of from into to (both of the same kind).
void copyProperties(const ReportObject& from, ReportObject& to);

} // namespace report
