/*
 * Keeps the recent-files list in memory and mirrors it to an INI settings file in the user scope
 * under a single key. Every add and remove writes the whole list back, and reload reads it again,
 * keeping at most kMaxEntries paths with the newest first.
 */
#include "platform/reportdesigner/window/recentfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace reportdesigner {

namespace {

const QString kKey = QStringLiteral("Designer/RecentFiles");

bool samePath(const QString& a, const QString& b)
{
    // Paths are compared after being made absolute and cleaned, so "./a.tkt" and its absolute form
    // count as one entry; the comparison is case-sensitive.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

RecentFiles::RecentFiles(QString organization, QString application)
    : m_organization(std::move(organization)), m_application(std::move(application))
{
    reload();
}

void RecentFiles::reload()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, m_organization, m_application);
    m_files = settings.value(kKey).toStringList();
    // Empty entries from the settings are dropped, and the list is cut to the limit from its
    // oldest end.
    m_files.removeAll(QString());
    while (m_files.size() > kMaxEntries) {
        m_files.removeLast();
    }
}

void RecentFiles::add(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Any existing spelling of the same file is removed before the absolute form goes to the
    // front.
    m_files.removeIf([&](const QString& entry) { return samePath(entry, absolute); });
    m_files.prepend(absolute);
    while (m_files.size() > kMaxEntries) {
        m_files.removeLast();
    }
    store();
}

void RecentFiles::remove(const QString& path)
{
    // The given path is compared as it is, so a relative path is resolved against the current
    // folder.
    m_files.removeIf([&](const QString& entry) { return samePath(entry, path); });
    store();
}

void RecentFiles::store() const
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, m_organization, m_application);
    settings.setValue(kKey, m_files);
}

} // namespace reportdesigner
