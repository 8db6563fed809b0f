#pragma once
// A report: named pages of bands and views, the report datasets it reads by user name, its
// variables, its script text (stored, never run) and its settings. It loads and saves template files,
// prepares pages from its datasets and exports them as PDF, PNG or to a printer.
//
// A new report, and a report whose template could not be read, is the empty report: one data page
// and one report page.

#include "platform/report/layout/preparedreport.h"
#include "platform/report/model/band.h"
#include "platform/report/model/page.h"
#include "platform/report/model/rowsource.h"
#include "platform/report/model/variables.h"
#include "platform/report/output/exporter.h"

#include <QDateTime>
#include <QHash>
#include <QPointF>

namespace report {

// Print and preview settings kept with the template.
struct ReportSettings {
    bool showPrintDialog = false;
    bool showProgress = false;
    int copies = 1;
    QString printerName; // empty: the default printer
    double previewZoom = 1;
    QString previewButtons; // the designer's business; kept as written
    // What CopyLabel prints on each copy of one job: the first copy's label, and the pattern of the
    // others, where %1 stands for the copy's number (from 2).
    QString firstCopyLabel = defaultFirstCopyLabel();
    QString nextCopyLabel = defaultNextCopyLabel();
    static QString defaultFirstCopyLabel() { return QStringLiteral("\u0627\u0644\u0623\u0635\u0644"); }
    static QString defaultNextCopyLabel() { return QStringLiteral("\u0646\u0633\u062e\u0629 %1"); }
    // The label of copy `copy` (from 1).
    QString copyLabel(int copy) const;
    // Settings of a newer version, kept as read.
    QList<QPair<QString, QString>> extraAttributes;
};

class Report {
public:
    // The most copies one job holds, as the template's copies setting allows.
    static constexpr int kMaxCopies = 999;

    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Back to the empty report; datasets registered by the caller stay registered.
    void clear();

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    const QDateTime& lastChange() const { return m_lastChange; }
    void setLastChange(const QDateTime& time) { m_lastChange = time; }
    const QString& script() const { return m_script; }
    void setScript(const QString& text) { m_script = text; }
    ReportSettings& settings() { return m_settings; }
    const ReportSettings& settings() const { return m_settings; }
    // The format version of the file last loaded when it is newer than this one's, else the current
    // one. Saving writes a newer version back, so that content kept from that file keeps its meaning,
    // and otherwise the lowest version that holds what the report uses.
    const QString& formatVersion() const { return m_formatVersion; }
    void setFormatVersion(const QString& version) { m_formatVersion = version; }

    // Attributes and elements of the report's own element that this version does not know.
    QList<QPair<QString, QString>>& extraAttributes() { return m_extraAttributes; }
    const QList<QPair<QString, QString>>& extraAttributes() const { return m_extraAttributes; }
    std::vector<XmlNode>& extraElements() { return m_extraElements; }
    const std::vector<XmlNode>& extraElements() const { return m_extraElements; }

    // Pages
    const std::vector<std::unique_ptr<Page>>& pages() const { return m_pages; }
    template <class T> T* addPage(std::unique_ptr<T> page)
    {
        T* raw = page.get();
        adoptPage(std::unique_ptr<Page>(std::move(page)));
        return raw;
    }
    std::vector<ReportPage*> reportPages() const;

    // Objects: every band and view of every page, depth first in page order (pages themselves are
    // not in the list; find them by name or through pages()).
    std::vector<ReportObject*> objects() const;
    int objectCount() const;
    ReportObject* object(int index) const;
    // Pages, bands and views by name, without regard to case; nullptr when there is none.
    ReportObject* findObject(const QString& name) const;
    template <class T> T* findObject(const QString& name) const { return dynamic_cast<T*>(findObject(name)); }
    // Removes the object with its children from its page and from the report, and frees it.
    void removeObject(ReportObject* object);
    // A name that no object has yet: base followed by the lowest free number from 1.
    QString uniqueName(const QString& base) const;

    // Datasets. The template lists the user names it reads; the caller registers a row source for each
    // under that name (not owned; it must outlive preparation).
    const QStringList& dataSetNames() const { return m_dataSetNames; }
    void setDataSetNames(const QStringList& names) { m_dataSetNames = names; }
    void addDataSetName(const QString& userName);
    void setRowSource(const QString& userName, RowSource* source);
    RowSource* rowSource(const QString& userName) const;

    Variables& variables() { return m_variables; }
    const Variables& variables() const { return m_variables; }
    // The value is an expression; pass a text as a quoted literal.
    void setVariable(const QString& name, const QString& value) { m_variables.setValue(name, value); }

    // Texts that the program gives variables for one run, never saved with the template: they take
    // the place of a declared variable of the same name, and a template may use them without
    // declaring them. CopyLabel is always there: each copy's label while copies are prepared, else
    // the first copy's; a CopyLabel given here is every copy's label (a reprint labels none of its
    // copies as the original).
    static QString copyLabelVariable() { return QStringLiteral("CopyLabel"); }
    void setRunValue(const QString& name, const QString& text);
    void clearRunValue(const QString& name);
    // Whether the name is a run value, and its text through `text`.
    bool runValue(const QString& name, QString* text) const;

    // Template files. Loading replaces the whole report; on failure it throws ReportError (with line
    // and column for a fault inside the file) and leaves the empty report.
    void loadFromFile(const QString& path);
    void loadFromData(const QByteArray& data);
    QByteArray saveToData() const;
    // Written through QSaveFile; sets the file name on success. Throws ReportError.
    void saveToFile(const QString& path);

    // Builds the pages from the datasets and variables, discarding the previous result. Throws
    // ReportError naming the object and the unknown field, variable or function. With several
    // copies the report is prepared once a copy, each with its CopyLabel, and the pages follow each
    // other copy by copy, each copy numbering its own pages.
    void prepare(int copies = 1);
    int preparedCopies() const { return m_preparedCopies; }
    bool isPrepared() const { return m_isPrepared; }
    // Moves everything printed by this many millimetres (x to the right, y down), so that fields land
    // in the boxes of a pre-printed form on this station's printer. A setting of the station, not of
    // the template: it is never saved, and it applies to every page that preparing makes from now on.
    QPointF printOffsetMm() const { return m_printOffsetMm; }
    void setPrintOffsetMm(QPointF offset) { m_printOffsetMm = offset; }
    // Where the print offset moves the prepared pages' ink past the edges of their sheets.
    std::vector<OffsetOverrun> offsetOverruns() const { return report::offsetOverruns(m_prepared, m_printOffsetMm); }
    const PreparedReport& prepared() const { return m_prepared; }
    // Warnings of the last preparation, as lines ("\"OBJECT\": message") and as found.
    QStringList warnings() const { return m_prepared.warningLines(); }
    const std::vector<PreparationWarning>& preparationWarnings() const { return m_prepared.warnings; }

    // Output of the prepared pages (prepared first when needed). Throw ReportError. The PDF's title
    // is `title`, or the report's name when that is empty.
    void exportPdf(const QString& path, const QString& title = {});
    void exportPng(const QString& path, const PngOptions& options = {});
    // The copies a print job holds: `asked` when it is one or more, else the template's setting.
    int printCopies(int asked) const { return asked > 0 ? asked : std::max(1, m_settings.copies); }
    // Sends one job holding every copy (the options' copies, else the template's), prepared again
    // when the prepared pages hold another number of copies. Returns the print system's job id.
    // Refuses (ReportError, nothing sent) when the print offset would move ink off the paper: a ticket
    // with its edge cut off is paper wasted and a record that cannot be read.
    QString print(const PrintOptions& options = {});

private:
    // Adds what pictures of the prepared pages at `dpi` cannot show as printed to the warnings.
    void addRasterWarnings(double dpi);
    friend class ReportObject;
    void adoptPage(std::unique_ptr<Page> page);
    void registerTree(ReportObject* object);
    void unregisterTree(ReportObject* object);
    void checkNamesFree(const ReportObject* object) const;
    void renamed(ReportObject* object, const QString& oldName);
    void invalidateObjects() { m_objectsValid = false; }

    QString m_name;
    QString m_fileName;
    QDateTime m_lastChange;
    QString m_script;
    ReportSettings m_settings;
    QString m_formatVersion;
    QList<QPair<QString, QString>> m_extraAttributes;
    std::vector<XmlNode> m_extraElements;
    std::vector<std::unique_ptr<Page>> m_pages;
    QHash<QString, ReportObject*> m_byName;
    QStringList m_dataSetNames;
    QHash<QString, RowSource*> m_sources;
    Variables m_variables;
    QHash<QString, QString> m_runValues; // by case-folded name
    PreparedReport m_prepared;
    bool m_isPrepared = false;
    int m_preparedCopies = 1;
    QPointF m_printOffsetMm;
    mutable std::vector<ReportObject*> m_objects;
    mutable bool m_objectsValid = false;
};

} // namespace report
