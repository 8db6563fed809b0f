#pragma once
// The template file format (.tkt): UTF-8 XML, a root element "MorvendaReport" with a format version,
// one element per object with its properties as attributes. Properties at their default value are
// left out; numbers are written in the shortest form that reads back to the same value, so identical
// reports give identical bytes. Content of a newer minor version that this one does not know is kept
// and written back. Reading stays within fixed limits and names the line and column of any fault.

#include <QByteArray>
#include <QString>

namespace report {

class Report;

class TemplateFile {
public:
    // Limits that keep a hostile file from exhausting memory or time.
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
    static constexpr int kMaxObjects = 50000;
    static constexpr int kMaxDepth = 32;

    static QString currentVersion();

    // Replace the report's content; throw ReportError (line and column for faults inside the data).
    // The report is left half-filled on failure: Report::loadFromData clears it.
    static void load(Report& report, const QByteArray& data);
    static void loadFile(Report& report, const QString& path);
    static QByteArray save(const Report& report);
    static void saveFile(const Report& report, const QString& path);
};

} // namespace report
