// Every row of the engine's property table, for every object kind: a value off its default survives
// saving and reopening the template, copying the object, and the inspector's get and set.

#include "platform/report/model/band.h"
#include "platform/report/model/page.h"
#include "platform/report/model/propertytable.h"
#include "platform/report/model/report.h"
#include "platform/reportdesigner/document/objectclone.h"
#include "platform/reportdesigner/inspector/objectproperties.h"

#include <QColor>

#include <gtest/gtest.h>

namespace designertest {

using namespace report;
using namespace reportdesigner;

namespace {

// The eight kinds every test below walks through, one object of each.
constexpr ObjectKind kKinds[] = {ObjectKind::DataPage, ObjectKind::ReportPage, ObjectKind::Band, ObjectKind::Memo,
                                 ObjectKind::Picture,  ObjectKind::Qr,         ObjectKind::Line, ObjectKind::Rect};

// The object of that kind in a report of its own: pages are the report's, bands and views sit on
// its report page.
ReportObject* placeObject(Report& report, ObjectKind kind)
{
    // Relies on a new Report already holding a data page and a report page; front() takes the
    // first of each.
    if (kind == ObjectKind::DataPage) {
        return report.pages().front().get();
    }
    ReportPage* page = report.reportPages().front();
    if (kind == ObjectKind::ReportPage) {
        return page;
    }
    // Other kinds are made by the kind's own factory under the name "Probe" and put on the report
    // page. Tests later find them again by that name.
    return page->addChild(kindInfo(kind).create(QStringLiteral("Probe")));
}

// A candidate value counts only if every validating row of the kind reports no problem (an empty
// text) and the row under test still reads back a valid value. A value that breaks some other
// row's check is therefore rejected too.
bool passesChecks(const PropertyRow& owner, const ReportObject& object)
{
    for (const PropertyRow& row : propertyRows(object.kind())) {
        if (row.validate && !row.validate(object).isEmpty()) {
            return false;
        }
    }
    return owner.get(object).isValid();
}

// Values of the type that differ from base, in the order they are tried.
QVariantList candidates(ValueType type, const QVariant& base, int choiceCount)
{
    // Texts carry non-Latin letters, and the multi-line one carries a line break and brackets, so
    // that saving has to keep them intact. Integers are tried in the order +1, -1, +90, -2, so a
    // limited range still finds one that fits; with a base of 0 and a minimum of 0, for example,
    // +1 is taken first. An enumeration moves to the next choice and wraps: base 3 of 4 choices
    // gives 0. The colour has alpha 120, so transparency must survive. The byte array is given an
    // explicit length of 10, which keeps the bytes after its zero byte.
    switch (type) {
    case ValueType::Text:
        return {QStringLiteral("Sample \u0648\u0632\u0646 7")};
    case ValueType::MultiLineText:
        return {QStringLiteral("first line\n\u0633\u0637\u0631 [x]")};
    case ValueType::Integer:
        return {base.toInt() + 1, base.toInt() - 1, base.toInt() + 90, base.toInt() - 2};
    case ValueType::Number:
        return {base.toDouble() + 1.5, base.toDouble() - 1.5};
    case ValueType::Bool:
        return {!base.toBool()};
    case ValueType::Enumeration:
        return {(base.toInt() + 1) % choiceCount};
    case ValueType::Color:
        return {QColor(18, 52, 86, 120)};
    case ValueType::Bytes:
        return {QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10)};
    }
    // Reached only for a type not listed above. The empty list then makes setOffDefault() return
    // an invalid value, which the callers assert against.
    return {};
}

// A value off the default that the object keeps and the reader accepts; set on the object.
QVariant setOffDefault(const PropertyRow& row, ReportObject& object,
                       const std::function<void(ReportObject&, const QVariant&)>& set,
                       const std::function<QVariant(const ReportObject&)>& get, int choiceCount)
{
    // Tries each candidate in turn. It keeps the first one the object reads back unchanged, so a
    // clamped or converted value is refused, and that also passes every check. A refused candidate
    // is undone by restoring base before the next is tried. Getter and setter are passed in so the
    // same search serves both the table's own accessors and the inspector's key-based ones.
    const QVariant base = get(object);
    for (const QVariant& value : candidates(row.type, base, choiceCount)) {
        set(object, value);
        if (get(object) == value && passesChecks(row, object)) {
            return value;
        }
        set(object, base);
    }
    return {};
}

QString rowName(ObjectKind kind, const PropertyRow& row)
{
    // The trace label is the kind's element name and the row's stored attribute name, or the row's
    // key for a row that is only inspected.
    return kindInfo(kind).element + QLatin1Char('.') + (row.isStored() ? row.stored : row.key);
}

ReportObject* reopened(const Report& report, Report& copy, const QString& name)
{
    // A full round trip through the saved bytes into a second report. The result is null if the
    // object did not come back under its name.
    copy.loadFromData(report.saveToData());
    return copy.findObject(name);
}

} // namespace

TEST(PropertyTable, DefaultsAreTheValuesOfANewObject)
{
    for (ObjectKind kind : kKinds) {
        const std::unique_ptr<ReportObject> fresh = kindInfo(kind).create(QStringLiteral("Fresh"));
        for (const PropertyRow& row : propertyRows(kind)) {
            SCOPED_TRACE(rowName(kind, row).toStdString());
            // Only stored rows that declare a default are checked against a freshly made object.
            // Every row, however, must be either stored or inspected.
            if (row.isStored() && row.defaultValue.isValid()) {
                EXPECT_TRUE(isDefaultValue(row, row.get(*fresh)));
            }
            EXPECT_TRUE(row.isStored() || row.isInspected()) << "a row nobody uses";
        }
    }
}

TEST(PropertyTable, EveryStoredValueSurvivesSavingAndCopying)
{
    for (ObjectKind kind : kKinds) {
        for (const PropertyRow& row : propertyRows(kind)) {
            if (!row.isStored()) {
                continue;
            }
            SCOPED_TRACE(rowName(kind, row).toStdString());
            // Each row gets a report of its own, so values set for earlier rows cannot affect this
            // one.
            Report report;
            ReportObject* object = placeObject(report, kind);
            // Enumerations are stored by name, so their choice count is the number of stored
            // names.
            const QVariant value = setOffDefault(row, *object, row.set, row.get, int(row.storedNames.size()));
            ASSERT_TRUE(value.isValid()) << "no value off the default is accepted";
            // The leading space and the trailing =" make sure this exact attribute was written,
            // not some other attribute whose name ends the same way.
            EXPECT_TRUE(report.saveToData().contains((QLatin1Char(' ') + row.stored + QStringLiteral("=\"")).toUtf8()));

            Report copy;
            const ReportObject* loaded = reopened(report, copy, object->name());
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(row.get(*loaded), value);
            // Saving the reopened report gives identical bytes, so nothing was lost, added or
            // reordered on the way through.
            EXPECT_EQ(copy.saveToData(), report.saveToData());

            const std::unique_ptr<ReportObject> clone = cloneObject(*object);
            EXPECT_EQ(row.get(*clone), value);
        }
    }
}

TEST(PropertyTable, EveryInspectedValueIsSetAndKept)
{
    for (ObjectKind kind : kKinds) {
        for (const PropertyRow& row : propertyRows(kind)) {
            if (!row.isInspected()) {
                continue;
            }
            SCOPED_TRACE(rowName(kind, row).toStdString());
            Report report;
            ReportObject* object = placeObject(report, kind);
            // The inspector's path reads and writes by key. Its enumerations are counted by the
            // choices it shows, not by their stored names.
            const auto set = [&](ReportObject& o, const QVariant& v) {
                setPropertyValue(o, row.key, v);
            };
            const auto get = [&](const ReportObject& o) {
                return propertyValue(o, row.key);
            };
            const QVariant value = setOffDefault(row, *object, set, get, int(row.choices.size()));
            ASSERT_TRUE(value.isValid()) << "the inspector keeps no value off the default";

            // The inspector must list the row with the same key, editor type and number of choices
            // that the table declares.
            const auto shown = propertiesOf(*object);
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const PropertyInfo& info) {
                return info.key == row.key && info.type == row.editor &&
                       int(info.choices.size()) == int(row.choices.size());
            }));

            Report copy;
            const ReportObject* loaded = reopened(report, copy, object->name());
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(propertyValue(*loaded, row.key), value);
            EXPECT_EQ(propertyValue(*cloneObject(*object), row.key), value);
        }
    }
}

} // namespace designertest
