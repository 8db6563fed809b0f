/*
 * Holds a report as owned page trees together with a case-folded index from every object's name to
 * the object and a flat list of all objects that is rebuilt only when asked for after a change.
 * Pages join through adoptPage, which checks the whole tree's names before registering it, and
 * removeObject unregisters a tree before its owner frees it. Loading wipes the report back to its
 * cleared state when the template reader fails. prepare runs the preparer once per copy, setting
 * the copy label as a run value each time, and then shifts every item by the print offset; export
 * and print prepare on demand.
 */
#include "platform/report/model/report.h"

#include "common/textutil.h"

#include "platform/report/file/templatefile.h"
#include "platform/report/layout/preparer.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/output/exporter.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cmath>
#include <iterator>
#include <optional>

namespace report {

namespace {

QString nameKey(const QString& name)
{
    // Names are compared without regard to case, so "Page1" and "PAGE1" share one key: they clash
    // on adding, and findObject finds either spelling.
    return name.toCaseFolded();
}

// Depth first, each parent before its children; the object itself is not added, only what lies
// below it.
void collect(const ReportObject* object, std::vector<ReportObject*>& out)
{
    for (const auto& child : object->children()) {
        out.push_back(child.get());
        collect(child.get(), out);
    }
}

} // namespace

Report::Report()
{
    // A new report is the same as a cleared one, with a data page and one report page.
    clear();
}

Report::~Report() = default;

void Report::clear()
{
    m_pages.clear();
    m_byName.clear();
    invalidateObjects();
    m_name.clear();
    m_fileName.clear();
    m_lastChange = QDateTime();
    m_script.clear();
    m_settings = ReportSettings();
    m_formatVersion = TemplateFile::currentVersion();
    m_dataSetNames.clear();
    m_variables.clear();
    m_extraAttributes.clear();
    m_extraElements.clear();
    m_prepared = PreparedReport();
    m_isPrepared = false;
    // The name index was emptied above, so these two names are always free here.
    addPage(std::make_unique<DataPage>(QStringLiteral("Data")));
    addPage(std::make_unique<ReportPage>(QStringLiteral("Page1")));
}

void Report::adoptPage(std::unique_ptr<Page> page)
{
    // A refused page is freed with the unique_ptr and leaves the report unchanged, because nothing
    // is stored before the checks pass.
    if (!page || page->name().trimmed().isEmpty()) {
        throw ReportError(QCoreApplication::translate("report", "A page needs a name."));
    }
    checkNamesFree(page.get());
    Page* raw = page.get();
    m_pages.push_back(std::move(page));
    registerTree(raw);
}

void Report::checkNamesFree(const ReportObject* object) const
{
    // Each object of the subtree is looked up against names already registered, so one clash
    // anywhere refuses the whole tree.
    if (m_byName.contains(nameKey(object->name()))) {
        throw ReportError(QCoreApplication::translate("report", "The name \"%1\" is already used in the report.")
                              .arg(common::isolatedWhenRightToLeft(object->name())));
    }
    for (const auto& child : object->children()) {
        checkNamesFree(child.get());
    }
}

void Report::registerTree(ReportObject* object)
{
    object->attach(this);
    m_byName.insert(nameKey(object->name()), object);
    std::vector<ReportObject*> below;
    collect(object, below);
    for (ReportObject* child : below) {
        m_byName.insert(nameKey(child->name()), child);
    }
    // Marks the flat object list stale; objects() rebuilds it on its next call.
    invalidateObjects();
}

void Report::unregisterTree(ReportObject* object)
{
    m_byName.remove(nameKey(object->name()));
    std::vector<ReportObject*> below;
    collect(object, below);
    for (ReportObject* child : below) {
        m_byName.remove(nameKey(child->name()));
    }
    object->attach(nullptr);
    invalidateObjects();
}

void Report::renamed(ReportObject* object, const QString& oldName)
{
    // The object must already carry its new name; only the index key moves, and the flat list
    // stays valid because no object came or went.
    m_byName.remove(nameKey(oldName));
    m_byName.insert(nameKey(object->name()), object);
}

std::vector<ReportPage*> Report::reportPages() const
{
    std::vector<ReportPage*> result;
    for (const auto& page : m_pages) {
        if (page->kind() == ObjectKind::ReportPage) {
            result.push_back(static_cast<ReportPage*>(page.get()));
        }
    }
    return result;
}

std::vector<ReportObject*> Report::objects() const
{
    // Rebuilt page by page in page order, so indexes given to object() follow that order until the
    // next change.
    if (!m_objectsValid) {
        m_objects.clear();
        for (const auto& page : m_pages) {
            collect(page.get(), m_objects);
        }
        m_objectsValid = true;
    }
    return m_objects;
}

int Report::objectCount() const
{
    // Called for its side effect of rebuilding the cached list.
    objects();
    return int(m_objects.size());
}

ReportObject* Report::object(int index) const
{
    objects();
    if (index < 0 || std::size_t(index) >= m_objects.size()) {
        return nullptr;
    }
    return m_objects[std::size_t(index)];
}

ReportObject* Report::findObject(const QString& name) const
{
    return m_byName.value(nameKey(name), nullptr);
}

void Report::removeObject(ReportObject* object)
{
    if (!object || object->report() != this) {
        return;
    }
    // Unregistered first, so the index holds no pointer to an object that is about to be freed.
    unregisterTree(object);
    if (ReportObject* parent = object->parent()) {
        parent->release(object); // the returned owner frees it
        return;
    }
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->get() == object) {
            m_pages.erase(it);
            return;
        }
    }
}

QString Report::uniqueName(const QString& base) const
{
    // For base "Text" this tries Text1, Text2 and so on, returning the first name not in the
    // index, whatever its case.
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!findObject(candidate)) {
            return candidate;
        }
    }
}

void Report::addDataSetName(const QString& userName)
{
    // Keeps the order of first addition; an exact repeat is ignored.
    if (!m_dataSetNames.contains(userName)) {
        m_dataSetNames.append(userName);
    }
}

void Report::setRowSource(const QString& userName, RowSource* source)
{
    // A null source removes the name's entry.
    if (source) {
        m_sources.insert(userName, source);
    } else {
        m_sources.remove(userName);
    }
}

RowSource* Report::rowSource(const QString& userName) const
{
    // An exact match wins; otherwise the first key that is equal ignoring case, in the map's key
    // order.
    if (RowSource* exact = m_sources.value(userName, nullptr)) {
        return exact;
    }
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        if (it.key().compare(userName, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return nullptr;
}

void Report::loadFromFile(const QString& path)
{
    try {
        TemplateFile::loadFile(*this, path);
    } catch (...) {
        // A failed load leaves the default empty report and rethrows the reader's error unchanged.
        clear();
        throw;
    }
}

void Report::loadFromData(const QByteArray& data)
{
    try {
        TemplateFile::load(*this, data);
    } catch (...) {
        clear();
        throw;
    }
}

QByteArray Report::saveToData() const
{
    return TemplateFile::save(*this);
}

void Report::saveToFile(const QString& path)
{
    TemplateFile::saveFile(*this, path);
    // The file name is recorded only once saving has returned without throwing.
    m_fileName = path;
}

QString ReportSettings::copyLabel(int copy) const
{
    // Copy 1 or lower gets the first label; otherwise each "%1" is replaced, so "Copy %1" for copy
    // 3 gives "Copy 3".
    if (copy <= 1) {
        return firstCopyLabel;
    }
    QString label = nextCopyLabel;
    return label.replace(QStringLiteral("%1"), QString::number(copy));
}

void Report::setRunValue(const QString& name, const QString& text)
{
    m_runValues.insert(nameKey(name), text);
}

void Report::clearRunValue(const QString& name)
{
    m_runValues.remove(nameKey(name));
}

bool Report::runValue(const QString& name, QString* text) const
{
    const auto it = m_runValues.constFind(nameKey(name));
    // A value the program set for the run wins over the built-in copy label.
    if (it != m_runValues.cend()) {
        *text = it.value();
        return true;
    }
    if (name.compare(copyLabelVariable(), Qt::CaseInsensitive) == 0) {
        *text = m_settings.copyLabel(1);
        return true;
    }
    return false;
}

void Report::prepare(int copies)
{
    // Checked before the old result is dropped, so a refused count keeps an earlier preparation.
    if (copies < 1 || copies > kMaxCopies) {
        throw ReportError(QCoreApplication::translate("report", "The number of copies must be between 1 and %1.")
                              .arg(common::isolatedWhenRightToLeft(kMaxCopies)));
    }
    // Cleared first, so a preparation that throws leaves the report unprepared rather than holding
    // stale pages.
    m_prepared = PreparedReport();
    m_isPrepared = false;
    if (copies == 1) {
        Preparer preparer(*this);
        m_prepared = preparer.run();
    } else {
        // Every copy prints the same rows: a copy is its own preparation, its label the only change.
        // A label the program gives for the run labels every copy alike.
        const QString copyKey = nameKey(copyLabelVariable());
        const std::optional<QString> given =
            m_runValues.contains(copyKey) ? std::optional<QString>(m_runValues.value(copyKey)) : std::nullopt;
        // Removes the per-copy labels on every exit, a throw included, but leaves a label the
        // program gave untouched.
        const auto restore = qScopeGuard([&] {
            if (!given) {
                m_runValues.remove(copyKey);
            }
        });
        PreparedReport all;
        for (int copy = 1; copy <= copies; ++copy) {
            if (!given) {
                m_runValues.insert(copyKey, m_settings.copyLabel(copy));
            }
            Preparer preparer(*this);
            PreparedReport one = preparer.run();
            // The page counts are summed in 64 bits, and the check runs before this copy's pages
            // are moved into the result.
            if (qint64(all.pages.size()) + qint64(one.pages.size()) > Preparer::kMaxPages) {
                throw ReportError(
                    QCoreApplication::translate("report", "%n copies would make more than %1 pages.", nullptr, copies)
                        .arg(common::isolatedWhenRightToLeft(Preparer::kMaxPages)));
            }
            std::move(one.pages.begin(), one.pages.end(), std::back_inserter(all.pages));
            for (const PreparationWarning& warning : one.warnings) {
                all.addWarning(warning);
            }
        }
        m_prepared = std::move(all);
    }
    if (!m_printOffsetMm.isNull()) {
        // The offset is given in millimetres and converted to layout units.
        const QPointF offset = m_printOffsetMm * kUnitsPerMm;
        for (PreparedPage& page : m_prepared.pages) {
            for (PreparedItem& item : page.items) {
                translateItem(item, offset);
            }
            if (page.roll && offset.y() > 0) {
                // The roll is cut as much further down as everything moved, in whole points again.
                page.height = std::ceil((page.height + offset.y()) * 72.0 / 96.0) * 96.0 / 72.0;
            }
        }
    }
    // print compares against this to tell whether the pages hold the copy count it needs.
    m_preparedCopies = copies;
    m_isPrepared = true;
}

void Report::exportPdf(const QString& path, const QString& title)
{
    if (!m_isPrepared) {
        // Exports reuse any existing preparation, whatever its copy count; only an unprepared
        // report is prepared, with a single copy.
        prepare();
    }
    Exporter::writePdf(m_prepared, path, title.isEmpty() ? m_name : title);
}

void Report::exportPng(const QString& path, const PngOptions& options)
{
    if (!m_isPrepared) {
        prepare();
    }
    Exporter::writePng(m_prepared, path, options.dpi, options.pageIndex, options.mono);
    // Warnings for the chosen resolution are added to the prepared result, where later callers can
    // read them.
    addRasterWarnings(options.dpi);
}

void Report::addRasterWarnings(double dpi)
{
    for (const PreparationWarning& warning : Exporter::rasterWarnings(m_prepared, dpi)) {
        m_prepared.addWarning(warning);
    }
}

QString Report::print(const PrintOptions& options)
{
    PrintOptions effective = options;
    if (effective.printerName.isEmpty()) {
        // An empty printer name in the options falls back to the template's printer.
        effective.printerName = m_settings.printerName;
    }
    const int copies = printCopies(effective.copies);
    // A preparation made for a different number of copies is redone.
    if (!m_isPrepared || copies != m_preparedCopies) {
        prepare(copies);
    }
    // Any offset overrun refuses the whole job, and one error carries every overrun's sentence.
    if (const std::vector<OffsetOverrun> overruns = offsetOverruns(); !overruns.empty()) {
        QStringList sentences;
        for (const OffsetOverrun& overrun : overruns) {
            sentences.append(overrun.sentence());
        }
        throw ReportError(sentences.join(QLatin1Char(' ')));
    }
    // The copies are pages of the one job: the print system makes no copies of its own.
    effective.copies = 1;
    if (effective.dpi > 0) {
        addRasterWarnings(effective.dpi);
    }
    return Exporter::print(m_prepared, effective, m_name);
}

} // namespace report
