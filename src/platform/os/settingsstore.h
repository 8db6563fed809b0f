#pragma once
// Stand-in for the registry: a key is an INI file; the per-user root lives under
// $XDG_CONFIG_HOME, the machine root under the first folder of $XDG_CONFIG_DIRS.

#include <QString>

#include <memory>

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
    void sync();

    // Where the key of a root lives, without opening it.
    static QString keyFile(SettingsRoot root, const QString& keyPath);

private:
    QString m_fileName;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace os
