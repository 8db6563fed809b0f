/*
 * Builds, once per run, a table of property rows for every kind of report object. Each row can say
 * how a value is kept in the template (stored name, type, default, enumerator names), how the
 * designer's inspector shows it (key, label, group, editor, choices, limits), and how it is read
 * from or written to an object through lambdas that downcast the ReportObject. buildKinds
 * assembles each kind's rows from shared parts plus the kind's own rows, and the exported
 * functions look kinds up and turn row values into stored text and back. A row with a stored name
 * but no key lives only in the template; a derived row has a key but no stored name and gives the
 * inspector a second view of stored values.
 */
#include "platform/report/model/propertytable.h"

#include "common/textutil.h"

#include "platform/report/model/band.h"
#include "platform/report/model/lineview.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/rectview.h"

#include <QColor>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace report {

namespace {

// Enumerations travel as plain ints, so enum values compare as ints and can index storedNames and
// the choice lists; every other type is wrapped as it is.
template <class V> QVariant toVariant(const V& value)
{
    if constexpr (std::is_enum_v<V>) {
        return QVariant(int(value));
    } else {
        return QVariant::fromValue(value);
    }
}

// The inverse of toVariant: an enum is rebuilt from its int, and any other type is taken out with
// value<V>().
template <class V> V fromVariant(const QVariant& value)
{
    if constexpr (std::is_enum_v<V>) {
        return V(value.toInt());
    } else {
        return value.value<V>();
    }
}

// Picks the row type from the C++ value type at compile time. Enums are tested first so that an
// enum class never reaches the int test. Any type not listed here must be QString, or the
// static_assert stops the build.
template <class V> constexpr ValueType valueTypeOf()
{
    if constexpr (std::is_enum_v<V>) {
        return ValueType::Enumeration;
    } else if constexpr (std::is_same_v<V, bool>) {
        return ValueType::Bool;
    } else if constexpr (std::is_same_v<V, int>) {
        return ValueType::Integer;
    } else if constexpr (std::is_same_v<V, double>) {
        return ValueType::Number;
    } else if constexpr (std::is_same_v<V, QColor>) {
        return ValueType::Color;
    } else if constexpr (std::is_same_v<V, QByteArray>) {
        return ValueType::Bytes;
    } else {
        static_assert(std::is_same_v<V, QString>);
        return ValueType::Text;
    }
}

// Text has no case of its own and falls through to the Text editor. MultiLineText is only set by
// Row::multiLine, so that row gets the multi-line editor only if multiLine() runs before
// inspect().
EditorKind editorFor(ValueType type)
{
    switch (type) {
    case ValueType::MultiLineText:
        return EditorKind::MultiLineText;
    case ValueType::Integer:
        return EditorKind::Integer;
    case ValueType::Number:
        return EditorKind::Number;
    case ValueType::Bool:
        return EditorKind::Bool;
    case ValueType::Enumeration:
        return EditorKind::Choice;
    case ValueType::Color:
        return EditorKind::Color;
    case ValueType::Bytes:
        return EditorKind::Image;
    case ValueType::Text:
        break;
    }
    return EditorKind::Text;
}

QStringList latin(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

// Builds one row; the chained calls read like the row's columns.
class Row {
public:
    explicit Row(PropertyRow row) : m_row(std::move(row)) {}
    // Lets a Row be placed straight into the initializer lists passed to append; each conversion
    // hands back a copy of the row.
    operator PropertyRow() const { return m_row; }

    // An invalid default makes isDefaultValue return false for every value, so the value is never
    // treated as equal to its default.
    Row& always()
    {
        m_row.defaultValue = QVariant();
        return *this;
    }
    // The message is kept untranslated and still holds its %1 placeholder.
    Row& required(const char* message)
    {
        m_row.requiredMessage = QString::fromLatin1(message);
        return *this;
    }
    Row& multiLine()
    {
        m_row.type = ValueType::MultiLineText;
        return *this;
    }
    // Index i is the stored text of the enumerator whose int is i. storedText and parseStored both
    // rely on that, so the list must follow the enum's order.
    Row& names(std::initializer_list<const char*> stored)
    {
        m_row.storedNames = latin(stored);
        return *this;
    }
    Row& since(int minorVersion)
    {
        m_row.sinceMinor = minorVersion;
        return *this;
    }
    // Replaces any validator set earlier on this row.
    Row& check(PropertyRow::Validator validate)
    {
        m_row.validate = validate;
        return *this;
    }
    // Label and group stay untranslated source strings. The editor is chosen from the type the row
    // has at this point, which is why multiLine() has to come first in the chain.
    Row& inspect(const char* key, const char* label, const char* group)
    {
        m_row.key = QString::fromLatin1(key);
        m_row.label = label;
        m_row.group = group;
        m_row.editor = editorFor(m_row.type);
        return *this;
    }
    // For an Enumeration row, the int value indexes this list, so it must follow the enum's order,
    // like names().
    Row& choices(std::vector<const char*> labels)
    {
        m_row.choices = labels;
        return *this;
    }
    // With only a minimum, the maximum is left open as infinity.
    Row& limits(double minimum, double maximum = std::numeric_limits<double>::infinity())
    {
        m_row.minimum = minimum;
        m_row.maximum = maximum;
        return *this;
    }

private:
    PropertyRow m_row;
};

// A stored property reached through the object's accessors.
template <class C, class R, class A>
Row field(const char* stored, R (C::*get)() const, void (C::*set)(A), const std::decay_t<R>& fallback)
{
    using V = std::decay_t<R>;
    // The value type is the getter's return type with reference and const removed, so a getter
    // returning const QString& gives a Text row of QString. The setter's parameter type A only has
    // to accept that value.
    PropertyRow row;
    row.stored = QString::fromLatin1(stored);
    row.type = valueTypeOf<V>();
    // The fallback is kept as a QVariant, so isDefaultValue can compare against it later.
    row.defaultValue = toVariant(fallback);
    // The downcast is unchecked: the row may only be used on objects of class C, which holds as
    // long as each row is used for its own kind's objects.
    row.get = [get](const ReportObject& o) {
        return toVariant<V>((static_cast<const C&>(o).*get)());
    };
    row.set = [set](ReportObject& o, const QVariant& v) {
        (static_cast<C&>(o).*set)(fromVariant<V>(v));
    };
    return Row(std::move(row));
}

// A stored property whose accessors take more than the one value.
template <class C>
Row custom(const char* stored, ValueType type, QVariant fallback, QVariant (*get)(const C&),
           void (*set)(C&, const QVariant&))
{
    // For properties that have no one-value getter and setter. The fallback is passed in as a
    // QVariant, and an empty one means the value is never treated as default.
    PropertyRow row;
    row.stored = QString::fromLatin1(stored);
    row.type = type;
    row.defaultValue = std::move(fallback);
    row.get = [get](const ReportObject& o) {
        return get(static_cast<const C&>(o));
    };
    row.set = [set](ReportObject& o, const QVariant& v) {
        set(static_cast<C&>(o), v);
    };
    return Row(std::move(row));
}

// An inspector-only view of stored values.
template <class C>
Row derived(ValueType type, const std::function<QVariant(const C&)>& get,
            const std::function<void(C&, const QVariant&)>& set)
{
    // No stored name and no default. These rows exist only for the inspector and read and write
    // the object through the stored properties' accessors.
    PropertyRow row;
    row.type = type;
    row.get = [get](const ReportObject& o) {
        return get(static_cast<const C&>(o));
    };
    row.set = [set](ReportObject& o, const QVariant& v) {
        set(static_cast<C&>(o), v);
    };
    return Row(std::move(row));
}

// One bit of a flags property as a checkbox.
template <class C> Row flag(int (C::*get)() const, void (C::*set)(int), int bit)
{
    // Reads the whole flags value, sets or clears one bit, and writes the whole value back. For
    // example, flags 5 with bit 2 switched on gives 7, and flags 5 with bit 4 switched off gives
    // 1.
    return derived<C>(
        ValueType::Bool, [get, bit](const C& o) { return QVariant(((o.*get)() & bit) != 0); },
        [get, set, bit](C& o, const QVariant& v) { (o.*set)(v.toBool() ? ((o.*get)() | bit) : ((o.*get)() & ~bit)); });
}

// ---- the parts objects are made of ---------------------------------------------------------------

void append(std::vector<PropertyRow>& rows, std::initializer_list<PropertyRow> part)
{
    // Adds the part's rows at the end, after whatever rows the kind already has.
    rows.insert(rows.end(), part.begin(), part.end());
}

// Every kind starts with these rows. A page keeps its tag in the template, but its tag row gets no
// key, so the inspector never shows a tag for pages.
void objectPart(std::vector<PropertyRow>& rows, bool isPage)
{
    Row tag = field("tag", &ReportObject::tag, &ReportObject::setTag, 0);
    if (!isPage) {
        tag.inspect("tag", QT_TRANSLATE_NOOP("reportdesigner", "Tag"), "General");
    }
    // The name is marked always(), so it is never treated as equal to its default.
    append(rows, {
                     field("name", &ReportObject::name, &ReportObject::setName, {})
                         .always()
                         .inspect("name", QT_TRANSLATE_NOOP("reportdesigner", "Name"), "General"),
                     tag,
                 });
}

// Only width and height are bounded below by 0 in the inspector. Left and top can take any value.
void geometryPart(std::vector<PropertyRow>& rows)
{
    append(rows, {
                     field("left", &ReportObject::left, &ReportObject::setLeft, 0)
                         .inspect("left", QT_TRANSLATE_NOOP("reportdesigner", "Left"), "Position"),
                     field("top", &ReportObject::top, &ReportObject::setTop, 0)
                         .inspect("top", QT_TRANSLATE_NOOP("reportdesigner", "Top"), "Position"),
                     field("width", &ReportObject::width, &ReportObject::setWidth, 0)
                         .inspect("width", QT_TRANSLATE_NOOP("reportdesigner", "Width"), "Position")
                         .limits(0),
                     field("height", &ReportObject::height, &ReportObject::setHeight, 0)
                         .inspect("height", QT_TRANSLATE_NOOP("reportdesigner", "Height"), "Position")
                         .limits(0),
                 });
}

// The frame lines are one stored flags value with no key of their own; the four flag rows show its
// bits as checkboxes. defaultFrame lets each kind choose which lines it has by default.
void viewPart(std::vector<PropertyRow>& rows, int defaultFrame)
{
    append(rows,
           {
               field("frame", &View::frameLines, &View::setFrameLines, defaultFrame),
               flag(&View::frameLines, &View::setFrameLines, View::FrameLeft)
                   .inspect("frameLeft", QT_TRANSLATE_NOOP("reportdesigner", "Frame left"), "Frame"),
               flag(&View::frameLines, &View::setFrameLines, View::FrameTop)
                   .inspect("frameTop", QT_TRANSLATE_NOOP("reportdesigner", "Frame top"), "Frame"),
               flag(&View::frameLines, &View::setFrameLines, View::FrameRight)
                   .inspect("frameRight", QT_TRANSLATE_NOOP("reportdesigner", "Frame right"), "Frame"),
               flag(&View::frameLines, &View::setFrameLines, View::FrameBottom)
                   .inspect("frameBottom", QT_TRANSLATE_NOOP("reportdesigner", "Frame bottom"), "Frame"),
               field("frameWidth", &View::frameWidth, &View::setFrameWidth, 1)
                   .inspect("frameWidth", QT_TRANSLATE_NOOP("reportdesigner", "Frame width"), "Frame")
                   .limits(0),
               field("frameColor", &View::frameColor, &View::setFrameColor, QColor(Qt::black))
                   .inspect("frameColor", QT_TRANSLATE_NOOP("reportdesigner", "Frame colour"), "Frame"),
               field("fill", &View::fillColor, &View::setFillColor, QColor())
                   .inspect("fillColor", QT_TRANSLATE_NOOP("reportdesigner", "Fill colour"), "Frame"),
               field("visible", &View::isVisible, &View::setVisible, true)
                   .inspect("visible", QT_TRANSLATE_NOOP("reportdesigner", "Visible"), "General"),
               field("shiftMode", &View::shiftMode, &View::setShiftMode, View::ShiftMode::WhenBelow)
                   .names({"WhenBelow", "WhenOverlapped", "Never"})
                   .inspect("shiftMode", QT_TRANSLATE_NOOP("reportdesigner", "Move down with growth above"), "General")
                   .choices({QT_TRANSLATE_NOOP("reportdesigner", "When below"),
                             QT_TRANSLATE_NOOP("reportdesigner", "When overlapped"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Never")}),
           });
}

// The same two rows go to every bound view: memos, pictures and QR codes.
void bindingPart(std::vector<PropertyRow>& rows)
{
    append(rows, {
                     field("dataSet", &BoundView::dataSet, &BoundView::setDataSet, {})
                         .inspect("dataSet", QT_TRANSLATE_NOOP("reportdesigner", "Data set"), "Data"),
                     field("dataField", &BoundView::dataField, &BoundView::setDataField, {})
                         .inspect("dataField", QT_TRANSLATE_NOOP("reportdesigner", "Data field"), "Data"),
                 });
}

// Both sides must lie between 10 and 5000 mm, inclusive. An empty string means the size is fine.
QString paperSizeFault(const ReportPage& page)
{
    if (page.paperWidthMm() < 10 || page.paperHeightMm() < 10 || page.paperWidthMm() > 5000 ||
        page.paperHeightMm() > 5000) {
        return QCoreApplication::translate("report", "the paper size %1 x %2 mm is out of range")
            .arg(common::isolatedWhenRightToLeft(page.paperWidthMm()))
            .arg(common::isolatedWhenRightToLeft(page.paperHeightMm()));
    }
    return {};
}

// This asks the page itself, so the sheet size, orientation and all four margins count. For
// example, a sheet 210 mm wide with margins of 100 and 110 mm leaves a content width of 0, which
// is a fault.
QString marginFault(const ReportPage& page)
{
    if (page.contentWidth() <= 0 || page.contentHeight() <= 0) {
        return QCoreApplication::translate("report", "the margins leave no room on the page");
    }
    return {};
}

// Turns a fault function written for class C into the validator signature, which takes any
// ReportObject. It downcasts without checking, the same way the get and set lambdas do.
template <class C, QString (*fault)(const C&)> QString checked(const ReportObject& object)
{
    return fault(static_cast<const C&>(object));
}

// The index of a name in this list is the value of the "paperName" choice, and the last entry,
// "Custom", doubles as the choice shown for any name not in the list. Only the non-ISO names are
// marked for translation.
const std::vector<const char*> kPaperChoices = {"A3",
                                                "A4",
                                                "A5",
                                                "A6",
                                                QT_TRANSLATE_NOOP("reportdesigner", "Letter"),
                                                QT_TRANSLATE_NOOP("reportdesigner", "Legal"),
                                                QT_TRANSLATE_NOOP("reportdesigner", "Roll 80 mm"),
                                                QT_TRANSLATE_NOOP("reportdesigner", "Roll 58 mm"),
                                                QT_TRANSLATE_NOOP("reportdesigner", "Custom")};

// Untranslated names, because they are compared with the name stored on the page.
QStringList paperChoices()
{
    QStringList list;
    for (const char* name : kPaperChoices) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

// side is 0 for left, 1 for top, 2 for right and 3 for bottom, the same order as setMarginsMm. The
// row has no default, so the margin is never treated as default.
Row margin(const char* stored, const char* label, int side)
{
    // Margins are set together; each row changes its own side.
    static constexpr double (ReportPage::*sides[4])() const = {&ReportPage::leftMarginMm, &ReportPage::topMarginMm,
                                                               &ReportPage::rightMarginMm, &ReportPage::bottomMarginMm};
    PropertyRow row;
    row.stored = QString::fromLatin1(stored);
    row.type = ValueType::Number;
    row.get = [side](const ReportObject& o) {
        return QVariant((static_cast<const ReportPage&>(o).*sides[side])());
    };
    row.set = [side](ReportObject& o, const QVariant& v) {
        auto& page = static_cast<ReportPage&>(o);
        // ReportPage only sets all four margins at once. The setter therefore reads all four,
        // replaces one and writes them back: with margins 10, 10, 10, 10 and top set to 25, the
        // call is setMarginsMm(10, 25, 10, 10).
        double m[4] = {page.leftMarginMm(), page.topMarginMm(), page.rightMarginMm(), page.bottomMarginMm()};
        m[side] = v.toDouble();
        page.setMarginsMm(m[0], m[1], m[2], m[3]);
    };
    row.validate = checked<ReportPage, marginFault>;
    // One row serves both the template and the inspector, because the stored name is also used as
    // the key.
    return Row(std::move(row)).inspect(stored, label, "Paper").limits(0);
}

// A paper size typed into the inspector makes the paper custom.
Row paperSide(const char* key, const char* label, bool width)
{
    // Changing one side keeps the other as it is. The lower limit of 10 matches the smallest size
    // paperSizeFault accepts.
    return derived<ReportPage>(
               ValueType::Number,
               [width](const ReportPage& page) { return QVariant(width ? page.paperWidthMm() : page.paperHeightMm()); },
               [width](ReportPage& page, const QVariant& v) {
                   page.setPaperSizeMm(width ? v.toDouble() : page.paperWidthMm(),
                                       width ? page.paperHeightMm() : v.toDouble());
                   // This runs after the size is set, and per the page's own description "Custom"
                   // keeps the millimetres, so the size just typed stays.
                   page.setPaperName(QStringLiteral("Custom"));
               })
        .inspect(key, label, "Paper")
        .limits(10);
}

// "paper" is stored but has no inspector key. The inspector edits it through the "paperName"
// choice and edits the millimetres through paperSide rows. The separate stored paperWidth and
// paperHeight rows have empty defaults, so they are never treated as default.
void reportPageRows(std::vector<PropertyRow>& rows)
{
    append(
        rows,
        {
            field("paper", &ReportPage::paperName, &ReportPage::setPaperName, {}).always(),
            derived<ReportPage>(
                ValueType::Enumeration,
                [](const ReportPage& page) {
                    const QStringList names = paperChoices();
                    const qsizetype index = names.indexOf(page.paperName());
                    // For example, "A4" is found at index 1, and an unknown name such as "B5"
                    // gives -1, which shows as index 8, "Custom".
                    return QVariant(int(index < 0 ? names.size() - 1 : index));
                },
                [](ReportPage& page, const QVariant& v) {
                    // value() gives an empty string for an index outside the list.
                    const QString name = paperChoices().value(v.toInt());
                    page.setPaperName(name);
                    // The name is set first, filling in the millimetres for a known size, and the
                    // roll preset is then applied with the same name.
                    page.applyRollPreset(name);
                })
                .inspect("paperName", QT_TRANSLATE_NOOP("reportdesigner", "Paper"), "Paper")
                .choices(kPaperChoices),
            custom<ReportPage>(
                "paperWidth", ValueType::Number, {}, [](const ReportPage& p) { return QVariant(p.paperWidthMm()); },
                [](ReportPage& p, const QVariant& v) { p.setPaperSizeMm(v.toDouble(), p.paperHeightMm()); })
                .check(checked<ReportPage, paperSizeFault>),
            paperSide("paperWidth", QT_TRANSLATE_NOOP("reportdesigner", "Paper width (mm)"), true),
            custom<ReportPage>(
                "paperHeight", ValueType::Number, {}, [](const ReportPage& p) { return QVariant(p.paperHeightMm()); },
                [](ReportPage& p, const QVariant& v) { p.setPaperSizeMm(p.paperWidthMm(), v.toDouble()); })
                .check(checked<ReportPage, paperSizeFault>),
            paperSide("paperHeight", QT_TRANSLATE_NOOP("reportdesigner", "Paper height (mm)"), false),
            field("orientation", &ReportPage::orientation, &ReportPage::setOrientation,
                  ReportPage::Orientation::Portrait)
                .names({"Portrait", "Landscape"})
                .inspect("orientation", QT_TRANSLATE_NOOP("reportdesigner", "Orientation"), "Paper")
                .choices({QT_TRANSLATE_NOOP("reportdesigner", "Portrait"),
                          QT_TRANSLATE_NOOP("reportdesigner", "Landscape")}),
            margin("leftMargin", QT_TRANSLATE_NOOP("reportdesigner", "Left margin (mm)"), 0),
            margin("topMargin", QT_TRANSLATE_NOOP("reportdesigner", "Top margin (mm)"), 1),
            margin("rightMargin", QT_TRANSLATE_NOOP("reportdesigner", "Right margin (mm)"), 2),
            margin("bottomMargin", QT_TRANSLATE_NOOP("reportdesigner", "Bottom margin (mm)"), 3),
            field("roll", &ReportPage::isRoll, &ReportPage::setRoll, false)
                .since(3)
                .inspect("roll", QT_TRANSLATE_NOOP("reportdesigner", "Height grows with content (roll)"), "Paper"),
            field("background", &ReportPage::backgroundImage, &ReportPage::setBackgroundImage, QByteArray())
                .since(3)
                .inspect("background", QT_TRANSLATE_NOOP("reportdesigner", "Background picture (designer only)"), "Paper"),
        });
}

// A band must print between 0 and 100000 rows, inclusive. The %1 is the band's name.
QString rowCountFault(const Band& band)
{
    return band.rowCount() < 0 || band.rowCount() > 100000
               ? QCoreApplication::translate("report", "the band \"%1\" must print 0 to 100000 rows")
                     .arg(common::isolatedWhenRightToLeft(band.name()))
               : QString();
}

// A band must have between 1 and 100 columns, inclusive.
QString columnsFault(const Band& band)
{
    return band.columns() < 1 || band.columns() > 100
               ? QCoreApplication::translate("report", "the band \"%1\" must have 1 to 100 columns")
                     .arg(common::isolatedWhenRightToLeft(band.name()))
               : QString();
}

// The type is always written and carries a required message, and its six stored names follow
// Band::Type. nameStemOf also reads these names to name new bands.
void bandRows(std::vector<PropertyRow>& rows)
{
    append(rows,
           {
               field("type", &Band::type, &Band::setType, Band::Type::MasterData)
                   .always()
                   .required("the band \"%1\" has no type")
                   .names({"ReportTitle", "PageHeader", "MasterData", "DetailData", "PageFooter", "ReportSummary"})
                   .inspect("bandType", QT_TRANSLATE_NOOP("reportdesigner", "Band type"), "Band")
                   .choices({QT_TRANSLATE_NOOP("reportdesigner", "Report Title"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Page Header"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Master Data"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Detail Data"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Page Footer"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Report Summary")}),
               field("dataSet", &Band::dataSet, &Band::setDataSet, {})
                   .inspect("dataSet", QT_TRANSLATE_NOOP("reportdesigner", "Data set"), "Data"),
               field("master", &Band::master, &Band::setMaster, {})
                   .inspect("master", QT_TRANSLATE_NOOP("reportdesigner", "Master band"), "Band"),
               field("rowCount", &Band::rowCount, &Band::setRowCount, 1)
                   .check(checked<Band, rowCountFault>)
                   .inspect("rowCount", QT_TRANSLATE_NOOP("reportdesigner", "Rows without data set"), "Band")
                   .limits(0),
               field("columns", &Band::columns, &Band::setColumns, 1)
                   .check(checked<Band, columnsFault>)
                   .inspect("columns", QT_TRANSLATE_NOOP("reportdesigner", "Columns"), "Band")
                   .limits(1),
               field("columnWidth", &Band::columnWidth, &Band::setColumnWidth, 0)
                   .inspect("columnWidth", QT_TRANSLATE_NOOP("reportdesigner", "Column width"), "Band")
                   .limits(0),
               field("columnGap", &Band::columnGap, &Band::setColumnGap, 0)
                   .inspect("columnGap", QT_TRANSLATE_NOOP("reportdesigner", "Column gap"), "Band")
                   .limits(0),
           });
}

// Zero fails, and so does a height whose absolute value is over 2000. Negative heights are
// allowed, since templates write them that way.
QString fontHeightFault(const MemoView& memo)
{
    return memo.fontHeight() == 0 || std::abs(memo.fontHeight()) > 2000
               ? QCoreApplication::translate("report", "the font height of \"%1\" is out of range")
                     .arg(common::isolatedWhenRightToLeft(memo.name()))
               : QString();
}

// Text rows come first, then the binding rows, then font and layout. "fontHeight" and "fontStyle"
// are stored without a key and are shown through the point-size row and the four flag rows.
void memoRows(std::vector<PropertyRow>& rows)
{
    append(rows, {field("text", &MemoView::text, &MemoView::setText, {})
                      .multiLine()
                      .inspect("text", QT_TRANSLATE_NOOP("reportdesigner", "Text"), "Text")});
    bindingPart(rows);
    append(rows,
           {
               field("fontFamily", &MemoView::fontFamily, &MemoView::setFontFamily, {})
                   .inspect("fontFamily", QT_TRANSLATE_NOOP("reportdesigner", "Font"), "Font"),
               // Template authors write the height in pixels, negative; the inspector shows points.
               derived<MemoView>(
                   ValueType::Number,
                   [](const MemoView& memo) { return QVariant(std::abs(memo.fontHeight()) * 72.0 / 96.0); },
                   [](MemoView& memo, const QVariant& v) {
                       // Points become pixels at 96/72 and are rounded, never to less than 1
                       // pixel, then stored as a negative height. For example, 10 pt gives 13.33,
                       // which rounds to 13 and is stored as -13; that reads back as 9.75 pt.
                       // Likewise 0.2 pt rounds to 0, is raised to 1 and is stored as -1.
                       memo.setFontHeight(-std::max(1, int(std::lround(v.toDouble() * 96.0 / 72.0))));
                   })
                   .inspect("fontSize", QT_TRANSLATE_NOOP("reportdesigner", "Font size (pt)"), "Font"),
               field("fontHeight", &MemoView::fontHeight, &MemoView::setFontHeight, -13)
                   .check(checked<MemoView, fontHeightFault>),
               field("fontStyle", &MemoView::fontStyle, &MemoView::setFontStyle, 0),
               flag(&MemoView::fontStyle, &MemoView::setFontStyle, MemoView::Bold)
                   .inspect("bold", QT_TRANSLATE_NOOP("reportdesigner", "Bold"), "Font"),
               flag(&MemoView::fontStyle, &MemoView::setFontStyle, MemoView::Italic)
                   .inspect("italic", QT_TRANSLATE_NOOP("reportdesigner", "Italic"), "Font"),
               flag(&MemoView::fontStyle, &MemoView::setFontStyle, MemoView::Underline)
                   .inspect("underline", QT_TRANSLATE_NOOP("reportdesigner", "Underline"), "Font"),
               flag(&MemoView::fontStyle, &MemoView::setFontStyle, MemoView::StrikeOut)
                   .inspect("strikeOut", QT_TRANSLATE_NOOP("reportdesigner", "Strike out"), "Font"),
               field("textColor", &MemoView::textColor, &MemoView::setTextColor, QColor(Qt::black))
                   .inspect("textColor", QT_TRANSLATE_NOOP("reportdesigner", "Text colour"), "Font"),
               field("hAlign", &MemoView::hAlign, &MemoView::setHAlign, MemoView::HAlign::Left)
                   .names({"Left", "Center", "Right", "Justify"})
                   .inspect("hAlign", QT_TRANSLATE_NOOP("reportdesigner", "Horizontal alignment"), "Text")
                   .choices({QT_TRANSLATE_NOOP("reportdesigner", "Left"), QT_TRANSLATE_NOOP("reportdesigner", "Centre"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Right"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Justify")}),
               field("vAlign", &MemoView::vAlign, &MemoView::setVAlign, MemoView::VAlign::Top)
                   .names({"Top", "Center", "Bottom"})
                   .inspect("vAlign", QT_TRANSLATE_NOOP("reportdesigner", "Vertical alignment"), "Text")
                   .choices({QT_TRANSLATE_NOOP("reportdesigner", "Top"), QT_TRANSLATE_NOOP("reportdesigner", "Centre"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Bottom")}),
               field("wordWrap", &MemoView::wordWrap, &MemoView::setWordWrap, true)
                   .inspect("wordWrap", QT_TRANSLATE_NOOP("reportdesigner", "Word wrap"), "Text"),
               field("direction", &MemoView::direction, &MemoView::setDirection, MemoView::Direction::Auto)
                   .names({"Auto", "LeftToRight", "RightToLeft"})
                   .inspect("direction", QT_TRANSLATE_NOOP("reportdesigner", "Direction"), "Text")
                   .choices({QT_TRANSLATE_NOOP("reportdesigner", "Automatic"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Left to right"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Right to left")}),
               field("stretch", &MemoView::stretch, &MemoView::setStretch, false)
                   .inspect("stretch", QT_TRANSLATE_NOOP("reportdesigner", "Stretch to its text"), "Text"),
               field("shrinkToFit", &MemoView::shrinkToFit, &MemoView::setShrinkToFit, false)
                   .inspect("shrinkToFit", QT_TRANSLATE_NOOP("reportdesigner", "Shrink to fit"), "Text"),
               field("minFontHeight", &MemoView::minFontHeight, &MemoView::setMinFontHeight, 0)
                   .inspect("minFontHeight", QT_TRANSLATE_NOOP("reportdesigner", "Smallest font (px, 0: 60 %)"), "Text")
                   .limits(0, 2000),
           });
}

// The picture bytes are stored under "image" by the last row and reached in the inspector through
// the derived "image" key. The three sizing flags are stored with no key and are shown as the
// single "sizing" choice.
void pictureRows(std::vector<PropertyRow>& rows)
{
    bindingPart(rows);
    append(rows,
           {
               derived<PictureView>(
                   ValueType::Bytes, [](const PictureView& p) { return QVariant(p.imageData()); },
                   [](PictureView& p, const QVariant& v) { p.setImageData(v.toByteArray()); })
                   .inspect("image", QT_TRANSLATE_NOOP("reportdesigner", "Image"), "Picture"),
               // The inspector shows the three as one choice of sizing.
               field("stretch", &PictureView::stretch, &PictureView::setStretch, true),
               field("keepAspect", &PictureView::keepAspect, &PictureView::setKeepAspect, true),
               field("center", &PictureView::center, &PictureView::setCenter, false).since(2),
               derived<PictureView>(
                   ValueType::Enumeration, [](const PictureView& p) { return QVariant(int(p.sizing())); },
                   [](PictureView& p, const QVariant& v) { p.setSizing(PictureView::Sizing(v.toInt())); })
                   .inspect("sizing", QT_TRANSLATE_NOOP("reportdesigner", "Sizing"), "Picture")
                   .choices({QT_TRANSLATE_NOOP("reportdesigner", "Stretch"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Keep aspect ratio"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Centre"),
                             QT_TRANSLATE_NOOP("reportdesigner", "Original size")}),
               field("transparent", &PictureView::isTransparent, &PictureView::setTransparent, false)
                   .inspect("transparent", QT_TRANSLATE_NOOP("reportdesigner", "Transparent"), "Picture"),
               field("transparentColor", &PictureView::transparentColor, &PictureView::setTransparentColor,
                     QColor(Qt::white))
                   .inspect("transparentColor", QT_TRANSLATE_NOOP("reportdesigner", "Transparent colour"), "Picture"),
               field("highQuality", &PictureView::highQuality, &PictureView::setHighQuality, false)
                   .inspect("highQuality", QT_TRANSLATE_NOOP("reportdesigner", "High quality"), "Picture"),
               field("image", &PictureView::imageData, &PictureView::setImageData, {}),
           });
}

// Only 0, 90, 180 and 270 pass. The test for below zero is needed because -90 % 90 is also 0.
QString rotationFault(const QrView& qr)
{
    return qr.rotation() % 90 != 0 || qr.rotation() < 0 || qr.rotation() >= 360
               ? QCoreApplication::translate("report", "the rotation of \"%1\" must be 0, 90, 180 or 270")
                     .arg(common::isolatedWhenRightToLeft(qr.name()))
               : QString();
}

// One check for the three size settings, attached to each of their rows: the quiet zone from 0 to
// 40, and the module size and zoom each above 0 and at most 100. The inspector's own limit on the
// quiet zone is 16.
QString symbolSizeFault(const QrView& qr)
{
    return qr.quietZone() < 0 || qr.quietZone() > 40 || qr.moduleSize() <= 0 || qr.moduleSize() > 100 ||
                   qr.zoom() <= 0 || qr.zoom() > 100
               ? QCoreApplication::translate("report", "the symbol size settings of \"%1\" are out of range")
                     .arg(common::isolatedWhenRightToLeft(qr.name()))
               : QString();
}

// Rotation is stored in degrees under "rotation" and shown as a choice under the key "rotation".
// The choice index is degrees divided by 90, so 270 shows as 3, and choosing 2 writes 180.
void qrRows(std::vector<PropertyRow>& rows)
{
    append(rows, {field("text", &QrView::text, &QrView::setText, {})
                      .multiLine()
                      .inspect("text", QT_TRANSLATE_NOOP("reportdesigner", "Text"), "Text")});
    bindingPart(rows);
    append(
        rows,
        {
            field("errorLevel", &QrView::errorLevel, &QrView::setErrorLevel, QrView::ErrorLevel::M)
                .names({"L", "M", "Q", "H"})
                .inspect("errorLevel", QT_TRANSLATE_NOOP("reportdesigner", "Error correction"), "QR Code")
                .choices({"L", "M", "Q", "H"}),
            field("mode", &QrView::mode, &QrView::setMode, QrView::Mode::Auto)
                .names({"Auto", "Numeric", "Alphanumeric", "Byte"})
                .inspect("qrMode", QT_TRANSLATE_NOOP("reportdesigner", "Encoding"), "QR Code")
                .choices(
                    {QT_TRANSLATE_NOOP("reportdesigner", "Automatic"), QT_TRANSLATE_NOOP("reportdesigner", "Numeric"),
                     QT_TRANSLATE_NOOP("reportdesigner", "Alphanumeric"), QT_TRANSLATE_NOOP("reportdesigner", "Byte")}),
            field("quietZone", &QrView::quietZone, &QrView::setQuietZone, 0)
                .check(checked<QrView, symbolSizeFault>)
                .inspect("quietZone", QT_TRANSLATE_NOOP("reportdesigner", "Quiet zone (modules)"), "QR Code")
                .limits(0, 16),
            field("moduleSize", &QrView::moduleSize, &QrView::setModuleSize, 4)
                .check(checked<QrView, symbolSizeFault>)
                .inspect("moduleSize", QT_TRANSLATE_NOOP("reportdesigner", "Module size"), "QR Code")
                .limits(0.1),
            field("showText", &QrView::showText, &QrView::setShowText, false)
                .inspect("showText", QT_TRANSLATE_NOOP("reportdesigner", "Show text"), "QR Code"),
            field("rotation", &QrView::rotation, &QrView::setRotation, 0).check(checked<QrView, rotationFault>),
            derived<QrView>(
                ValueType::Enumeration, [](const QrView& qr) { return QVariant(qr.rotation() / 90); },
                [](QrView& qr, const QVariant& v) { qr.setRotation(v.toInt() * 90); })
                .inspect("rotation", QT_TRANSLATE_NOOP("reportdesigner", "Rotation"), "QR Code")
                .choices({"0", "90", "180", "270"}),
            field("zoom", &QrView::zoom, &QrView::setZoom, 1)
                .check(checked<QrView, symbolSizeFault>)
                .inspect("zoom", QT_TRANSLATE_NOOP("reportdesigner", "Zoom"), "QR Code")
                .limits(0.1),
            field("color", &QrView::color, &QrView::setColor, QColor(Qt::black))
                .inspect("qrColor", QT_TRANSLATE_NOOP("reportdesigner", "Colour"), "QR Code"),
        });
}

// Line kinds get only width and colour on top of the geometry and view rows.
void lineRows(std::vector<PropertyRow>& rows)
{
    append(rows, {
                     field("lineWidth", &LineView::lineWidth, &LineView::setLineWidth, 1)
                         .inspect("lineWidth", QT_TRANSLATE_NOOP("reportdesigner", "Line width"), "Line")
                         .limits(0),
                     field("color", &LineView::color, &LineView::setColor, QColor(Qt::black))
                         .inspect("lineColor", QT_TRANSLATE_NOOP("reportdesigner", "Line colour"), "Line"),
                 });
}

// Band is the one kind whose constructor also needs a type; a new band starts as MasterData.
template <class T> std::unique_ptr<ReportObject> make(const QString& name)
{
    if constexpr (std::is_same_v<T, Band>) {
        return std::make_unique<Band>(name, Band::Type::MasterData);
    } else {
        return std::make_unique<T>(name);
    }
}

// Every kind gets the object rows first, then the rows its function adds. Placed kinds add the
// geometry rows, and views add the geometry and frame rows before their own.
std::vector<ObjectKindInfo> buildKinds()
{
    std::vector<ObjectKindInfo> kinds;
    const auto add = [&](ObjectKind kind, const char* element, const char* stem,
                         std::unique_ptr<ReportObject> (*create)(const QString&),
                         const std::function<void(std::vector<PropertyRow>&)>& rows) {
        // The rows start empty and are filled in by the calls below.
        ObjectKindInfo info{kind, QString::fromLatin1(element), QString::fromLatin1(stem), create, {}};
        // Pages are told apart here so that objectPart can leave the tag out of their inspector.
        objectPart(info.rows, kind == ObjectKind::DataPage || kind == ObjectKind::ReportPage);
        rows(info.rows);
        kinds.push_back(std::move(info));
    };
    const auto placed = [](void (*own)(std::vector<PropertyRow>&)) {
        return [own](std::vector<PropertyRow>& rows) {
            geometryPart(rows);
            own(rows);
        };
    };
    const auto view = [](int defaultFrame, void (*own)(std::vector<PropertyRow>&)) {
        return [defaultFrame, own](std::vector<PropertyRow>& rows) {
            geometryPart(rows);
            viewPart(rows, defaultFrame);
            own(rows);
        };
    };
    // In ObjectKind order, so that kindInfo() can index.
    add(ObjectKind::DataPage, "DataPage", "Data", make<DataPage>, [](std::vector<PropertyRow>&) {});
    add(ObjectKind::ReportPage, "ReportPage", "Page", make<ReportPage>, reportPageRows);
    add(ObjectKind::Band, "Band", "Band", make<Band>, placed(bandRows));
    add(ObjectKind::Memo, "Memo", "Memo", make<MemoView>, view(0, memoRows));
    add(ObjectKind::Picture, "Picture", "Picture", make<PictureView>, view(0, pictureRows));
    add(ObjectKind::Qr, "Qr", "QRCode", make<QrView>, view(0, qrRows));
    add(ObjectKind::Line, "Line", "Line", make<LineView>, view(0, lineRows));
    // A rectangle has no rows of its own and is the only kind whose frame defaults to all four
    // lines.
    add(ObjectKind::Rect, "Rect", "Rect", make<RectView>, view(View::FrameAll, [](std::vector<PropertyRow>&) {}));
    return kinds;
}

const std::vector<ObjectKindInfo>& kinds()
{
    // Built on the first call and kept for the rest of the run, so rows and pointers taken from it
    // stay valid.
    static const std::vector<ObjectKindInfo> table = buildKinds();
    return table;
}

QString colorText(const QColor& color)
{
    // An invalid colour is written as "none", and parseStored reads "none" back as an invalid
    // colour.
    if (!color.isValid()) {
        return QStringLiteral("none");
    }
    // An opaque colour is written as #rrggbb; any other alpha adds the alpha in front, as
    // #aarrggbb.
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

} // namespace

const ObjectKindInfo& kindInfo(ObjectKind kind)
{
    // Indexes by the enum's value with no search, so it depends on buildKinds adding the kinds in
    // ObjectKind order.
    return kinds()[size_t(kind)];
}

// Searches every kind by its element name and returns nullptr when none matches.
const ObjectKindInfo* kindInfoForElement(QStringView element)
{
    for (const ObjectKindInfo& info : kinds()) {
        if (info.element == element) {
            return &info;
        }
    }
    return nullptr;
}

// Returns the first row of the kind whose inspector key matches, or nullptr.
const PropertyRow* inspectedRow(ObjectKind kind, const QString& key)
{
    for (const PropertyRow& row : propertyRows(kind)) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

const std::vector<const char*>& propertyGroups()
{
    // Translated where they are shown, like the labels and choices.
    static const std::vector<const char*> groups = {
        QT_TRANSLATE_NOOP("reportdesigner", "General"), QT_TRANSLATE_NOOP("reportdesigner", "Position"),
        QT_TRANSLATE_NOOP("reportdesigner", "Text"),    QT_TRANSLATE_NOOP("reportdesigner", "Data"),
        QT_TRANSLATE_NOOP("reportdesigner", "Font"),    QT_TRANSLATE_NOOP("reportdesigner", "Frame"),
        QT_TRANSLATE_NOOP("reportdesigner", "Picture"), QT_TRANSLATE_NOOP("reportdesigner", "QR Code"),
        QT_TRANSLATE_NOOP("reportdesigner", "Line"),    QT_TRANSLATE_NOOP("reportdesigner", "Band"),
        QT_TRANSLATE_NOOP("reportdesigner", "Paper")};
    return groups;
}

// Bands are named after their type's stored name, for example "PageHeader", found through the
// band's "type" row. All other kinds use their fixed stem.
QString nameStemOf(const ReportObject& object)
{
    if (object.kind() == ObjectKind::Band) {
        for (const PropertyRow& row : propertyRows(ObjectKind::Band)) {
            if (row.stored == QLatin1String("type")) {
                return row.storedNames.value(row.get(object).toInt());
            }
        }
    }
    return kindInfo(object.kind()).nameStem;
}

QString numberText(double value)
{
    // -0 compares equal to 0, so it is written as "0" too.
    if (value == 0) {
        return QStringLiteral("0"); // no "-0"
    }
    // The shortest text that reads back as the same double, for example "2.5" or "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString storedText(const PropertyRow& row, const QVariant& value)
{
    switch (row.type) {
    case ValueType::Text:
    case ValueType::MultiLineText:
        return value.toString();
    case ValueType::Integer:
        return QString::number(value.toInt());
    case ValueType::Number:
        return numberText(value.toDouble());
    case ValueType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ValueType::Enumeration:
        // An enum value outside storedNames gives an empty string.
        return row.storedNames.value(value.toInt());
    case ValueType::Color:
        return colorText(value.value<QColor>());
    case ValueType::Bytes:
        // Bytes are written as Base64, and parseStored decodes them from the same form.
        return QString::fromLatin1(value.toByteArray().toBase64());
    }
    return {};
}

bool isDefaultValue(const PropertyRow& row, const QVariant& value)
{
    // Rows without a default, such as those marked always(), are never treated as default.
    if (!row.defaultValue.isValid()) {
        return false;
    }
    switch (row.type) {
    case ValueType::Text:
    case ValueType::MultiLineText:
        return value.toString() == row.defaultValue.toString();
    case ValueType::Integer:
    case ValueType::Enumeration:
        return value.toInt() == row.defaultValue.toInt();
    case ValueType::Number:
        return value.toDouble() == row.defaultValue.toDouble();
    case ValueType::Bool:
        return value.toBool() == row.defaultValue.toBool();
    case ValueType::Color:
        // Colours are compared by their stored text, so any two invalid colours count as equal.
        return colorText(value.value<QColor>()) == colorText(row.defaultValue.value<QColor>());
    case ValueType::Bytes:
        return value.toByteArray() == row.defaultValue.toByteArray();
    }
    return false;
}

// Returns an invalid QVariant and sets *fault when the text cannot be read, so fault must point to
// a string for every type that can fail. Text rows take the text as it is.
QVariant parseStored(const PropertyRow& row, const QString& text, const QString& objectName, QString* fault)
{
    // One whole sentence per fault: the translation orders the attribute, the fault and the value as
    // its language does.
    const auto bad = [&](const QString& sentence) {
        *fault =
            sentence.arg(common::isolatedWhenRightToLeft(row.stored), common::isolatedWhenRightToLeft(text.left(40)));
        return QVariant();
    };
    bool ok = false;
    switch (row.type) {
    case ValueType::Text:
    case ValueType::MultiLineText:
        return text;
    case ValueType::Integer: {
        // Surrounding spaces are dropped before reading, so " 12 " reads as 12.
        const int result = text.trimmed().toInt(&ok);
        return ok ? QVariant(result)
                  : bad(QCoreApplication::translate("report", "the attribute \"%1\" is not a whole number: \"%2\""));
    }
    case ValueType::Number: {
        const double result = text.trimmed().toDouble(&ok);
        // -0 reads as 0, which is how it is written
        return ok && std::isfinite(result)
                   ? QVariant(result + 0.0)
                   : bad(QCoreApplication::translate("report", "the attribute \"%1\" is not a number: \"%2\""));
    }
    case ValueType::Bool:
        // Only the exact lowercase words are read, with no trimming, so "True" or " true" is a
        // fault.
        if (text == QLatin1String("true") || text == QLatin1String("false")) {
            return text == QLatin1String("true");
        }
        return bad(QCoreApplication::translate("report", "the attribute \"%1\" is not true or false: \"%2\""));
    case ValueType::Enumeration: {
        // The stored name must match exactly, case included.
        const qsizetype index = row.storedNames.indexOf(text);
        return index >= 0
                   ? QVariant(int(index))
                   : bad(QCoreApplication::translate("report", "the attribute \"%1\" has an unknown value: \"%2\""));
    }
    case ValueType::Color: {
        if (text == QLatin1String("none")) {
            return QColor();
        }
        const QColor result = QColor::fromString(text);
        // Only "none" or text starting with '#' is read as a colour, so a colour name that
        // QColor::fromString would accept is still a fault.
        return text.startsWith(QLatin1Char('#')) && result.isValid()
                   ? QVariant(result)
                   : bad(QCoreApplication::translate("report", "the attribute \"%1\" is not a colour: \"%2\""));
    }
    case ValueType::Bytes: {
        // Empty text is an empty picture.
        if (text.isEmpty()) {
            return QByteArray();
        }
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // With AbortOnBase64DecodingErrors, any bad character makes the result false. This message
        // names the object rather than quoting the text.
        if (!decoded) {
            *fault = QCoreApplication::translate("report", "the %1 of \"%2\" is not valid Base64")
                         .arg(common::isolatedWhenRightToLeft(row.stored), common::isolatedWhenRightToLeft(objectName));
            return {};
        }
        return *decoded;
    }
    }
    return {};
}

void copyProperties(const ReportObject& from, ReportObject& to)
{
    // Only stored rows are copied, since the derived rows show the same data. The setters downcast
    // to the class of from's kind, so to must be of the same kind.
    for (const PropertyRow& row : propertyRows(from.kind())) {
        if (row.isStored()) {
            row.set(to, row.get(from));
        }
    }
}

} // namespace report
