/*
 * Describes every editable property of report objects in one static table. Each entry holds a key,
 * an untranslated label and group, an editor type, a function that lists choices, a test of which
 * objects it applies to, and a getter and setter that exchange QVariant. propertiesOf and
 * commonProperties turn the entries that apply into PropertyInfo records with translated text, in
 * table order. propertyValue and setPropertyValue look a key up and do nothing for an object it
 * does not apply to. Setters clamp or floor what they receive before storing it. Choice properties
 * exchange an index into their choice list.
 */
#include "platform/reportdesigner/objectproperties.h"

#include "platform/report/band.h"
#include "platform/report/lineview.h"
#include "platform/report/memoview.h"
#include "platform/report/page.h"
#include "platform/report/pictureview.h"
#include "platform/report/qrview.h"
#include "platform/report/rectview.h"

#include <QColor>
#include <QCoreApplication>

#include <functional>

namespace reportdesigner {

using namespace report;

namespace {

// Labels and groups stay as untranslated C strings in the table and pass through this function
// only when a PropertyInfo is built. The table is built once, yet each call follows the current
// translation.
QString tr(const char* text)
{
    return QCoreApplication::translate("reportdesigner", text);
}

// One property. key is what find matches. applies decides whether get and set may be called on an
// object. get and set cast the object unchecked, so they rely on applies having been true.
struct Descriptor {
    const char* key;
    const char* label;
    const char* group;
    PropertyType type;
    QStringList (*choices)();
    std::function<bool(const ReportObject&)> applies;
    std::function<QVariant(const ReportObject&)> get;
    std::function<void(ReportObject&, const QVariant&)> set;
};

// A dynamic_cast, so it also matches derived classes: is<View> holds for every view kind.
template <class T> bool is(const ReportObject& o)
{
    return dynamic_cast<const T*>(&o) != nullptr;
}
// An unchecked static_cast. Callers test the type first, through is or through the entry's
// applies.
template <class T> const T& as(const ReportObject& o)
{
    return static_cast<const T&>(o);
}
template <class T> T& as(ReportObject& o)
{
    return static_cast<T&>(o);
}

// Every object except pages, so pages get no tag or position rows.
bool anyObject(const ReportObject& o)
{
    return !o.isPage();
}

// The choice list for entries that are not PropertyType::Choice.
QStringList noChoices()
{
    return {};
}
// The position of each entry is the enum value the setter casts the index to, as with the other
// choice lists below.
QStringList hAligns()
{
    return {tr("Left"), tr("Centre"), tr("Right"), tr("Justify")};
}
QStringList vAligns()
{
    return {tr("Top"), tr("Centre"), tr("Bottom")};
}
QStringList directions()
{
    return {tr("Automatic"), tr("Left to right"), tr("Right to left")};
}
QStringList shiftModes()
{
    return {tr("When below"), tr("When overlapped"), tr("Never")};
}
// Six entries, matching the setter's clamp to 0..5.
QStringList bandTypes()
{
    return {tr("Report Title"), tr("Page Header"), tr("Master Data"),
            tr("Detail Data"),  tr("Page Footer"), tr("Report Summary")};
}
// The letters are not translated.
QStringList errorLevels()
{
    return {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("Q"), QStringLiteral("H")};
}
QStringList qrModes()
{
    return {tr("Automatic"), tr("Numeric"), tr("Alphanumeric"), tr("Byte")};
}
// An index times 90 gives the stored angle.
QStringList rotations()
{
    return {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")};
}
QStringList orientations()
{
    return {tr("Portrait"), tr("Landscape")};
}
// "Custom" is last on purpose. The getter shows it for any paper name not in this list, and the
// size setters switch a page to it.
QStringList paperNames()
{
    return {QStringLiteral("A3"),     QStringLiteral("A4"),    QStringLiteral("A5"),    QStringLiteral("A6"),
            QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("Custom")};
}

// The data binding of memos, pictures and QR codes.
QString boundDataSet(const ReportObject& o)
{
    if (is<MemoView>(o)) {
        return as<MemoView>(o).dataSet();
    }
    if (is<PictureView>(o)) {
        return as<PictureView>(o).dataSet();
    }
    return as<QrView>(o).dataSet();
}
QString boundField(const ReportObject& o)
{
    if (is<MemoView>(o)) {
        return as<MemoView>(o).dataField();
    }
    if (is<PictureView>(o)) {
        return as<PictureView>(o).dataField();
    }
    return as<QrView>(o).dataField();
}
void setBoundDataSet(ReportObject& o, const QString& value)
{
    if (is<MemoView>(o)) {
        as<MemoView>(o).setDataSet(value);
    } else if (is<PictureView>(o)) {
        as<PictureView>(o).setDataSet(value);
    } else {
        as<QrView>(o).setDataSet(value);
    }
}
void setBoundField(ReportObject& o, const QString& value)
{
    if (is<MemoView>(o)) {
        as<MemoView>(o).setDataField(value);
    } else if (is<PictureView>(o)) {
        as<PictureView>(o).setDataField(value);
    } else {
        as<QrView>(o).setDataField(value);
    }
}
// True for exactly the three kinds the bound data helpers handle.
bool isBindable(const ReportObject& o)
{
    return is<MemoView>(o) || is<PictureView>(o) || is<QrView>(o);
}

Descriptor frameSide(const char* key, const char* label, int flag)
{
    return {key,
            label,
            "Frame",
            PropertyType::Bool,
            noChoices,
            is<View>,
            [flag](const ReportObject& o) { return QVariant((as<View>(o).frameLines() & flag) != 0); },
            [flag](ReportObject& o, const QVariant& v) {
                View& view = as<View>(o);
                view.setFrameLines(v.toBool() ? (view.frameLines() | flag) : (view.frameLines() & ~flag));
            }};
}

// The same bit toggling as frameSide, applied to a memo's font style flags.
Descriptor fontStyleFlag(const char* key, const char* label, int flag)
{
    return {key,
            label,
            "Font",
            PropertyType::Bool,
            noChoices,
            is<MemoView>,
            [flag](const ReportObject& o) { return QVariant((as<MemoView>(o).fontStyle() & flag) != 0); },
            [flag](ReportObject& o, const QVariant& v) {
                MemoView& memo = as<MemoView>(o);
                memo.setFontStyle(v.toBool() ? (memo.fontStyle() | flag) : (memo.fontStyle() & ~flag));
            }};
}

// Side 0 is left, 1 top, 2 right; any other value reads the bottom margin.
double marginOf(const ReportPage& page, int side)
{
    switch (side) {
    case 0:
        return page.leftMarginMm();
    case 1:
        return page.topMarginMm();
    case 2:
        return page.rightMarginMm();
    default:
        return page.bottomMarginMm();
    }
}

// The page sets its margins only all four together. So the setter reads all four, replaces the one
// for this side (floored at 0 mm) and writes them all back.
Descriptor margin(const char* key, const char* label, int side)
{
    return {key,
            label,
            "Paper",
            PropertyType::Number,
            noChoices,
            is<ReportPage>,
            [side](const ReportObject& o) { return QVariant(marginOf(as<ReportPage>(o), side)); },
            [side](ReportObject& o, const QVariant& v) {
                ReportPage& page = as<ReportPage>(o);
                double m[4] = {page.leftMarginMm(), page.topMarginMm(), page.rightMarginMm(), page.bottomMarginMm()};
                m[side] = std::max(0.0, v.toDouble());
                page.setMarginsMm(m[0], m[1], m[2], m[3]);
            }};
}

// Built once, on the first call. The entry order is the order in which propertiesOf and
// commonProperties list properties.
const std::vector<Descriptor>& descriptors()
{
    static const std::vector<Descriptor> table = {
        {"name", "Name", "General", PropertyType::Text, noChoices, [](const ReportObject&) { return true; },
         [](const ReportObject& o) { return QVariant(o.name()); },
         [](ReportObject& o, const QVariant& v) {
             // The name applies to every object, pages included. It is stored trimmed.
             o.setName(v.toString().trimmed());
         }},
        {"tag", "Tag", "General", PropertyType::Integer, noChoices, anyObject,
         [](const ReportObject& o) { return QVariant(o.tag()); },
         [](ReportObject& o, const QVariant& v) {
             o.setTag(v.toInt());
         }},
        {"visible", "Visible", "General", PropertyType::Bool, noChoices, is<View>,
         [](const ReportObject& o) { return QVariant(as<View>(o).isVisible()); },
         [](ReportObject& o, const QVariant& v) {
             as<View>(o).setVisible(v.toBool());
         }},
        {"shiftMode", "Move down with growth above", "General", PropertyType::Choice, shiftModes, is<View>,
         [](const ReportObject& o) { return QVariant(int(as<View>(o).shiftMode())); },
         [](ReportObject& o, const QVariant& v) {
             // The clamp keeps the value among the three shiftModes entries.
             as<View>(o).setShiftMode(View::ShiftMode(std::clamp(v.toInt(), 0, 2)));
         }},
        {"left", "Left", "Position", PropertyType::Number, noChoices, anyObject,
         [](const ReportObject& o) { return QVariant(o.left()); },
         [](ReportObject& o, const QVariant& v) {
             // Position may be negative; only width and height are floored at 0.
             o.setLeft(v.toDouble());
         }},
        {"top", "Top", "Position", PropertyType::Number, noChoices, anyObject,
         [](const ReportObject& o) { return QVariant(o.top()); },
         [](ReportObject& o, const QVariant& v) {
             o.setTop(v.toDouble());
         }},
        {"width", "Width", "Position", PropertyType::Number, noChoices, anyObject,
         [](const ReportObject& o) { return QVariant(o.width()); },
         [](ReportObject& o, const QVariant& v) {
             o.setWidth(std::max(0.0, v.toDouble()));
         }},
        {"height", "Height", "Position", PropertyType::Number, noChoices, anyObject,
         [](const ReportObject& o) { return QVariant(o.height()); },
         [](ReportObject& o, const QVariant& v) {
             o.setHeight(std::max(0.0, v.toDouble()));
         }},
        // Text
        {"text", "Text", "Text", PropertyType::MultiLineText, noChoices,
         [](const ReportObject& o) { return is<MemoView>(o) || is<QrView>(o); },
         [](const ReportObject& o) {
             // Only memos and QR codes pass applies, so anything that is not a memo is a QR code.
             return QVariant(is<MemoView>(o) ? as<MemoView>(o).text() : as<QrView>(o).text());
         },
         [](ReportObject& o, const QVariant& v) {
             if (is<MemoView>(o)) {
                 as<MemoView>(o).setText(v.toString());
             } else {
                 as<QrView>(o).setText(v.toString());
             }
         }},
        {"dataSet", "Data set", "Data", PropertyType::Text, noChoices,
         [](const ReportObject& o) { return isBindable(o) || is<Band>(o); },
         [](const ReportObject& o) { return QVariant(is<Band>(o) ? as<Band>(o).dataSet() : boundDataSet(o)); },
         [](ReportObject& o, const QVariant& v) {
             // Bands have a data set too, but no data field.
             if (is<Band>(o)) {
                 as<Band>(o).setDataSet(v.toString().trimmed());
             } else {
                 setBoundDataSet(o, v.toString().trimmed());
             }
         }},
        {"dataField", "Data field", "Data", PropertyType::Text, noChoices, isBindable,
         [](const ReportObject& o) { return QVariant(boundField(o)); },
         [](ReportObject& o, const QVariant& v) {
             setBoundField(o, v.toString().trimmed());
         }},
        // Font and layout of memos
        {"fontFamily", "Font", "Font", PropertyType::Text, noChoices, is<MemoView>,
         [](const ReportObject& o) { return QVariant(as<MemoView>(o).fontFamily()); },
         [](ReportObject& o, const QVariant& v) {
             as<MemoView>(o).setFontFamily(v.toString().trimmed());
         }},
        {"fontSize", "Font size (pt)", "Font", PropertyType::Number, noChoices, is<MemoView>,
         [](const ReportObject& o) { return QVariant(std::abs(as<MemoView>(o).fontHeight()) * 72.0 / 96.0); },
         [](ReportObject& o, const QVariant& v) {
             // The font height is kept in pixels at 96 per inch and is stored negative. The getter
             // shows its absolute value in points, so -16 reads as 12 pt. Setting 10 pt gives 10 ×
             // 96 / 72 = 13.33, rounded to 13, stored as -13; at least 1 pixel is stored.
             const int pixels = std::max(1, int(std::lround(v.toDouble() * 96.0 / 72.0)));
             as<MemoView>(o).setFontHeight(-pixels);
         }},
        fontStyleFlag("bold", "Bold", MemoView::Bold),
        fontStyleFlag("italic", "Italic", MemoView::Italic),
        fontStyleFlag("underline", "Underline", MemoView::Underline),
        fontStyleFlag("strikeOut", "Strike out", MemoView::StrikeOut),
        {"textColor", "Text colour", "Font", PropertyType::Color, noChoices, is<MemoView>,
         [](const ReportObject& o) { return QVariant(as<MemoView>(o).textColor()); },
         [](ReportObject& o, const QVariant& v) {
             as<MemoView>(o).setTextColor(v.value<QColor>());
         }},
        {"hAlign", "Horizontal alignment", "Text", PropertyType::Choice, hAligns, is<MemoView>,
         [](const ReportObject& o) { return QVariant(int(as<MemoView>(o).hAlign())); },
         [](ReportObject& o, const QVariant& v) {
             as<MemoView>(o).setHAlign(MemoView::HAlign(std::clamp(v.toInt(), 0, 3)));
         }},
        {"vAlign", "Vertical alignment", "Text", PropertyType::Choice, vAligns, is<MemoView>,
         [](const ReportObject& o) { return QVariant(int(as<MemoView>(o).vAlign())); },
         [](ReportObject& o, const QVariant& v) {
             as<MemoView>(o).setVAlign(MemoView::VAlign(std::clamp(v.toInt(), 0, 2)));
         }},
        {"direction", "Direction", "Text", PropertyType::Choice, directions, is<MemoView>,
         [](const ReportObject& o) { return QVariant(int(as<MemoView>(o).direction())); },
         [](ReportObject& o, const QVariant& v) {
             as<MemoView>(o).setDirection(MemoView::Direction(std::clamp(v.toInt(), 0, 2)));
         }},
        {"wordWrap", "Word wrap", "Text", PropertyType::Bool, noChoices, is<MemoView>,
         [](const ReportObject& o) { return QVariant(as<MemoView>(o).wordWrap()); },
         [](ReportObject& o, const QVariant& v) {
             as<MemoView>(o).setWordWrap(v.toBool());
         }},
        {"stretch", "Stretch to its text", "Text", PropertyType::Bool, noChoices, is<MemoView>,
         [](const ReportObject& o) { return QVariant(as<MemoView>(o).stretch()); },
         [](ReportObject& o, const QVariant& v) {
             as<MemoView>(o).setStretch(v.toBool());
         }},
        {"shrinkToFit", "Shrink to fit", "Text", PropertyType::Bool, noChoices, is<MemoView>,
         [](const ReportObject& o) { return QVariant(as<MemoView>(o).shrinkToFit()); },
         [](ReportObject& o, const QVariant& v) {
             as<MemoView>(o).setShrinkToFit(v.toBool());
         }},
        {"minFontHeight", "Smallest font (px, 0: 60 %)", "Text", PropertyType::Integer, noChoices, is<MemoView>,
         [](const ReportObject& o) { return QVariant(as<MemoView>(o).minFontHeight()); },
         [](ReportObject& o, const QVariant& v) {
             // The label says 0 means 60 %. Values are held to 0..2000.
             as<MemoView>(o).setMinFontHeight(std::clamp(v.toInt(), 0, 2000));
         }},
        // Frame and fill
        frameSide("frameLeft", "Frame left", View::FrameLeft),
        frameSide("frameTop", "Frame top", View::FrameTop),
        frameSide("frameRight", "Frame right", View::FrameRight),
        frameSide("frameBottom", "Frame bottom", View::FrameBottom),
        {"frameWidth", "Frame width", "Frame", PropertyType::Number, noChoices, is<View>,
         [](const ReportObject& o) { return QVariant(as<View>(o).frameWidth()); },
         [](ReportObject& o, const QVariant& v) {
             // The colour setters below store any QColor the variant yields, with no check.
             as<View>(o).setFrameWidth(std::max(0.0, v.toDouble()));
         }},
        {"frameColor", "Frame colour", "Frame", PropertyType::Color, noChoices, is<View>,
         [](const ReportObject& o) { return QVariant(as<View>(o).frameColor()); },
         [](ReportObject& o, const QVariant& v) {
             as<View>(o).setFrameColor(v.value<QColor>());
         }},
        {"fillColor", "Fill colour", "Frame", PropertyType::Color, noChoices, is<View>,
         [](const ReportObject& o) { return QVariant(as<View>(o).fillColor()); },
         [](ReportObject& o, const QVariant& v) {
             as<View>(o).setFillColor(v.value<QColor>());
         }},
        // Pictures
        {"stretch", "Stretch", "Picture", PropertyType::Bool, noChoices, is<PictureView>,
         [](const ReportObject& o) { return QVariant(as<PictureView>(o).stretch()); },
         [](ReportObject& o, const QVariant& v) {
             // Shares the key "stretch" with the memo entry above, with its own label and group.
             as<PictureView>(o).setStretch(v.toBool());
         }},
        {"keepAspect", "Keep aspect ratio", "Picture", PropertyType::Bool, noChoices, is<PictureView>,
         [](const ReportObject& o) { return QVariant(as<PictureView>(o).keepAspect()); },
         [](ReportObject& o, const QVariant& v) {
             as<PictureView>(o).setKeepAspect(v.toBool());
         }},
        {"transparent", "Transparent", "Picture", PropertyType::Bool, noChoices, is<PictureView>,
         [](const ReportObject& o) { return QVariant(as<PictureView>(o).isTransparent()); },
         [](ReportObject& o, const QVariant& v) {
             as<PictureView>(o).setTransparent(v.toBool());
         }},
        {"transparentColor", "Transparent colour", "Picture", PropertyType::Color, noChoices, is<PictureView>,
         [](const ReportObject& o) { return QVariant(as<PictureView>(o).transparentColor()); },
         [](ReportObject& o, const QVariant& v) {
             as<PictureView>(o).setTransparentColor(v.value<QColor>());
         }},
        {"highQuality", "High quality", "Picture", PropertyType::Bool, noChoices, is<PictureView>,
         [](const ReportObject& o) { return QVariant(as<PictureView>(o).highQuality()); },
         [](ReportObject& o, const QVariant& v) {
             as<PictureView>(o).setHighQuality(v.toBool());
         }},
        // QR codes
        {"errorLevel", "Error correction", "QR Code", PropertyType::Choice, errorLevels, is<QrView>,
         [](const ReportObject& o) { return QVariant(int(as<QrView>(o).errorLevel())); },
         [](ReportObject& o, const QVariant& v) {
             as<QrView>(o).setErrorLevel(QrView::ErrorLevel(std::clamp(v.toInt(), 0, 3)));
         }},
        {"qrMode", "Encoding", "QR Code", PropertyType::Choice, qrModes, is<QrView>,
         [](const ReportObject& o) { return QVariant(int(as<QrView>(o).mode())); },
         [](ReportObject& o, const QVariant& v) {
             as<QrView>(o).setMode(QrView::Mode(std::clamp(v.toInt(), 0, 3)));
         }},
        {"quietZone", "Quiet zone (modules)", "QR Code", PropertyType::Integer, noChoices, is<QrView>,
         [](const ReportObject& o) { return QVariant(as<QrView>(o).quietZone()); },
         [](ReportObject& o, const QVariant& v) {
             // A quiet zone of 0 to 16 modules.
             as<QrView>(o).setQuietZone(std::clamp(v.toInt(), 0, 16));
         }},
        {"moduleSize", "Module size", "QR Code", PropertyType::Number, noChoices, is<QrView>,
         [](const ReportObject& o) { return QVariant(as<QrView>(o).moduleSize()); },
         [](ReportObject& o, const QVariant& v) {
             // Module size and zoom are floored at 0.1 rather than 0.
             as<QrView>(o).setModuleSize(std::max(0.1, v.toDouble()));
         }},
        {"zoom", "Zoom", "QR Code", PropertyType::Number, noChoices, is<QrView>,
         [](const ReportObject& o) { return QVariant(as<QrView>(o).zoom()); },
         [](ReportObject& o, const QVariant& v) {
             as<QrView>(o).setZoom(std::max(0.1, v.toDouble()));
         }},
        {"showText", "Show text", "QR Code", PropertyType::Bool, noChoices, is<QrView>,
         [](const ReportObject& o) { return QVariant(as<QrView>(o).showText()); },
         [](ReportObject& o, const QVariant& v) {
             as<QrView>(o).setShowText(v.toBool());
         }},
        {"rotation", "Rotation", "QR Code", PropertyType::Choice, rotations, is<QrView>,
         [](const ReportObject& o) { return QVariant(as<QrView>(o).rotation() / 90); },
         [](ReportObject& o, const QVariant& v) {
             // Stored in degrees and exchanged as an index: 270 degrees reads as index 3, and
             // index 3 sets 270. Indices outside 0..3 are clamped first.
             as<QrView>(o).setRotation(std::clamp(v.toInt(), 0, 3) * 90);
         }},
        {"qrColor", "Colour", "QR Code", PropertyType::Color, noChoices, is<QrView>,
         [](const ReportObject& o) { return QVariant(as<QrView>(o).color()); },
         [](ReportObject& o, const QVariant& v) {
             as<QrView>(o).setColor(v.value<QColor>());
         }},
        // Lines
        {"lineWidth", "Line width", "Line", PropertyType::Number, noChoices, is<LineView>,
         [](const ReportObject& o) { return QVariant(as<LineView>(o).lineWidth()); },
         [](ReportObject& o, const QVariant& v) {
             as<LineView>(o).setLineWidth(std::max(0.0, v.toDouble()));
         }},
        {"lineColor", "Line colour", "Line", PropertyType::Color, noChoices, is<LineView>,
         [](const ReportObject& o) { return QVariant(as<LineView>(o).color()); },
         [](ReportObject& o, const QVariant& v) {
             as<LineView>(o).setColor(v.value<QColor>());
         }},
        // Bands
        {"bandType", "Band type", "Band", PropertyType::Choice, bandTypes, is<Band>,
         [](const ReportObject& o) { return QVariant(int(as<Band>(o).type())); },
         [](ReportObject& o, const QVariant& v) {
             // The clamp covers the six bandTypes entries.
             as<Band>(o).setType(Band::Type(std::clamp(v.toInt(), 0, 5)));
         }},
        {"master", "Master band", "Band", PropertyType::Text, noChoices, is<Band>,
         [](const ReportObject& o) { return QVariant(as<Band>(o).master()); },
         [](ReportObject& o, const QVariant& v) {
             as<Band>(o).setMaster(v.toString().trimmed());
         }},
        {"rowCount", "Rows without data set", "Band", PropertyType::Integer, noChoices, is<Band>,
         [](const ReportObject& o) { return QVariant(as<Band>(o).rowCount()); },
         [](ReportObject& o, const QVariant& v) {
             // Rows may be 0, but there is always at least one column.
             as<Band>(o).setRowCount(std::max(0, v.toInt()));
         }},
        {"columns", "Columns", "Band", PropertyType::Integer, noChoices, is<Band>,
         [](const ReportObject& o) { return QVariant(as<Band>(o).columns()); },
         [](ReportObject& o, const QVariant& v) {
             as<Band>(o).setColumns(std::max(1, v.toInt()));
         }},
        {"columnWidth", "Column width", "Band", PropertyType::Number, noChoices, is<Band>,
         [](const ReportObject& o) { return QVariant(as<Band>(o).columnWidth()); },
         [](ReportObject& o, const QVariant& v) {
             as<Band>(o).setColumnWidth(std::max(0.0, v.toDouble()));
         }},
        {"columnGap", "Column gap", "Band", PropertyType::Number, noChoices, is<Band>,
         [](const ReportObject& o) { return QVariant(as<Band>(o).columnGap()); },
         [](ReportObject& o, const QVariant& v) {
             as<Band>(o).setColumnGap(std::max(0.0, v.toDouble()));
         }},
        // Pages
        {"paperName", "Paper", "Paper", PropertyType::Choice, paperNames, is<ReportPage>,
         [](const ReportObject& o) {
             // A name not in the list, such as one read from a file, gives -1 and is shown as the
             // last entry, "Custom" (index 6).
             const int index = int(paperNames().indexOf(as<ReportPage>(o).paperName()));
             return QVariant(index < 0 ? int(paperNames().size()) - 1 : index);
         },
         [](ReportObject& o, const QVariant& v) {
             const QStringList names = paperNames();
             // An out-of-range index is clamped to the first or the last name.
             as<ReportPage>(o).setPaperName(names.value(std::clamp(v.toInt(), 0, int(names.size()) - 1)));
         }},
        {"paperWidth", "Paper width (mm)", "Paper", PropertyType::Number, noChoices, is<ReportPage>,
         [](const ReportObject& o) { return QVariant(as<ReportPage>(o).paperWidthMm()); },
         [](ReportObject& o, const QVariant& v) {
             ReportPage& page = as<ReportPage>(o);
             // Paper sides are at least 10 mm. After a size edit the page is marked "Custom",
             // since the size may no longer match the named paper.
             page.setPaperSizeMm(std::max(10.0, v.toDouble()), page.paperHeightMm());
             page.setPaperName(QStringLiteral("Custom"));
         }},
        {"paperHeight", "Paper height (mm)", "Paper", PropertyType::Number, noChoices, is<ReportPage>,
         [](const ReportObject& o) { return QVariant(as<ReportPage>(o).paperHeightMm()); },
         [](ReportObject& o, const QVariant& v) {
             ReportPage& page = as<ReportPage>(o);
             page.setPaperSizeMm(page.paperWidthMm(), std::max(10.0, v.toDouble()));
             page.setPaperName(QStringLiteral("Custom"));
         }},
        {"orientation", "Orientation", "Paper", PropertyType::Choice, orientations, is<ReportPage>,
         [](const ReportObject& o) { return QVariant(int(as<ReportPage>(o).orientation())); },
         [](ReportObject& o, const QVariant& v) {
             // Index 1 is landscape; any other value is portrait.
             as<ReportPage>(o).setOrientation(v.toInt() == 1 ? ReportPage::Orientation::Landscape
                                                             : ReportPage::Orientation::Portrait);
         }},
        margin("leftMargin", "Left margin (mm)", 0),
        margin("topMargin", "Top margin (mm)", 1),
        margin("rightMargin", "Right margin (mm)", 2),
        margin("bottomMargin", "Bottom margin (mm)", 3),
    };
    return table;
}

PropertyInfo infoOf(const Descriptor& d)
{
    // The choices function runs for each record, so translated choice lists follow the current
    // language.
    return {QString::fromLatin1(d.key), tr(d.label), d.type, d.choices(), tr(d.group)};
}

const Descriptor* find(const QString& key)
{
    // A linear search that returns the first entry with the key.
    for (const Descriptor& d : descriptors()) {
        if (key == QLatin1String(d.key)) {
            return &d;
        }
    }
    return nullptr;
}

} // namespace

// The properties that apply to one object, in table order.
QList<PropertyInfo> propertiesOf(const ReportObject& object)
{
    QList<PropertyInfo> result;
    for (const Descriptor& d : descriptors()) {
        if (d.applies(object)) {
            result.append(infoOf(d));
        }
    }
    return result;
}

QList<PropertyInfo> commonProperties(const QList<const ReportObject*>& objects)
{
    QList<PropertyInfo> result;
    // An empty selection gives no properties. Without this, all_of would be true on an empty list
    // and every property would be offered.
    if (objects.isEmpty()) {
        return result;
    }
    for (const Descriptor& d : descriptors()) {
        // The name is offered only when one object is selected, since a single typed name would be
        // given to each.
        if (objects.size() > 1 && QLatin1String(d.key) == QLatin1String("name")) {
            continue;
        }
        const bool all =
            std::all_of(objects.cbegin(), objects.cend(), [&](const ReportObject* o) { return d.applies(*o); });
        if (all) {
            result.append(infoOf(d));
        }
    }
    return result;
}

// An invalid QVariant when the key is unknown, or when the entry it finds does not apply to the
// object.
QVariant propertyValue(const ReportObject& object, const QString& key)
{
    const Descriptor* d = find(key);
    if (!d || !d->applies(object)) {
        return {};
    }
    return d->get(object);
}

// Does nothing when the key is unknown or its entry does not apply. Range limits are applied by
// each setter.
void setPropertyValue(ReportObject& object, const QString& key, const QVariant& value)
{
    const Descriptor* d = find(key);
    if (!d || !d->applies(object)) {
        return;
    }
    d->set(object, value);
}

} // namespace reportdesigner
