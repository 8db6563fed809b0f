/*
 * Serializes a Report into the template XML format, in memory or into a file. save drives one
 * QXmlStreamWriter over a QBuffer and writes the root element with its version, name and change
 * time, then Settings, DataSets, Variables, Script, every page as a tree of objects, and the
 * elements kept from reading. AttributeWriter collects each element's attributes so that values
 * equal to their defaults are left out. Unless the report carries a version other than the current
 * one, writtenVersion picks the lowest minor version whose properties cover every non-default
 * stored value. saveFile calls save and hands the bytes to QSaveFile, throwing ReportError when
 * writing fails.
 */
#include "platform/report/model/propertytable.h"

#include "common/textutil.h"
#include "platform/report/file/templatefile.h"
#include "platform/report/file/templateformat_p.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"

#include "common/folders.h"
#include <QBuffer>
#include <QCoreApplication>

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace report {

using namespace templateformat;

namespace {

// XML 1.0 cannot hold most control characters, not even as references: a text pasted with one would
// make a file that no reader accepts. They are left out when writing.
QString xmlSafe(const QString& text)
{
    // The characters left out: C0 controls other than tab, line feed and carriage return, plus
    // U+FFFE and U+FFFF, which XML 1.0 does not allow. For example "A", U+0001, "B" becomes "AB".
    const auto bad = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    };
    // When nothing is to be removed the text is returned as given; a filtered string is built only
    // otherwise.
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
    // Compares against the row's default with isDefaultValue, and writes under the row's stored
    // attribute name the text that storedText gives.
    void value(const PropertyRow& row, const QVariant& value)
    {
        if (!isDefaultValue(row, value)) {
            m_list.append({row.stored, storedText(row, value)});
        }
    }
    void text(const QString& name, const QString& value)
    {
        if (!value.isEmpty()) {
            m_list.append({name, value});
        }
    }
    // Exact comparison with the fallback: a previewZoom of 1 is left out, while 1.5 is written
    // through numberText.
    void number(const QString& name, double value, double fallback)
    {
        if (value != fallback) {
            m_list.append({name, numberText(value)});
        }
    }
    void integer(const QString& name, int value, int fallback)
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
    // Written even when empty: an empty text that is not the default is a choice.
    void always(const QString& name, const QString& value) { m_list.append({name, value}); }
    void extras(const QList<QPair<QString, QString>>& extra) { m_list.append(extra); }
    // Attributes come out in the order of the calls, each value passed through xmlSafe, the extras
    // included. Call this right after writeStartElement and before any child, since an attribute
    // belongs to the open start tag.
    void write(QXmlStreamWriter& writer) const
    {
        for (const auto& [name, value] : m_list) {
            writer.writeAttribute(name, xmlSafe(value));
        }
    }

private:
    QList<QPair<QString, QString>> m_list;
};

// Writes a kept element again: name, attributes, text, then its children in order, recursively.
void writeNode(QXmlStreamWriter& writer, const XmlNode& node)
{
    writer.writeStartElement(node.name);
    for (const auto& [name, value] : node.attributes) {
        writer.writeAttribute(name, value);
    }
    if (!node.text.isEmpty()) {
        writer.writeCharacters(xmlSafe(node.text));
    }
    for (const XmlNode& child : node.children) {
        writeNode(writer, child);
    }
    writer.writeEndElement();
}

// Collects the attributes of every stored property row first and the kept extra attributes after
// them. Only then does it open the element, because the attributes must be written before the
// first child object or kept element.
void writeObject(QXmlStreamWriter& writer, const ReportObject& object)
{
    const ObjectKindInfo& info = kindInfo(object.kind());
    AttributeWriter out;
    for (const PropertyRow& row : info.rows) {
        if (row.isStored()) {
            out.value(row, row.get(object));
        }
    }
    out.extras(object.extraAttributes());
    writer.writeStartElement(info.element);
    out.write(writer);
    for (const auto& child : object.children()) {
        writeObject(writer, *child);
    }
    for (const XmlNode& node : object.extraElements()) {
        writeNode(writer, node);
    }
    writer.writeEndElement();
}

// A report read from a newer minor version keeps it, with the content kept from it.
QString writtenVersion(const Report& report)
{
    // A report whose version differs from the current one keeps its own version string, whatever
    // its content.
    if (report.formatVersion() != TemplateFile::currentVersion()) {
        return report.formatVersion();
    }
    // Starts at the oldest minor that is written; each stored row with a non-default value and a
    // higher sinceMinor raises it to that row's sinceMinor, so the result is the highest minor
    // that any used property needs.
    int minor = kOldestWrittenMinor;
    const auto need = [&minor](const ReportObject& object) {
        for (const PropertyRow& row : propertyRows(object.kind())) {
            if (row.isStored() && row.sinceMinor > minor && !isDefaultValue(row, row.get(object))) {
                minor = row.sinceMinor;
            }
        }
    };
    for (const auto& page : report.pages()) {
        need(*page);
    }
    // Pages are checked separately from the report's objects.
    for (const ReportObject* object : report.objects()) {
        need(*object);
    }
    const ReportSettings& settings = report.settings();
    // Copy labels other than the defaults need at least kCopyLabelsMinor.
    if (settings.firstCopyLabel != ReportSettings::defaultFirstCopyLabel() ||
        settings.nextCopyLabel != ReportSettings::defaultNextCopyLabel()) {
        minor = std::max(minor, kCopyLabelsMinor);
    }
    return QStringLiteral("%1.%2").arg(kMajorVersion).arg(minor);
}

} // namespace

QByteArray TemplateFile::save(const Report& report)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    // Each nesting level is indented by one space.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writer.writeStartElement(kRootName);
    // The version is the first attribute of the root element.
    writer.writeAttribute(QStringLiteral("version"), writtenVersion(report));
    if (!report.name().isEmpty()) {
        writer.writeAttribute(QStringLiteral("name"), xmlSafe(report.name()));
    }
    if (report.lastChange().isValid()) {
        // An invalid time writes no attribute; a valid one is written in ISO form with
        // milliseconds.
        writer.writeAttribute(QStringLiteral("lastChange"), report.lastChange().toString(Qt::ISODateWithMs));
    }
    // Attributes kept from reading follow the known ones.
    for (const auto& [name, value] : report.extraAttributes()) {
        writer.writeAttribute(name, value);
    }

    const ReportSettings& settings = report.settings();
    AttributeWriter settingsOut;
    // The Settings element is always written, even when every value is its default and it has no
    // attributes.
    settingsOut.boolean(QStringLiteral("showPrintDialog"), settings.showPrintDialog, false);
    settingsOut.boolean(QStringLiteral("showProgress"), settings.showProgress, false);
    settingsOut.integer(QStringLiteral("copies"), settings.copies, 1);
    settingsOut.text(QStringLiteral("printer"), settings.printerName);
    settingsOut.number(QStringLiteral("previewZoom"), settings.previewZoom, 1);
    settingsOut.text(QStringLiteral("previewButtons"), settings.previewButtons);
    // Written whenever it differs from the default, even when empty.
    if (settings.firstCopyLabel != ReportSettings::defaultFirstCopyLabel()) {
        settingsOut.always(QStringLiteral("firstCopyLabel"), settings.firstCopyLabel);
    }
    if (settings.nextCopyLabel != ReportSettings::defaultNextCopyLabel()) {
        settingsOut.always(QStringLiteral("nextCopyLabel"), settings.nextCopyLabel);
    }
    settingsOut.extras(settings.extraAttributes);
    writer.writeStartElement(QStringLiteral("Settings"));
    settingsOut.write(writer);
    writer.writeEndElement();

    // DataSets, Variables and Script are each left out when empty.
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
            // Variables of a category without a name sit directly under Variables, without a
            // Category element.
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
        writer.writeTextElement(QStringLiteral("Script"), xmlSafe(report.script()));
    }
    // Pages follow the script, and the kept elements come last.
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
    // The whole document is built before the file is opened.
    const QByteArray data = save(report);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the existing template as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw ReportError(
            QCoreApplication::translate("report", "Cannot write the template \"%1\": %2")
                .arg(common::leftToRightWhenRightToLeft(path), common::isolatedWhenRightToLeft(file.errorString())));
    }
    // A short write or a failed commit throws the same message, carrying the file's error text.
    if (file.write(data) != data.size() || !file.commit()) {
        throw ReportError(
            QCoreApplication::translate("report", "Cannot write the template \"%1\": %2")
                .arg(common::leftToRightWhenRightToLeft(path), common::isolatedWhenRightToLeft(file.errorString())));
    }
    // A template saved in the station's shared template folder stays editable by the other users.
    common::shareWithGroup(path);
}

} // namespace report
