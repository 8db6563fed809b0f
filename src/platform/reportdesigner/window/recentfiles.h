#pragma once
// The designer's list of recently used templates, newest first, kept in the user's settings.

#include <QString>
#include <QStringList>

namespace reportdesigner {

class RecentFiles {
public:
    static constexpr int kMaxEntries = 8;

    RecentFiles(QString organization, QString application);

    const QStringList& files() const { return m_files; }
    // Moves the path to the newest place (adding it when new) and drops the oldest beyond the limit;
    // the list is written back at once so that a crash loses nothing.
    void add(const QString& path);
    void remove(const QString& path);
    void reload();

private:
    void store() const;

    QString m_organization;
    QString m_application;
    QStringList m_files;
};

} // namespace reportdesigner
