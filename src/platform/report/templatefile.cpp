/*
 * Reads and writes report templates as XML. save walks the report (settings, datasets, variables,
 * script, then each page with its nested objects) and emits one element per object; an
 * AttributeWriter collects attributes and leaves out values equal to their defaults. load runs a
 * Reader over QXmlStreamReader, where AttributeReader turns each attribute into a typed value and
 * throws ReportError carrying the reader's position. Attributes nobody reads are kept as extras
 * and written back after the known ones. Elements not known here are accepted only from a newer
 * minor format and kept as XmlNode trees. Size, depth and object-count limits bound what a file
 * may hold.
 */
#include "platform/report/templatefile.h"

#include "platform/report/lineview.h"
#include "platform/report/memoview.h"
#include "platform/report/pictureview.h"
#include "platform/report/qrview.h"
#include "platform/report/rectview.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// The root element name and the format this code writes, "1.1". Files with a higher minor number
// are read, and files with a higher major number are refused.
const QString kRootName = QStringLiteral("MorvendaReport");
constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 1;

// Enumerations as they stand in the file.
template <class E> struct EnumNames;
// The position of a name in each list is the enumerator's value. Writing uses
// names().at(int(value)) and reading uses E(index), so the order must follow the enum's
// declaration, and a new enumerator needs its name at the matching position.
template <> struct EnumNames<Band::Type> {
    static QStringList names()
    {
        return {QStringLiteral("ReportTitle"), QStringLiteral("PageHeader"), QStringLiteral("MasterData"),
                QStringLiteral("DetailData"),  QStringLiteral("PageFooter"), QStringLiteral("ReportSummary")};
    }
};
template <> struct EnumNames<MemoView::HAlign> {
    static QStringList names()
    {
        return {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"), QStringLiteral("Justify")};
    }
};
template <> struct EnumNames<MemoView::VAlign> {
    static QStringList names() { return {QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")}; }
};
template <> struct EnumNames<MemoView::Direction> {
    static QStringList names()
    {
        return {QStringLiteral("Auto"), QStringLiteral("LeftToRight"), QStringLiteral("RightToLeft")};
    }
};
template <> struct EnumNames<View::ShiftMode> {
    static QStringList names()
    {
        return {QStringLiteral("WhenBelow"), QStringLiteral("WhenOverlapped"), QStringLiteral("Never")};
    }
};
template <> struct EnumNames<QrView::ErrorLevel> {
    static QStringList names()
    {
        return {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("Q"), QStringLiteral("H")};
    }
};
template <> struct EnumNames<QrView::Mode> {
    static QStringList names()
    {
        return {QStringLiteral("Auto"), QStringLiteral("Numeric"), QStringLiteral("Alphanumeric"),
                QStringLiteral("Byte")};
    }
};
template <> struct EnumNames<ReportPage::Orientation> {
    static QStringList names() { return {QStringLiteral("Portrait"), QStringLiteral("Landscape")}; }
};

// These names must agree with the ones createObject recognises, or a saved object would not load
// again.
QString elementName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::DataPage:
        return QStringLiteral("DataPage");
    case ObjectKind::ReportPage:
        return QStringLiteral("ReportPage");
    case ObjectKind::Band:
        return QStringLiteral("Band");
    case ObjectKind::Memo:
        return QStringLiteral("Memo");
    case ObjectKind::Picture:
        return QStringLiteral("Picture");
    case ObjectKind::Qr:
        return QStringLiteral("Qr");
    case ObjectKind::Line:
        return QStringLiteral("Line");
    case ObjectKind::Rect:
        return QStringLiteral("Rect");
    }
    return {};
}

QString numberText(double value)
{
    // The comparison is true for -0.0 as well, so both zeros are written as "0".
    if (value == 0) {
        return QStringLiteral("0"); // no "-0"
    }
    // Shortest form that reads back to the same double, for example 0.1 as "0.1" and 1e-7 as
    // "1e-07".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString colorText(const QColor& color)
{
    // An invalid colour is written as "none", which AttributeReader::color reads back as an
    // invalid QColor.
    if (!color.isValid()) {
        return QStringLiteral("none");
    }
    // Opaque colours take the form "#rrggbb", and others "#aarrggbb" with alpha first, both of
    // which AttributeReader::color accepts.
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

// XML 1.0 cannot hold most control characters, not even as references: a text pasted with one would
// make a file that no reader accepts. They are left out when writing.
QString xmlSafe(const QString& text)
{
    const auto bad = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    };
    if (std::none_of(text.begin(), text.end(), bad)) {
        return text;
    }
    QString clean = text;
    clean.removeIf(bad);
    return clean;
}

// Collects one element's attributes, leaving out values equal to their default.
class AttributeWriter {
public:
    void text(const QString& name, const QString& value, const QString& fallback = {})
    {
        // With the default fallback, an empty value is never written, and a missing attribute
        // reads back as empty.
        if (value != fallback) {
            m_list.append({name, value});
        }
    }
    // For values the file always states, such as an object's name and a page's paper and margins.
    void always(const QString& name, const QString& value) { m_list.append({name, value}); }
    void number(const QString& name, double value, double fallback = 0)
    {
        // Exact comparison of doubles: a value that differs from the default only in its last bit
        // is still written.
        if (value != fallback) {
            m_list.append({name, numberText(value)});
        }
    }
    void integer(const QString& name, int value, int fallback = 0)
    {
        if (value != fallback) {
            m_list.append({name, QString::number(value)});
        }
    }
    void boolean(const QString& name, bool value, bool fallback)
    {
        if (value != fallback) {
            m_list.append({name, value ? QStringLiteral("true") : QStringLiteral("false")});
        }
    }
    void color(const QString& name, const QColor& value, const QColor& fallback)
    {
        // Compares the written forms, so two invalid colours count as equal and no attribute is
        // written for them.
        if (colorText(value) != colorText(fallback)) {
            m_list.append({name, colorText(value)});
        }
    }
    template <class E> void enumeration(const QString& name, E value, E fallback)
    {
        if (value != fallback) {
            // Looks the name up by the enumerator's integer value, which must be within the list's
            // range.
            m_list.append({name, EnumNames<E>::names().at(int(value))});
        }
    }
    // Unread attributes from loading go after the known ones, so they come back at the end of the
    // element.
    void extras(const QList<QPair<QString, QString>>& extra) { m_list.append(extra); }
    void write(QXmlStreamWriter& writer) const
    {
        for (const auto& [name, value] : m_list) {
            // Every value passes through xmlSafe, extras included.
            writer.writeAttribute(name, xmlSafe(value));
        }
    }

private:
    QList<QPair<QString, QString>> m_list;
};

// Reads one element's attributes; a value that does not parse is an error at the element's place.
// Attributes nobody asked for are handed back as the object's extra attributes.
class AttributeReader {
public:
    // Takes the attributes when constructed, so an AttributeReader must be made while the XML
    // reader still stands on the element's start tag, before nextElement moves on.
    AttributeReader(const QXmlStreamReader& xml) : m_xml(xml), m_attributes(xml.attributes())
    {
        m_used.fill(false, m_attributes.size());
    }

    [[noreturn]] void fail(const QString& message) const
    {
        // Reports the reader's current place, which is just after the start tag of the element
        // being read.
        throw ReportError(message, m_xml.lineNumber(), m_xml.columnNumber() + 1); // the reader counts columns from 0
    }

    // Only attributes without a namespace are matched; each match is marked as used, so unused()
    // leaves it out.
    const QString* raw(const QString& name)
    {
        for (qsizetype i = 0; i < m_attributes.size(); ++i) {
            if (m_attributes[i].namespaceUri().isEmpty() && m_attributes[i].name() == name) {
                m_used[i] = true;
                m_values.append(m_attributes[i].value().toString());
                // Callers read the returned value before they call raw again.
                return &m_values.last();
            }
        }
        return nullptr;
    }
    QString text(const QString& name, const QString& fallback = {})
    {
        const QString* value = raw(name);
        // An attribute that is present but empty gives an empty string, not the fallback.
        return value ? *value : fallback;
    }
    double number(const QString& name, double fallback = 0)
    {
        const QString* value = raw(name);
        if (!value) {
            return fallback;
        }
        bool ok = false;
        // Surrounding spaces are allowed and the C locale's decimal point applies, so " 1.5 "
        // reads as 1.5 while "1,5", "inf" and "nan" fail.
        const double result = value->trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(result)) {
            fail(QStringLiteral("the attribute \"%1\" is not a number: \"%2\"").arg(name, value->left(40)));
        }
        return result + 0.0; // -0 reads as 0, which is how it is written
    }
    int integer(const QString& name, int fallback = 0)
    {
        const QString* value = raw(name);
        if (!value) {
            return fallback;
        }
        bool ok = false;
        // Only whole numbers pass, so "12" reads while "12.0" or "1e2" fail.
        const int result = value->trimmed().toInt(&ok);
        if (!ok) {
            fail(QStringLiteral("the attribute \"%1\" is not a whole number: \"%2\"").arg(name, value->left(40)));
        }
        return result;
    }
    bool boolean(const QString& name, bool fallback)
    {
        const QString* value = raw(name);
        if (!value) {
            return fallback;
        }
        // Only lower-case "true" and "false" are accepted; "True" or "1" fail.
        if (*value == QLatin1String("true")) {
            return true;
        }
        if (*value == QLatin1String("false")) {
            return false;
        }
        fail(QStringLiteral("the attribute \"%1\" is not true or false: \"%2\"").arg(name, value->left(40)));
    }
    QColor color(const QString& name, const QColor& fallback)
    {
        const QString* value = raw(name);
        if (!value) {
            return fallback;
        }
        if (*value == QLatin1String("none")) {
            return QColor();
        }
        const QColor result = QColor::fromString(*value);
        // Requires a leading '#', so colour names such as "red" fail even though
        // QColor::fromString knows them. "#80ff0000" reads as red with alpha 128.
        if (!value->startsWith(QLatin1Char('#')) || !result.isValid()) {
            fail(QStringLiteral("the attribute \"%1\" is not a colour: \"%2\"").arg(name, value->left(40)));
        }
        return result;
    }
    template <class E> E enumeration(const QString& name, E fallback)
    {
        const QString* value = raw(name);
        if (!value) {
            return fallback;
        }
        // Matching is exact and case-sensitive against the same lists the writer uses.
        const qsizetype index = EnumNames<E>::names().indexOf(*value);
        if (index < 0) {
            fail(QStringLiteral("the attribute \"%1\" has an unknown value: \"%2\"").arg(name, value->left(40)));
        }
        return E(index);
    }
    QList<QPair<QString, QString>> unused() const
    {
        QList<QPair<QString, QString>> result;
        for (qsizetype i = 0; i < m_attributes.size(); ++i) {
            if (!m_used[i]) {
                // Qualified names keep any prefix. Namespaced attributes always land here, since
                // raw never matches them.
                result.append({m_attributes[i].qualifiedName().toString(), m_attributes[i].value().toString()});
            }
        }
        return result;
    }

private:
    const QXmlStreamReader& m_xml;
    QXmlStreamAttributes m_attributes;
    QList<bool> m_used;
    QList<QString> m_values; // stable storage for raw() results
};

// ---- writing -------------------------------------------------------------------------------------

void writeNode(QXmlStreamWriter& writer, const XmlNode& node)
{
    // Attributes go out exactly as they were read, while only the text passes through xmlSafe.
    writer.writeStartElement(node.name);
    for (const auto& [name, value] : node.attributes) {
        writer.writeAttribute(name, value);
    }
    // All of a node's text is written before its children, so text that stood between child
    // elements comes back ahead of them.
    if (!node.text.isEmpty()) {
        writer.writeCharacters(xmlSafe(node.text));
    }
    for (const XmlNode& child : node.children) {
        writeNode(writer, child);
    }
    writer.writeEndElement();
}

void writeViewAttributes(AttributeWriter& out, const View& view)
{
    // These defaults must match readViewAttributes, or a value left out on saving would load as
    // something else.
    out.integer(QStringLiteral("frame"), view.frameLines(), 0);
    out.number(QStringLiteral("frameWidth"), view.frameWidth(), 1);
    out.color(QStringLiteral("frameColor"), view.frameColor(), QColor(Qt::black));
    out.color(QStringLiteral("fill"), view.fillColor(), QColor());
    out.boolean(QStringLiteral("visible"), view.isVisible(), true);
    out.enumeration(QStringLiteral("shiftMode"), view.shiftMode(), View::ShiftMode::WhenBelow);
}

void writeObject(QXmlStreamWriter& writer, const ReportObject& object)
{
    // Attributes are gathered first and written in one go once the element has started, since
    // QXmlStreamWriter takes attributes only before any child content.
    AttributeWriter out;
    out.always(QStringLiteral("name"), object.name());
    out.integer(QStringLiteral("tag"), object.tag());
    // Pages carry no geometry; every other object writes its four values, each left out when 0.
    if (!object.isPage()) {
        out.number(QStringLiteral("left"), object.left());
        out.number(QStringLiteral("top"), object.top());
        out.number(QStringLiteral("width"), object.width());
        out.number(QStringLiteral("height"), object.height());
    }
    switch (object.kind()) {
    case ObjectKind::DataPage:
        break;
    case ObjectKind::ReportPage: {
        const auto& page = static_cast<const ReportPage&>(object);
        // Paper size and margins are always stated, because the reader's defaults for them (A4,
        // the page's constructed size and 10 mm margins) need not match what was set.
        out.always(QStringLiteral("paper"), page.paperName());
        out.always(QStringLiteral("paperWidth"), numberText(page.paperWidthMm()));
        out.always(QStringLiteral("paperHeight"), numberText(page.paperHeightMm()));
        out.enumeration(QStringLiteral("orientation"), page.orientation(), ReportPage::Orientation::Portrait);
        out.always(QStringLiteral("leftMargin"), numberText(page.leftMarginMm()));
        out.always(QStringLiteral("topMargin"), numberText(page.topMarginMm()));
        out.always(QStringLiteral("rightMargin"), numberText(page.rightMarginMm()));
        out.always(QStringLiteral("bottomMargin"), numberText(page.bottomMarginMm()));
        break;
    }
    case ObjectKind::Band: {
        const auto& band = static_cast<const Band&>(object);
        // Always written, because reading refuses a band without a type.
        out.always(QStringLiteral("type"), EnumNames<Band::Type>::names().at(int(band.type())));
        out.text(QStringLiteral("dataSet"), band.dataSet());
        out.text(QStringLiteral("master"), band.master());
        out.integer(QStringLiteral("rowCount"), band.rowCount(), 1);
        out.integer(QStringLiteral("columns"), band.columns(), 1);
        out.number(QStringLiteral("columnWidth"), band.columnWidth());
        out.number(QStringLiteral("columnGap"), band.columnGap());
        break;
    }
    case ObjectKind::Memo: {
        const auto& memo = static_cast<const MemoView&>(object);
        writeViewAttributes(out, memo);
        out.text(QStringLiteral("text"), memo.text());
        out.text(QStringLiteral("dataSet"), memo.dataSet());
        out.text(QStringLiteral("dataField"), memo.dataField());
        out.text(QStringLiteral("fontFamily"), memo.fontFamily());
        // -13 is also the reader's default for fontHeight, so both sides agree on a missing value.
        out.integer(QStringLiteral("fontHeight"), memo.fontHeight(), -13);
        out.integer(QStringLiteral("fontStyle"), memo.fontStyle(), 0);
        out.color(QStringLiteral("textColor"), memo.textColor(), QColor(Qt::black));
        out.enumeration(QStringLiteral("hAlign"), memo.hAlign(), MemoView::HAlign::Left);
        out.enumeration(QStringLiteral("vAlign"), memo.vAlign(), MemoView::VAlign::Top);
        out.boolean(QStringLiteral("wordWrap"), memo.wordWrap(), true);
        out.enumeration(QStringLiteral("direction"), memo.direction(), MemoView::Direction::Auto);
        out.boolean(QStringLiteral("stretch"), memo.stretch(), false);
        out.boolean(QStringLiteral("shrinkToFit"), memo.shrinkToFit(), false);
        out.integer(QStringLiteral("minFontHeight"), memo.minFontHeight(), 0);
        break;
    }
    case ObjectKind::Picture: {
        const auto& picture = static_cast<const PictureView&>(object);
        writeViewAttributes(out, picture);
        out.text(QStringLiteral("dataSet"), picture.dataSet());
        out.text(QStringLiteral("dataField"), picture.dataField());
        out.boolean(QStringLiteral("stretch"), picture.stretch(), true);
        out.boolean(QStringLiteral("keepAspect"), picture.keepAspect(), true);
        out.boolean(QStringLiteral("transparent"), picture.isTransparent(), false);
        out.color(QStringLiteral("transparentColor"), picture.transparentColor(), QColor(Qt::white));
        out.boolean(QStringLiteral("highQuality"), picture.highQuality(), false);
        // The picture data is stored as Base64 text. Empty data gives an empty string, which is
        // left out.
        out.text(QStringLiteral("image"), QString::fromLatin1(picture.imageData().toBase64()));
        break;
    }
    case ObjectKind::Qr: {
        const auto& qr = static_cast<const QrView&>(object);
        writeViewAttributes(out, qr);
        out.text(QStringLiteral("text"), qr.text());
        out.text(QStringLiteral("dataSet"), qr.dataSet());
        out.text(QStringLiteral("dataField"), qr.dataField());
        out.enumeration(QStringLiteral("errorLevel"), qr.errorLevel(), QrView::ErrorLevel::M);
        out.enumeration(QStringLiteral("mode"), qr.mode(), QrView::Mode::Auto);
        out.integer(QStringLiteral("quietZone"), qr.quietZone(), 0);
        out.number(QStringLiteral("moduleSize"), qr.moduleSize(), 4);
        out.boolean(QStringLiteral("showText"), qr.showText(), false);
        out.integer(QStringLiteral("rotation"), qr.rotation(), 0);
        out.number(QStringLiteral("zoom"), qr.zoom(), 1);
        out.color(QStringLiteral("color"), qr.color(), QColor(Qt::black));
        break;
    }
    case ObjectKind::Line: {
        const auto& line = static_cast<const LineView&>(object);
        writeViewAttributes(out, line);
        out.number(QStringLiteral("lineWidth"), line.lineWidth(), 1);
        out.color(QStringLiteral("color"), line.color(), QColor(Qt::black));
        break;
    }
    case ObjectKind::Rect: {
        const auto& rect = static_cast<const RectView&>(object);
        // Same attributes as writeViewAttributes, except that a rectangle's frame defaults to all
        // sides, matching the FrameAll the reader passes for Rect.
        out.integer(QStringLiteral("frame"), rect.frameLines(), View::FrameAll);
        out.number(QStringLiteral("frameWidth"), rect.frameWidth(), 1);
        out.color(QStringLiteral("frameColor"), rect.frameColor(), QColor(Qt::black));
        out.color(QStringLiteral("fill"), rect.fillColor(), QColor());
        out.boolean(QStringLiteral("visible"), rect.isVisible(), true);
        out.enumeration(QStringLiteral("shiftMode"), rect.shiftMode(), View::ShiftMode::WhenBelow);
        break;
    }
    }
    out.extras(object.extraAttributes());
    writer.writeStartElement(elementName(object.kind()));
    out.write(writer);
    // Known children come first, then kept unknown elements, so an unknown element that stood
    // among the children is written after them.
    for (const auto& child : object.children()) {
        writeObject(writer, *child);
    }
    for (const XmlNode& node : object.extraElements()) {
        writeNode(writer, node);
    }
    writer.writeEndElement();
}

// ---- reading -------------------------------------------------------------------------------------

class Reader {
public:
    // The XML reader parses the bytes given, and errors are reported from its position.
    Reader(Report& report, const QByteArray& data) : m_report(report), m_xml(data) {}

    void run()
    {
        // After clear, the code relies on the report holding at least two pages. Their pointers
        // are gathered before any is removed, because removeObject changes pages(); the report
        // then holds only the file's pages.
        m_report.clear();
        for (const auto& page : std::vector<Page*>{m_report.pages()[0].get(), m_report.pages()[1].get()}) {
            m_report.removeObject(page);
        }
        // The first start element raises the depth to 1, and it must be the root.
        if (!nextElement()) {
            fail(QStringLiteral("the file holds no template"));
        }
        if (m_xml.name() != kRootName) {
            fail(QStringLiteral("not a report template: the root element is \"%1\", not \"%2\"")
                     .arg(m_xml.name().toString(), kRootName));
        }
        readRoot();
        // Anything after the root element must be well-formed too.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            checkToken();
        }
        // A file must hold at least one DataPage or ReportPage.
        if (m_report.pages().empty()) {
            fail(QStringLiteral("the template has no page"));
        }
    }

private:
    [[noreturn]] void fail(const QString& message) const
    {
        throw ReportError(message, m_xml.lineNumber(), m_xml.columnNumber() + 1); // the reader counts columns from 0
    }

    void checkToken()
    {
        // The reader's own errors, such as a tag that is not well-formed, surface at the first
        // token after them.
        if (m_xml.hasError()) {
            fail(m_xml.errorString());
        }
        // Refusing document type declarations means a template cannot declare entities of its own.
        if (m_xml.tokenType() == QXmlStreamReader::DTD) {
            fail(QStringLiteral("document type declarations are not allowed in a template"));
        }
    }

    // Advances to the next start element at this level; false at the end of the enclosing element.
    bool nextElement()
    {
        // The depth rises on each start element and falls on each end element. A caller's while
        // (nextElement()) therefore consumes exactly its own children, ending on its own end tag.
        // Comments and processing instructions are skipped.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            checkToken();
            switch (m_xml.tokenType()) {
            case QXmlStreamReader::StartElement:
                if (++m_depth > TemplateFile::kMaxDepth) {
                    fail(QStringLiteral("elements are nested more than %1 deep").arg(TemplateFile::kMaxDepth));
                }
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return false;
            case QXmlStreamReader::Characters:
                // Whitespace between elements is allowed, but any other text where elements are
                // expected is an error.
                if (!m_xml.isWhitespace()) {
                    fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().left(40).toString()));
                }
                break;
            default:
                break;
            }
        }
        // checkToken runs first so the reader's own message about a cut-off document takes
        // precedence.
        checkToken();
        fail(QStringLiteral("the file ends inside an element"));
    }

    QString elementText()
    {
        // Collects the text of the Script element, joining every characters chunk the reader
        // splits it into. The element's end tag is consumed, so the caller's loop carries on at
        // the same level.
        QString text;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            checkToken();
            if (m_xml.tokenType() == QXmlStreamReader::Characters) {
                text += m_xml.text();
            } else if (m_xml.tokenType() == QXmlStreamReader::EndElement) {
                --m_depth;
                return text;
            } else if (m_xml.tokenType() == QXmlStreamReader::StartElement) {
                fail(QStringLiteral("unexpected element \"%1\"").arg(m_xml.name().toString()));
            }
        }
        checkToken();
        fail(QStringLiteral("the file ends inside an element"));
    }

    XmlNode readUnknown()
    {
        // Kept elements count toward the object limit too, so a file cannot hold an unbounded
        // number of them.
        countObject();
        XmlNode node;
        // Called while standing on the element's start tag, whose depth nextElement has already
        // counted.
        node.name = m_xml.qualifiedName().toString();
        const QXmlStreamAttributes attributes = m_xml.attributes();
        for (const QXmlStreamAttribute& attribute : attributes) {
            node.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
        }
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            checkToken();
            switch (m_xml.tokenType()) {
            case QXmlStreamReader::StartElement:
                // Nested elements go through the same depth limit as known ones, since this
                // recursion also uses the native stack.
                if (++m_depth > TemplateFile::kMaxDepth) {
                    fail(QStringLiteral("elements are nested more than %1 deep").arg(TemplateFile::kMaxDepth));
                }
                node.children.push_back(readUnknown());
                break;
            case QXmlStreamReader::Characters:
                // Whitespace-only chunks are dropped, and any other text chunks are joined into
                // one string.
                if (!m_xml.isWhitespace()) {
                    node.text += m_xml.text();
                }
                break;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return node;
            default:
                break;
            }
        }
        checkToken();
        fail(QStringLiteral("the file ends inside an element"));
    }

    void unknownElement(std::vector<XmlNode>& keep)
    {
        // Unknown elements are an error unless the file declares a newer minor version, whose
        // additions are then kept for saving.
        if (!m_newerMinor) {
            fail(QStringLiteral("unknown element \"%1\"").arg(m_xml.name().toString()));
        }
        // keep names where the element is stored. Settings, DataSets and Variables pass the
        // report's own list, so their unknown children are written back at the root, after the
        // pages.
        keep.push_back(readUnknown());
    }

    void countObject()
    {
        if (++m_objects > TemplateFile::kMaxObjects) {
            fail(QStringLiteral("the template holds more than %1 objects").arg(TemplateFile::kMaxObjects));
        }
    }

    void readRoot()
    {
        AttributeReader attributes(m_xml);
        const QString version = attributes.text(QStringLiteral("version"));
        const QStringList parts = version.split(QLatin1Char('.'));
        bool majorOk = false;
        bool minorOk = false;
        const int major = parts.value(0).toInt(&majorOk);
        const int minor = parts.size() == 2 ? parts[1].toInt(&minorOk) : -1;
        if (version.isEmpty()) {
            fail(QStringLiteral("the template has no format version"));
        }
        if (!majorOk || !minorOk || major < 1 || minor < 0) {
            fail(QStringLiteral("the format version \"%1\" is not valid").arg(version.left(20)));
        }
        if (major > kMajorVersion) {
            fail(QStringLiteral("the template was made by a newer version (format %1)").arg(version));
        }
        // A newer minor version is kept as it stands, so saving writes it back together with the
        // unknown parts it brought. Any older version is raised to the current one.
        m_newerMinor = major == kMajorVersion && minor > kMinorVersion;
        m_report.setFormatVersion(m_newerMinor ? version : TemplateFile::currentVersion());
        m_report.setName(attributes.text(QStringLiteral("name")));
        const QString changed = attributes.text(QStringLiteral("lastChange"));
        if (!changed.isEmpty()) {
            // Millisecond ISO format, the same one save writes.
            const QDateTime time = QDateTime::fromString(changed, Qt::ISODateWithMs);
            if (!time.isValid()) {
                attributes.fail(QStringLiteral("the attribute \"lastChange\" is not a date and time: \"%1\"")
                                    .arg(changed.left(40)));
            }
            m_report.setLastChange(time);
        }
        m_report.extraAttributes() = attributes.unused();

        // Top-level elements may come in any order. A repeated Settings or Script element
        // overwrites the earlier one.
        while (nextElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("Settings")) {
                readSettings();
            } else if (name == QLatin1String("DataSets")) {
                readDataSets();
            } else if (name == QLatin1String("Variables")) {
                readVariables();
            } else if (name == QLatin1String("Script")) {
                m_report.setScript(elementText());
            } else if (name == QLatin1String("DataPage") || name == QLatin1String("ReportPage")) {
                // Pages are read with no parent; readObject then refuses anything that is not a
                // page.
                readObject(nullptr);
            } else {
                unknownElement(m_report.extraElements());
            }
        }
    }

    void readSettings()
    {
        AttributeReader attributes(m_xml);
        ReportSettings& settings = m_report.settings();
        settings.showPrintDialog = attributes.boolean(QStringLiteral("showPrintDialog"), false);
        settings.showProgress = attributes.boolean(QStringLiteral("showProgress"), false);
        settings.copies = attributes.integer(QStringLiteral("copies"), 1);
        settings.printerName = attributes.text(QStringLiteral("printer"));
        settings.previewZoom = attributes.number(QStringLiteral("previewZoom"), 1);
        settings.previewButtons = attributes.text(QStringLiteral("previewButtons"));
        // Copies are checked after all attributes are read, and the error points at the Settings
        // element.
        if (settings.copies < 1 || settings.copies > 999) {
            attributes.fail(QStringLiteral("the number of copies must be between 1 and 999"));
        }
        // Settings has no children of its own; every child element goes through unknownElement.
        settings.extraAttributes = attributes.unused();
        while (nextElement()) {
            unknownElement(m_report.extraElements());
        }
    }

    void readDataSets()
    {
        while (nextElement()) {
            if (m_xml.name() != QLatin1String("DataSet")) {
                unknownElement(m_report.extraElements());
                continue;
            }
            AttributeReader attributes(m_xml);
            const QString name = attributes.text(QStringLiteral("name"));
            // Each DataSet needs a non-empty name.
            if (name.isEmpty()) {
                attributes.fail(QStringLiteral("a dataset has no name"));
            }
            m_report.addDataSetName(name);
            while (nextElement()) {
                unknownElement(m_report.extraElements());
            }
        }
    }

    void readVariables()
    {
        while (nextElement()) {
            // A Category groups the variables inside it. A Variable placed directly under
            // Variables gets an empty category, which save writes without a Category element.
            if (m_xml.name() == QLatin1String("Category")) {
                AttributeReader attributes(m_xml);
                const QString category = attributes.text(QStringLiteral("name"));
                m_report.variables().addCategory(category);
                // Any element other than Variable inside a Category is treated as unknown by
                // readVariable.
                while (nextElement()) {
                    readVariable(category);
                }
            } else {
                readVariable(QString());
            }
        }
    }

    void readVariable(const QString& category)
    {
        if (m_xml.name() != QLatin1String("Variable")) {
            unknownElement(m_report.extraElements());
            return;
        }
        // Every variable counts toward the object limit.
        countObject();
        AttributeReader attributes(m_xml);
        const QString name = attributes.text(QStringLiteral("name"));
        if (name.isEmpty()) {
            attributes.fail(QStringLiteral("a variable has no name"));
        }
        // A name already held by the report's variables is refused, whatever category it was
        // declared in.
        if (m_report.variables().contains(name)) {
            attributes.fail(QStringLiteral("the variable \"%1\" is declared twice").arg(name));
        }
        m_report.variables().add(category, name, attributes.text(QStringLiteral("value")));
        while (nextElement()) {
            unknownElement(m_report.extraElements());
        }
    }

    std::unique_ptr<ReportObject> createObject(QStringView element, const QString& name)
    {
        // Also used with a dummy name to test whether an element is a known object kind; that
        // probe object is discarded.
        if (element == QLatin1String("DataPage")) {
            return std::make_unique<DataPage>(name);
        }
        if (element == QLatin1String("ReportPage")) {
            return std::make_unique<ReportPage>(name);
        }
        if (element == QLatin1String("Band")) {
            // Created as MasterData for now; readObject sets the real type from the required
            // attribute.
            return std::make_unique<Band>(name, Band::Type::MasterData);
        }
        if (element == QLatin1String("Memo")) {
            return std::make_unique<MemoView>(name);
        }
        if (element == QLatin1String("Picture")) {
            return std::make_unique<PictureView>(name);
        }
        if (element == QLatin1String("Qr")) {
            return std::make_unique<QrView>(name);
        }
        if (element == QLatin1String("Line")) {
            return std::make_unique<LineView>(name);
        }
        if (element == QLatin1String("Rect")) {
            return std::make_unique<RectView>(name);
        }
        return nullptr;
    }

    void readViewAttributes(AttributeReader& in, View& view, int defaultFrame = 0)
    {
        // Rect passes FrameAll here, every other view 0, matching the defaults the writer leaves
        // out.
        view.setFrameLines(in.integer(QStringLiteral("frame"), defaultFrame));
        view.setFrameWidth(in.number(QStringLiteral("frameWidth"), 1));
        view.setFrameColor(in.color(QStringLiteral("frameColor"), QColor(Qt::black)));
        view.setFillColor(in.color(QStringLiteral("fill"), QColor()));
        view.setVisible(in.boolean(QStringLiteral("visible"), true));
        view.setShiftMode(in.enumeration(QStringLiteral("shiftMode"), View::ShiftMode::WhenBelow));
    }

    void readObject(ReportObject* parent)
    {
        // Order matters: the kind is checked first, then the name, then the attributes by kind,
        // then leftovers become extras, then the object is attached, and only then are its
        // children read.
        countObject();
        const QString element = m_xml.name().toString();
        AttributeReader in(m_xml);
        const QString name = in.text(QStringLiteral("name"));
        std::unique_ptr<ReportObject> created = createObject(element, name);
        if (!created) {
            fail(QStringLiteral("unknown object kind \"%1\"").arg(element));
        }
        // The name must hold something other than spaces and be at most 256 characters long.
        if (name.trimmed().isEmpty()) {
            in.fail(QStringLiteral("a %1 has no name").arg(element));
        }
        if (name.size() > 256) {
            in.fail(QStringLiteral("an object name is longer than 256 characters"));
        }
        ReportObject& object = *created;
        object.setTag(in.integer(QStringLiteral("tag")));
        if (!object.isPage()) {
            object.setGeometry(in.number(QStringLiteral("left")), in.number(QStringLiteral("top")),
                               in.number(QStringLiteral("width")), in.number(QStringLiteral("height")));
        }
        switch (object.kind()) {
        case ObjectKind::DataPage:
            break;
        case ObjectKind::ReportPage: {
            auto& page = static_cast<ReportPage&>(object);
            page.setPaperName(in.text(QStringLiteral("paper"), QStringLiteral("A4")));
            // A missing paper size keeps the size the page was constructed with.
            page.setPaperSizeMm(in.number(QStringLiteral("paperWidth"), page.paperWidthMm()),
                                in.number(QStringLiteral("paperHeight"), page.paperHeightMm()));
            page.setOrientation(in.enumeration(QStringLiteral("orientation"), ReportPage::Orientation::Portrait));
            page.setMarginsMm(in.number(QStringLiteral("leftMargin"), 10), in.number(QStringLiteral("topMargin"), 10),
                              in.number(QStringLiteral("rightMargin"), 10),
                              in.number(QStringLiteral("bottomMargin"), 10));
            // Each side must lie between 10 and 5000 mm, and the margins must leave content room
            // in both directions.
            if (page.paperWidthMm() < 10 || page.paperHeightMm() < 10 || page.paperWidthMm() > 5000 ||
                page.paperHeightMm() > 5000) {
                in.fail(QStringLiteral("the paper size %1 x %2 mm is out of range")
                            .arg(page.paperWidthMm())
                            .arg(page.paperHeightMm()));
            }
            if (page.contentWidth() <= 0 || page.contentHeight() <= 0) {
                in.fail(QStringLiteral("the margins leave no room on the page"));
            }
            break;
        }
        case ObjectKind::Band: {
            auto& band = static_cast<Band&>(object);
            // raw marks the attribute as used; enumeration then looks it up again and parses it.
            if (!in.raw(QStringLiteral("type"))) {
                in.fail(QStringLiteral("the band \"%1\" has no type").arg(name));
            }
            band.setType(in.enumeration(QStringLiteral("type"), Band::Type::MasterData));
            band.setDataSet(in.text(QStringLiteral("dataSet")));
            band.setMaster(in.text(QStringLiteral("master")));
            band.setRowCount(in.integer(QStringLiteral("rowCount"), 1));
            band.setColumns(in.integer(QStringLiteral("columns"), 1));
            band.setColumnWidth(in.number(QStringLiteral("columnWidth")));
            band.setColumnGap(in.number(QStringLiteral("columnGap")));
            // Columns must lie between 1 and 100 and rows between 0 and 100000, checked after
            // every band attribute is read.
            if (band.columns() < 1 || band.columns() > 100) {
                in.fail(QStringLiteral("the band \"%1\" must have 1 to 100 columns").arg(name));
            }
            if (band.rowCount() < 0 || band.rowCount() > 100000) {
                in.fail(QStringLiteral("the band \"%1\" must print 0 to 100000 rows").arg(name));
            }
            break;
        }
        case ObjectKind::Memo: {
            auto& memo = static_cast<MemoView&>(object);
            readViewAttributes(in, memo);
            memo.setText(in.text(QStringLiteral("text")));
            memo.setDataSet(in.text(QStringLiteral("dataSet")));
            memo.setDataField(in.text(QStringLiteral("dataField")));
            memo.setFontFamily(in.text(QStringLiteral("fontFamily")));
            memo.setFontHeight(in.integer(QStringLiteral("fontHeight"), -13));
            memo.setFontStyle(in.integer(QStringLiteral("fontStyle"), 0));
            memo.setTextColor(in.color(QStringLiteral("textColor"), QColor(Qt::black)));
            memo.setHAlign(in.enumeration(QStringLiteral("hAlign"), MemoView::HAlign::Left));
            memo.setVAlign(in.enumeration(QStringLiteral("vAlign"), MemoView::VAlign::Top));
            memo.setWordWrap(in.boolean(QStringLiteral("wordWrap"), true));
            memo.setDirection(in.enumeration(QStringLiteral("direction"), MemoView::Direction::Auto));
            memo.setStretch(in.boolean(QStringLiteral("stretch"), false));
            memo.setShrinkToFit(in.boolean(QStringLiteral("shrinkToFit"), false));
            memo.setMinFontHeight(in.integer(QStringLiteral("minFontHeight"), 0));
            if (memo.minFontHeight() > 2000) {
                in.fail(QStringLiteral("the minimum font height of \"%1\" is out of range").arg(name));
            }
            // The sign of the font height is not restricted, but 0 and magnitudes above 2000 are
            // refused. The minimum font height has only an upper bound.
            if (memo.fontHeight() == 0 || std::abs(memo.fontHeight()) > 2000) {
                in.fail(QStringLiteral("the font height of \"%1\" is out of range").arg(name));
            }
            break;
        }
        case ObjectKind::Picture: {
            auto& picture = static_cast<PictureView&>(object);
            readViewAttributes(in, picture);
            picture.setDataSet(in.text(QStringLiteral("dataSet")));
            picture.setDataField(in.text(QStringLiteral("dataField")));
            picture.setStretch(in.boolean(QStringLiteral("stretch"), true));
            picture.setKeepAspect(in.boolean(QStringLiteral("keepAspect"), true));
            picture.setTransparent(in.boolean(QStringLiteral("transparent"), false));
            picture.setTransparentColor(in.color(QStringLiteral("transparentColor"), QColor(Qt::white)));
            picture.setHighQuality(in.boolean(QStringLiteral("highQuality"), false));
            const QString image = in.text(QStringLiteral("image"));
            if (!image.isEmpty()) {
                auto decoded =
                    QByteArray::fromBase64Encoding(image.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded) {
                    in.fail(QStringLiteral("the image of \"%1\" is not valid Base64").arg(name));
                }
                picture.setImageData(*decoded);
            }
            break;
        }
        case ObjectKind::Qr: {
            auto& qr = static_cast<QrView&>(object);
            readViewAttributes(in, qr);
            qr.setText(in.text(QStringLiteral("text")));
            qr.setDataSet(in.text(QStringLiteral("dataSet")));
            qr.setDataField(in.text(QStringLiteral("dataField")));
            qr.setErrorLevel(in.enumeration(QStringLiteral("errorLevel"), QrView::ErrorLevel::M));
            qr.setMode(in.enumeration(QStringLiteral("mode"), QrView::Mode::Auto));
            qr.setQuietZone(in.integer(QStringLiteral("quietZone"), 0));
            qr.setModuleSize(in.number(QStringLiteral("moduleSize"), 4));
            qr.setShowText(in.boolean(QStringLiteral("showText"), false));
            qr.setRotation(in.integer(QStringLiteral("rotation"), 0));
            qr.setZoom(in.number(QStringLiteral("zoom"), 1));
            qr.setColor(in.color(QStringLiteral("color"), QColor(Qt::black)));
            // Only 0, 90, 180 and 270 pass; -90 and 450 are refused.
            if (qr.rotation() % 90 != 0 || qr.rotation() < 0 || qr.rotation() >= 360) {
                in.fail(QStringLiteral("the rotation of \"%1\" must be 0, 90, 180 or 270").arg(name));
            }
            // Quiet zone 0 to 40; module size and zoom above 0 and at most 100.
            if (qr.quietZone() < 0 || qr.quietZone() > 40 || qr.moduleSize() <= 0 || qr.moduleSize() > 100 ||
                qr.zoom() <= 0 || qr.zoom() > 100) {
                in.fail(QStringLiteral("the symbol size settings of \"%1\" are out of range").arg(name));
            }
            break;
        }
        case ObjectKind::Line: {
            auto& line = static_cast<LineView&>(object);
            readViewAttributes(in, line);
            line.setLineWidth(in.number(QStringLiteral("lineWidth"), 1));
            line.setColor(in.color(QStringLiteral("color"), QColor(Qt::black)));
            break;
        }
        case ObjectKind::Rect:
            readViewAttributes(in, static_cast<RectView&>(object), View::FrameAll);
            break;
        }
        // Every attribute not read above is kept, to be written back on saving.
        object.extraAttributes() = in.unused();

        // Kept because created is moved into its parent; the children below attach to this
        // pointer.
        ReportObject* raw = created.get();
        try {
            // addChild and addPage may throw their own ReportError.
            if (parent) {
                if (!parent->acceptsChild(raw->kind())) {
                    in.fail(QStringLiteral("\"%1\" cannot hold a %2").arg(parent->name(), element));
                }
                parent->addChild(std::move(created));
            } else {
                if (!raw->isPage()) {
                    in.fail(QStringLiteral("a %1 must be on a page").arg(element));
                }
                // isPage has been checked, so ownership passes to the report as a Page.
                m_report.addPage(std::unique_ptr<Page>(static_cast<Page*>(created.release())));
            }
        } catch (const ReportError& error) {
            // Errors that already carry a position are rethrown unchanged; any without a line
            // number get this element's position.
            if (error.line() > 0) {
                throw;
            }
            in.fail(error.message());
        }
        while (nextElement()) {
            // Known object kinds are read recursively. Anything else is kept with this object, or
            // refused when the format is not newer.
            if (createObject(m_xml.name(), QStringLiteral("probe"))) {
                readObject(raw);
            } else {
                unknownElement(raw->extraElements());
            }
        }
    }

    Report& m_report;
    QXmlStreamReader m_xml;
    // Current element nesting, kept equal to the number of open start tags and capped at
    // kMaxDepth.
    int m_depth = 0;
    // Objects, variables and kept unknown elements counted so far, capped at kMaxObjects.
    int m_objects = 0;
    // Set from the root version: the file's major version is current and its minor is higher.
    bool m_newerMinor = false;
};

} // namespace

QString TemplateFile::currentVersion()
{
    return QStringLiteral("%1.%2").arg(kMajorVersion).arg(kMinorVersion);
}

void TemplateFile::load(Report& report, const QByteArray& data)
{
    if (data.size() > kMaxFileBytes) {
        throw ReportError(QStringLiteral("the template is larger than %1 MiB").arg(kMaxFileBytes / (1024 * 1024)), 1,
                          1);
    }
    Reader reader(report, data);
    // The report is cleared first, so after an error it holds whatever had been read up to that
    // point.
    reader.run();
}

void TemplateFile::loadFile(Report& report, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ReportError(QStringLiteral("Cannot open the template \"%1\": %2").arg(path, file.errorString()));
    }
    // The file's reported size is checked first. Reading at most one byte past the limit means a
    // file that grew in the meantime still trips the check in load.
    if (file.size() > kMaxFileBytes) {
        throw ReportError(QStringLiteral("the template is larger than %1 MiB").arg(kMaxFileBytes / (1024 * 1024)), 1, 1)
            .prefixed(path + QStringLiteral(": "));
    }
    const QByteArray data = file.read(kMaxFileBytes + 1);
    try {
        load(report, data);
    } catch (const ReportError& error) {
        // Every load error names the file, and the file name is recorded only after a load that
        // succeeded.
        throw error.prefixed(path + QStringLiteral(": "));
    }
    report.setFileName(path);
}

QByteArray TemplateFile::save(const Report& report)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    // Nested elements are indented by a single space.
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writer.writeStartElement(kRootName);
    // A version kept from a newer minor format is written back as it was read.
    writer.writeAttribute(QStringLiteral("version"), report.formatVersion());
    if (!report.name().isEmpty()) {
        writer.writeAttribute(QStringLiteral("name"), xmlSafe(report.name()));
    }
    if (report.lastChange().isValid()) {
        writer.writeAttribute(QStringLiteral("lastChange"), report.lastChange().toString(Qt::ISODateWithMs));
    }
    // The root's extra attributes are written as they were read, after the known ones.
    for (const auto& [name, value] : report.extraAttributes()) {
        writer.writeAttribute(name, value);
    }

    const ReportSettings& settings = report.settings();
    AttributeWriter settingsOut;
    settingsOut.boolean(QStringLiteral("showPrintDialog"), settings.showPrintDialog, false);
    settingsOut.boolean(QStringLiteral("showProgress"), settings.showProgress, false);
    settingsOut.integer(QStringLiteral("copies"), settings.copies, 1);
    settingsOut.text(QStringLiteral("printer"), settings.printerName);
    settingsOut.number(QStringLiteral("previewZoom"), settings.previewZoom, 1);
    settingsOut.text(QStringLiteral("previewButtons"), settings.previewButtons);
    settingsOut.extras(settings.extraAttributes);
    // Settings is always written, even when every value is its default and the element has no
    // attributes.
    writer.writeStartElement(QStringLiteral("Settings"));
    settingsOut.write(writer);
    writer.writeEndElement();

    if (!report.dataSetNames().isEmpty()) {
        writer.writeStartElement(QStringLiteral("DataSets"));
        for (const QString& name : report.dataSetNames()) {
            writer.writeStartElement(QStringLiteral("DataSet"));
            writer.writeAttribute(QStringLiteral("name"), xmlSafe(name));
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    if (!report.variables().isEmpty()) {
        writer.writeStartElement(QStringLiteral("Variables"));
        for (const Variables::Category& category : report.variables().categories()) {
            // Variables without a category are written directly under Variables, as readVariables
            // expects.
            const bool named = !category.name.isEmpty();
            if (named) {
                writer.writeStartElement(QStringLiteral("Category"));
                writer.writeAttribute(QStringLiteral("name"), xmlSafe(category.name));
            }
            for (const Variables::Variable& variable : category.variables) {
                writer.writeStartElement(QStringLiteral("Variable"));
                writer.writeAttribute(QStringLiteral("name"), xmlSafe(variable.name));
                if (!variable.value.isEmpty()) {
                    writer.writeAttribute(QStringLiteral("value"), xmlSafe(variable.value));
                }
                writer.writeEndElement();
            }
            if (named) {
                writer.writeEndElement();
            }
        }
        writer.writeEndElement();
    }
    if (!report.script().isEmpty()) {
        // The script becomes the text of its own element, which elementText reads back.
        writer.writeTextElement(QStringLiteral("Script"), xmlSafe(report.script()));
    }
    // Pages come after the other sections, and the root's kept unknown elements come last.
    for (const auto& page : report.pages()) {
        writeObject(writer, *page);
    }
    for (const XmlNode& node : report.extraElements()) {
        writeNode(writer, node);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return data;
}

void TemplateFile::saveFile(const Report& report, const QString& path)
{
    // The whole document is built in memory before the file is opened.
    const QByteArray data = save(report);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw ReportError(QStringLiteral("Cannot write the template \"%1\": %2").arg(path, file.errorString()));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // template stays untouched when writing fails.
    if (file.write(data) != data.size() || !file.commit()) {
        throw ReportError(QStringLiteral("Cannot write the template \"%1\": %2").arg(path, file.errorString()));
    }
}

} // namespace report
