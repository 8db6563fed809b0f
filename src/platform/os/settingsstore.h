#pragma once
// Stand-in for the registry: a key is an INI file; the per-user root lives under
// $XDG_CONFIG_HOME, the machine root under the first folder of $XDG_CONFIG_DIRS.
// Writing replaces the whole file in one rename, so a reader never sees half a file.

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace os {

enum class SettingsRoot { CurrentUser, LocalMachine };

class SettingsStore {
public:
    // Opens the key for keyPath ("\Software\Dalvoren\Kestrova") under root. With create, a missing
    // key (file) is created; without it a missing key reads as empty.
    SettingsStore(SettingsRoot root, const QString& keyPath, bool create);
    ~SettingsStore();

    bool exists() const;
    QString fileName() const { return m_fileName; }
    QString readString(const QString& name) const;
    void writeString(const QString& name, const QString& value);
    void remove(const QString& name);
    // Writes the changes. The new file takes the place of the old one in one rename, with its
    // access already set: a private key is readable by its owner only, except the machine key
    // written by root, which the installation group may also read (see privateAccess()); any
    // other key keeps the mode and group of the file it replaces.
    void sync();

    // The key holds secrets (encrypted passwords, the cipher pass phrase).
    void setPrivate(bool isPrivate) { m_private = isPrivate; }
    bool isPrivate() const { return m_private; }

    // Who may read a private key of this root when the current process writes it: the mode, and
    // the group given read access ("" when only the owner may read).
    struct Access {
        unsigned mode = 0600;
        QString group;
    };
    Access privateAccess() const;
    // The group that shares the installation's files with its users.
    static QString installationGroup() { return QStringLiteral("kestrova"); }

    // Where the key of a root lives, without opening it.
    static QString keyFile(SettingsRoot root, const QString& keyPath);

private:
    SettingsRoot m_root;
    QString m_fileName;
    std::unique_ptr<QSettings> m_settings;
    // Changes not yet synced; an empty optional is a removal.
    QMap<QString, std::optional<QString>> m_pending;
    bool m_private = false;
};

} // namespace os
