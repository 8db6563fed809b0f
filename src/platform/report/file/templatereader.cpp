/*
 * Loads a template file into a Report in one streaming pass over the XML. Reader::run empties the
 * report and checks the root element. readRoot then sends each child to the reader for settings,
 * datasets, variables, script or pages, and readObject builds report objects from their property
 * rows, recursing into child objects. Every step down goes through nextElement or nextToken. These
 * keep the depth count, reject DTDs, stray text and parser errors, and enforce the depth and
 * object limits. AttributeReader wraps one element's attributes and marks those read, so the rest
 * become the object's extra attributes. Unknown elements fail the load unless the file's minor
 * version is newer, in which case they are kept whole.
 */
#include "platform/report/model/propertytable.h"

#include "common/textutil.h"
#include "platform/report/file/templatefile.h"
#include "platform/report/file/templateformat_p.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace report {

using namespace templateformat;

namespace {

// Reads one element's attributes; a value that does not parse is an error at the element's place.
// Attributes nobody asked for are handed back as the object's extra attributes.
class AttributeReader {
public:
    // The attributes are copied at construction, so the reader must be built while the stream sits
    // on the element's start tag; fail() later reports wherever the stream is at that moment.
    explicit AttributeReader(const QXmlStreamReader& xml) : m_xml(xml), m_attributes(xml.attributes())
    {
        m_used.fill(false, m_attributes.size());
    }

    [[noreturn]] void fail(const QString& message) const
    {
        // Line and column come from the stream's current position, here the element being read.
        throw ReportError(message, m_xml.lineNumber(), m_xml.columnNumber() + 1); // the reader counts columns from 0
    }

    // Only attributes without a namespace match; a match is marked used and its value is copied
    // into m_values. Returns null when absent.
    const QString* raw(const QString& name)
    {
        for (qsizetype i = 0; i < m_attributes.size(); ++i) {
            if (m_attributes[i].namespaceUri().isEmpty() && m_attributes[i].name() == name) {
                m_used[i] = true;
                m_values.append(m_attributes[i].value().toString());
                return &m_values.last();
            }
        }
        return nullptr;
    }
    // The attribute's value as the row reads it; an invalid QVariant when it is absent.
    QVariant value(const PropertyRow& row, const QString& objectName)
    {
        // An absent attribute yields an invalid QVariant, so the caller keeps the object's
        // default.
        const QString* text = raw(row.stored);
        if (!text) {
            return {};
        }
        QString fault;
        // parseStored reports a value it cannot read through fault; this turns that into an error
        // at the element.
        QVariant result = parseStored(row, *text, objectName, &fault);
        if (!fault.isEmpty()) {
            fail(fault);
        }
        return result;
    }
    QString text(const QString& name, const QString& fallback = {})
    {
        const QString* value = raw(name);
        return value ? *value : fallback;
    }
    // The fallback is used only when the attribute is absent; a present value that does not parse
    // fails instead.
    double number(const QString& name, double fallback) { return typed(name, ValueType::Number, fallback).toDouble(); }
    int integer(const QString& name, int fallback) { return typed(name, ValueType::Integer, fallback).toInt(); }
    bool boolean(const QString& name, bool fallback) { return typed(name, ValueType::Bool, fallback).toBool(); }
    QList<QPair<QString, QString>> unused() const
    {
        // Returns only attributes no one asked for, in file order and with qualified names, so
        // namespaced attributes are kept too.
        QList<QPair<QString, QString>> result;
        for (qsizetype i = 0; i < m_attributes.size(); ++i) {
            if (!m_used[i]) {
                result.append({m_attributes[i].qualifiedName().toString(), m_attributes[i].value().toString()});
            }
        }
        return result;
    }

private:
    QVariant typed(const QString& name, ValueType type, const QVariant& fallback)
    {
        // A throwaway row with just the stored name and type, so plain settings parse with the
        // same rules as object properties; no object name is passed.
        PropertyRow row;
        row.stored = name;
        row.type = type;
        const QVariant result = value(row, {});
        return result.isValid() ? result : fallback;
    }

    const QXmlStreamReader& m_xml;
    QXmlStreamAttributes m_attributes;
    QList<bool> m_used;
    QList<QString> m_values; // stable storage for raw() results
};

class Reader {
public:
    // The stream reads from the given buffer; one Reader handles one load.
    Reader(Report& report, const QByteArray& data) : m_report(report), m_xml(data) {}

    void run()
    {
        // pages()[0] and [1] are indexed directly, so at least two pages must be present after
        // clear(); removing them leaves only the pages read from the file, which the check at the
        // end depends on.
        m_report.clear();
        for (const auto& page : std::vector<Page*>{m_report.pages()[0].get(), m_report.pages()[1].get()}) {
            m_report.removeObject(page);
        }
        // From the document start, nextElement skips the prolog, comments and whitespace and stops
        // on the first start element, with depth 1.
        if (!nextElement()) {
            fail(QCoreApplication::translate("report", "the file holds no template"));
        }
        if (m_xml.name() != kRootName) {
            fail(QCoreApplication::translate("report", "not a report template: the root element is \"%1\", not \"%2\"")
                     .arg(common::isolatedWhenRightToLeft(m_xml.name().toString()),
                          common::isolatedWhenRightToLeft(kRootName)));
        }
        readRoot();
        // Anything after the root element must be well-formed too.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            checkToken();
        }
        if (m_report.pages().empty()) {
            fail(QCoreApplication::translate("report", "the template has no page"));
        }
    }

private:
    [[noreturn]] void fail(const QString& message) const
    {
        throw ReportError(message, m_xml.lineNumber(), m_xml.columnNumber() + 1); // the reader counts columns from 0
    }

    void checkToken()
    {
        // Parser errors are checked on every token, so a fault anywhere stops the load at its own
        // line and column.
        if (m_xml.hasError()) {
            fail(m_xml.errorString());
        }
        if (m_xml.tokenType() == QXmlStreamReader::DTD) {
            // Any DTD fails the load, whatever it declares.
            fail(QCoreApplication::translate("report", "document type declarations are not allowed in a template"));
        }
    }

    // The next token inside the current element; the file may not end there.
    QXmlStreamReader::TokenType nextToken()
    {
        // When the stream is already at the end, checkToken runs first so a parser error shows its
        // own message rather than the generic one.
        if (m_xml.atEnd()) {
            checkToken();
            fail(QCoreApplication::translate("report", "the file ends inside an element"));
        }
        m_xml.readNext();
        checkToken();
        return m_xml.tokenType();
    }

    void enterElement()
    {
        // Incremented on each start tag; nextElement, elementText and readUnknown decrement it
        // when they consume an end tag.
        if (++m_depth > TemplateFile::kMaxDepth) {
            fail(QCoreApplication::translate("report", "elements are nested more than %1 deep")
                     .arg(common::isolatedWhenRightToLeft(TemplateFile::kMaxDepth)));
        }
    }

    // Advances to the next start element at this level; false at the end of the enclosing element.
    bool nextElement()
    {
        // Comments and processing instructions are skipped, and whitespace is allowed between
        // elements. Returning false consumes the enclosing element's end tag, so a loop of while
        // (nextElement()) reads all children and stops just past its own element.
        for (;;) {
            switch (nextToken()) {
            case QXmlStreamReader::StartElement:
                enterElement();
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    fail(QCoreApplication::translate("report", "unexpected text \"%1\"")
                             .arg(common::isolatedWhenRightToLeft(m_xml.text().left(40).toString())));
                }
                break;
            default:
                break;
            }
        }
    }

    QString elementText()
    {
        QString text;
        for (;;) {
            const QXmlStreamReader::TokenType token = nextToken();
            // Text chunks are joined with their whitespace, so text split by a comment comes out
            // whole; a child element fails the load.
            if (token == QXmlStreamReader::Characters) {
                text += m_xml.text();
            } else if (token == QXmlStreamReader::EndElement) {
                --m_depth;
                return text;
            } else if (token == QXmlStreamReader::StartElement) {
                fail(QCoreApplication::translate("report", "unexpected element \"%1\"")
                         .arg(common::isolatedWhenRightToLeft(m_xml.name().toString())));
            }
        }
    }

    XmlNode readUnknown()
    {
        // Elements kept this way count toward the object limit, and their nesting toward the depth
        // limit, like known content.
        countObject();
        XmlNode node;
        node.name = m_xml.qualifiedName().toString();
        const QXmlStreamAttributes attributes = m_xml.attributes();
        for (const QXmlStreamAttribute& attribute : attributes) {
            node.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
        }
        for (;;) {
            switch (nextToken()) {
            case QXmlStreamReader::StartElement:
                enterElement();
                node.children.push_back(readUnknown());
                break;
            case QXmlStreamReader::Characters:
                // Whitespace-only text chunks are dropped; other text is joined into one string
                // per element.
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
    }

    void unknownElement(std::vector<XmlNode>& keep)
    {
        // Must be called on the element's start tag. With a format version that is not newer, any
        // unknown element fails the load.
        if (!m_newerMinor) {
            fail(QCoreApplication::translate("report", "unknown element \"%1\"")
                     .arg(common::isolatedWhenRightToLeft(m_xml.name().toString())));
        }
        keep.push_back(readUnknown());
    }

    void countObject()
    {
        if (++m_objects > TemplateFile::kMaxObjects) {
            fail(QCoreApplication::translate("report", "the template holds more than %1 objects")
                     .arg(common::isolatedWhenRightToLeft(TemplateFile::kMaxObjects)));
        }
    }

    void readRoot()
    {
        // The root's attributes are read here, before the loop below moves the stream into the
        // children.
        AttributeReader attributes(m_xml);
        const QString version = attributes.text(QStringLiteral("version"));
        const QStringList parts = version.split(QLatin1Char('.'));
        bool majorOk = false;
        bool minorOk = false;
        const int major = parts.value(0).toInt(&majorOk);
        // The version needs exactly two dotted parts: "1" gives minor -1 with minorOk false, and
        // "1.x" fails to parse, so both fail below.
        const int minor = parts.size() == 2 ? parts[1].toInt(&minorOk) : -1;
        // An empty version is tested before parse success so it gets its own message.
        if (version.isEmpty()) {
            fail(QCoreApplication::translate("report", "the template has no format version"));
        }
        if (!majorOk || !minorOk || major < 1 || minor < 0) {
            fail(QCoreApplication::translate("report", "the format version \"%1\" is not valid")
                     .arg(common::isolatedWhenRightToLeft(version.left(20))));
        }
        // A newer major fails; the same major with a newer minor sets m_newerMinor and keeps the
        // file's version string, while anything else takes the current version.
        if (major > kMajorVersion) {
            fail(QCoreApplication::translate("report", "the template was made by a newer version (format %1)")
                     .arg(common::isolatedWhenRightToLeft(version)));
        }
        m_newerMinor = major == kMajorVersion && minor > kMinorVersion;
        m_report.setFormatVersion(m_newerMinor ? version : TemplateFile::currentVersion());
        m_report.setName(attributes.text(QStringLiteral("name")));
        const QString changed = attributes.text(QStringLiteral("lastChange"));
        // An absent lastChange leaves the value that clear() set; a present one must be an ISO
        // date-time.
        if (!changed.isEmpty()) {
            const QDateTime time = QDateTime::fromString(changed, Qt::ISODateWithMs);
            if (!time.isValid()) {
                attributes.fail(
                    QCoreApplication::translate("report", "the attribute \"lastChange\" is not a date and time: \"%1\"")
                        .arg(common::isolatedWhenRightToLeft(changed.left(40))));
            }
            m_report.setLastChange(time);
        }
        // Taken only after every known root attribute has been read; otherwise those would count
        // as unused and be kept twice.
        m_report.extraAttributes() = attributes.unused();

        // Children may come in any order and repeat; a second Script replaces the first.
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
        // Absent settings take the defaults given here, and both copy labels fall back to the
        // ReportSettings defaults.
        settings.showPrintDialog = attributes.boolean(QStringLiteral("showPrintDialog"), false);
        settings.showProgress = attributes.boolean(QStringLiteral("showProgress"), false);
        settings.copies = attributes.integer(QStringLiteral("copies"), 1);
        settings.printerName = attributes.text(QStringLiteral("printer"));
        settings.previewZoom = attributes.number(QStringLiteral("previewZoom"), 1);
        settings.previewButtons = attributes.text(QStringLiteral("previewButtons"));
        settings.firstCopyLabel =
            attributes.text(QStringLiteral("firstCopyLabel"), ReportSettings::defaultFirstCopyLabel());
        settings.nextCopyLabel = attributes.text(QStringLiteral("nextCopyLabel"), ReportSettings::defaultNextCopyLabel());
        // Checked after reading, while the stream is still on the Settings start tag, so the error
        // points at that element.
        if (settings.copies < 1 || settings.copies > Report::kMaxCopies) {
            attributes.fail(QCoreApplication::translate("report", "the number of copies must be between 1 and %1")
                                .arg(common::isolatedWhenRightToLeft(Report::kMaxCopies)));
        }
        settings.extraAttributes = attributes.unused();
        // Settings has no known children; any child element is unknown.
        while (nextElement()) {
            unknownElement(m_report.extraElements());
        }
    }

    void readDataSets()
    {
        while (nextElement()) {
            // Any child other than DataSet is unknown; a DataSet must have a non-empty name, and
            // its own children are unknown too.
            if (m_xml.name() != QLatin1String("DataSet")) {
                unknownElement(m_report.extraElements());
                continue;
            }
            AttributeReader attributes(m_xml);
            const QString name = attributes.text(QStringLiteral("name"));
            if (name.isEmpty()) {
                attributes.fail(QCoreApplication::translate("report", "a dataset has no name"));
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
            // Variables may sit directly under Variables or inside a Category; a Category nested
            // in a Category reaches readVariable and is treated as unknown.
            if (m_xml.name() == QLatin1String("Category")) {
                AttributeReader attributes(m_xml);
                const QString category = attributes.text(QStringLiteral("name"));
                m_report.variables().addCategory(category);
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
        // Each variable counts toward the object limit.
        countObject();
        AttributeReader attributes(m_xml);
        const QString name = attributes.text(QStringLiteral("name"));
        if (name.isEmpty()) {
            attributes.fail(QCoreApplication::translate("report", "a variable has no name"));
        }
        // Names must be unique across all categories, not just within one.
        if (m_report.variables().contains(name)) {
            attributes.fail(QCoreApplication::translate("report", "the variable \"%1\" is declared twice")
                                .arg(common::isolatedWhenRightToLeft(name)));
        }
        m_report.variables().add(category, name, attributes.text(QStringLiteral("value")));
        while (nextElement()) {
            unknownElement(m_report.extraElements());
        }
    }

    void readObject(ReportObject* parent)
    {
        // The element name selects the kind through kindInfoForElement; the name must be non-blank
        // and at most 256 characters.
        countObject();
        const QString element = m_xml.name().toString();
        AttributeReader in(m_xml);
        const QString name = in.text(QStringLiteral("name"));
        const ObjectKindInfo* info = kindInfoForElement(element);
        if (!info) {
            fail(QCoreApplication::translate("report", "unknown object kind \"%1\"")
                     .arg(common::isolatedWhenRightToLeft(element)));
        }
        if (name.trimmed().isEmpty()) {
            in.fail(QCoreApplication::translate("report", "a %1 has no name")
                        .arg(common::isolatedWhenRightToLeft(element)));
        }
        if (name.size() > 256) {
            in.fail(QCoreApplication::translate("report", "an object name is longer than 256 characters"));
        }
        std::unique_ptr<ReportObject> created = info->create(name);
        ReportObject& object = *created;
        // An absent attribute leaves the new object's own value, which is the row's default.
        for (const PropertyRow& row : info->rows) {
            // Rows that are not stored are skipped. An absent stored row keeps the default, unless
            // it has a requiredMessage, which then fails with the object's name.
            if (!row.isStored()) {
                continue;
            }
            const QVariant value = in.value(row, name);
            if (value.isValid()) {
                row.set(object, value);
            } else if (!row.requiredMessage.isEmpty()) {
                in.fail(row.requiredMessage.arg(common::isolatedWhenRightToLeft(name)));
            }
        }
        // Validation runs only after every row has been set, so checks that compare properties see
        // the final values.
        for (const PropertyRow& row : info->rows) {
            if (row.validate) {
                const QString fault = row.validate(object);
                if (!fault.isEmpty()) {
                    in.fail(fault);
                }
            }
        }
        object.extraAttributes() = in.unused();

        // A raw pointer is kept because created is moved into the parent or report below, and the
        // children loop still needs the object.
        ReportObject* raw = created.get();
        try {
            if (parent) {
                if (!parent->acceptsChild(raw->kind())) {
                    in.fail(QCoreApplication::translate("report", "\"%1\" cannot hold a %2")
                                .arg(common::isolatedWhenRightToLeft(parent->name()),
                                     common::isolatedWhenRightToLeft(element)));
                }
                parent->addChild(std::move(created));
            } else {
                if (!raw->isPage()) {
                    in.fail(QCoreApplication::translate("report", "a %1 must be on a page")
                                .arg(common::isolatedWhenRightToLeft(element)));
                }
                // The static_cast depends on the isPage check just above.
                m_report.addPage(std::unique_ptr<Page>(static_cast<Page*>(created.release())));
            }
        } catch (const ReportError& error) {
            // Errors that already carry a line pass through; errors from acceptsChild, addChild or
            // addPage without one are raised again at this element's position.
            if (error.line() > 0) {
                throw;
            }
            in.fail(error.message());
        }
        // Child elements of a known kind become children of this object; any other element goes to
        // this object's extra elements, if the version allows it.
        while (nextElement()) {
            if (kindInfoForElement(m_xml.name())) {
                readObject(raw);
            } else {
                unknownElement(raw->extraElements());
            }
        }
    }

    Report& m_report;
    QXmlStreamReader m_xml;
    int m_depth = 0;
    // Counts objects, variables and kept unknown elements together against kMaxObjects.
    int m_objects = 0;
    // Set in readRoot before any child is read, so every later unknownElement call sees it.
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
        throw ReportError(QCoreApplication::translate("report", "the template is larger than %1 MiB")
                              .arg(common::isolatedWhenRightToLeft(kMaxFileBytes / (1024 * 1024))),
                          1, 1);
    }
    Reader reader(report, data);
    reader.run();
}

void TemplateFile::loadFile(Report& report, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ReportError(
            QCoreApplication::translate("report", "Cannot open the template \"%1\": %2")
                .arg(common::leftToRightWhenRightToLeft(path), common::isolatedWhenRightToLeft(file.errorString())));
    }
    // The size is checked before reading. Reading one byte past the limit means a file that grew
    // after this check still fails in load's own size check.
    if (file.size() > kMaxFileBytes) {
        throw ReportError(QCoreApplication::translate("report", "the template is larger than %1 MiB")
                              .arg(common::isolatedWhenRightToLeft(kMaxFileBytes / (1024 * 1024))),
                          1, 1)
            .prefixed(common::leftToRightWhenRightToLeft(path) + QStringLiteral(": "));
    }
    const QByteArray data = file.read(kMaxFileBytes + 1);
    // Every load error gets the path as a prefix; the file name is set only after a load succeeds.
    try {
        load(report, data);
    } catch (const ReportError& error) {
        throw error.prefixed(common::leftToRightWhenRightToLeft(path) + QStringLiteral(": "));
    }
    report.setFileName(path);
}

} // namespace report
