#include "platform/os/settingsstore.h"

#include "platform/os/oserror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace os {

namespace {

QString configHome()
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty()) {
        return env;
    }
    return QDir::homePath() + QStringLiteral("/.config");
}

QString machineConfigDir()
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_DIRS");
    for (const QString& dir : env.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        return dir;
    }
    return QStringLiteral("/etc/xdg");
}

// "\Software\Dalvoren\Kestrova" -> "Dalvoren/Kestrova.conf": the organisation and application
// are the last two levels of the key, as QSettings names its files.
QString relativeFile(const QString& keyPath)
{
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0) {
        parts.removeFirst();
    }
    if (parts.isEmpty()) {
        throw OsError(QStringLiteral("Invalid settings key path: %1").arg(keyPath));
    }
    const QString app = parts.takeLast();
    parts.append(app + QStringLiteral(".conf"));
    return parts.join(QLatin1Char('/'));
}

} // namespace

QString SettingsStore::keyFile(SettingsRoot root, const QString& keyPath)
{
    const QString base = root == SettingsRoot::CurrentUser ? configHome() : machineConfigDir();
    return base + QLatin1Char('/') + relativeFile(keyPath);
}

SettingsStore::SettingsStore(SettingsRoot root, const QString& keyPath, bool create)
    : m_fileName(keyFile(root, keyPath))
{
    if (create && !QFileInfo::exists(m_fileName)) {
        if (!QDir().mkpath(QFileInfo(m_fileName).absolutePath())) {
            throw OsError(QStringLiteral("Cannot create the settings folder for %1").arg(m_fileName));
        }
        QFile file(m_fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            throw OsError(QStringLiteral("Cannot create the settings file %1: %2").arg(m_fileName, file.errorString()));
        }
    }
    m_settings = std::make_unique<QSettings>(m_fileName, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::exists() const
{
    return QFileInfo::exists(m_fileName);
}

QString SettingsStore::readString(const QString& name) const
{
    const QVariant value = m_settings->value(name);
    if (!value.isValid()) {
        return {};
    }
    // An INI list (a value with commas) comes back as a list; the registry would hold one text.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    return value.toString();
}

void SettingsStore::writeString(const QString& name, const QString& value)
{
    m_settings->setValue(name, value);
}

void SettingsStore::remove(const QString& name)
{
    m_settings->remove(name);
}

void SettingsStore::sync()
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        throw OsError(QStringLiteral("Cannot write the settings file %1").arg(m_fileName));
    }
}

} // namespace os
