/*
 * Keeps the object tree and its report's name index in step. setName and adopt check a name
 * against the owning report before changing anything, then tell the report through renamed or
 * registerTree, so a refused name or child leaves the tree and the index as they were. An object
 * not yet in a report skips these checks. release only detaches a direct child and hands it back,
 * and attach sets the report pointer down a whole subtree.
 */
#include "platform/report/model/reportobject.h"

#include "common/textutil.h"

#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"

#include <QCoreApplication>

namespace report {

ReportObject::ReportObject(QString name) : m_name(std::move(name)) {}

ReportObject::~ReportObject() = default;

// Setting the current name again does nothing, and a name of only blanks is refused. findObject
// ignores case, so renaming "Title" to "TITLE" passes because the match is this object itself,
// while another object's "title" blocks it.
void ReportObject::setName(const QString& name)
{
    if (name == m_name) {
        return;
    }
    if (name.trimmed().isEmpty()) {
        throw ReportError(QCoreApplication::translate("report", "An object needs a name."));
    }
    if (m_report) {
        ReportObject* other = m_report->findObject(name);
        if (other && other != this) {
            throw ReportError(QCoreApplication::translate("report", "The name \"%1\" is already used in the report.")
                                  .arg(common::isolatedWhenRightToLeft(name)));
        }
    }
    // The old name is kept so that the report can drop its index entry; the report is told only
    // once m_name holds the new name.
    const QString oldName = m_name;
    m_name = name;
    if (m_report) {
        m_report->renamed(this, oldName);
    }
}

void ReportObject::setGeometry(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

// Decided by this object's kind: a report page takes bands and views, a band takes only views, and
// a data page or any view takes nothing.
bool ReportObject::acceptsChild(ObjectKind childKind) const
{
    switch (kind()) {
    case ObjectKind::ReportPage:
        return childKind != ObjectKind::DataPage && childKind != ObjectKind::ReportPage;
    case ObjectKind::Band:
        return childKind != ObjectKind::DataPage && childKind != ObjectKind::ReportPage &&
               childKind != ObjectKind::Band;
    default:
        return false;
    }
}

// Every check comes before the child is moved in. On a refused kind, a blank name or a name taken
// in the report, the child is freed with the parameter when the exception leaves, and this object
// is unchanged.
void ReportObject::adopt(std::unique_ptr<ReportObject> child)
{
    if (!child || !acceptsChild(child->kind())) {
        throw ReportError(QCoreApplication::translate("report", "\"%1\" cannot hold \"%2\".")
                              .arg(common::isolatedWhenRightToLeft(m_name),
                                   common::isolatedWhenRightToLeft(child ? child->name() : QString())));
    }
    if (child->name().trimmed().isEmpty()) {
        throw ReportError(QCoreApplication::translate("report", "An object on \"%1\" has no name.")
                              .arg(common::isolatedWhenRightToLeft(m_name)));
    }
    if (m_report) {
        m_report->checkNamesFree(child.get());
    }
    child->m_parent = this;
    ReportObject* raw = child.get();
    m_children.push_back(std::move(child));
    if (m_report) {
        m_report->registerTree(raw);
    }
}

// Searches direct children only; a grandchild or a stranger gives nullptr. The released object
// keeps its own children and its report pointer; only its parent link is cleared.
std::unique_ptr<ReportObject> ReportObject::release(ReportObject* child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<ReportObject> owned = std::move(*it);
            m_children.erase(it);
            owned->m_parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

// Passing nullptr detaches the whole subtree.
void ReportObject::attach(Report* report)
{
    m_report = report;
    for (const auto& child : m_children) {
        child->attach(report);
    }
}

} // namespace report
