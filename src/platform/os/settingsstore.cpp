#include "platform/os/settingsstore.h"

#include "platform/os/oserror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString SettingsStore::keyFile(SettingsRoot root, const QString& keyPath)
{
    const QString base = root == SettingsRoot::CurrentUser ? configHome() : machineConfigDir();
    return base + QLatin1Char('/') + relativeFile(keyPath);
}

SettingsStore::SettingsStore(SettingsRoot root, const QString& keyPath, bool create)
    : m_root(root), m_fileName(keyFile(root, keyPath))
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

SettingsStore::~SettingsStore()
{
    // Changes left unsynced are written as the registry would keep them; a failure here has no
    // caller to go to (sync() reports it to those who ask).
    try {
        sync();
    } catch (const OsError&) {
    }
}

bool SettingsStore::exists() const
{
    return QFileInfo::exists(m_fileName);
}

QString SettingsStore::readString(const QString& name) const
{
    const auto pending = m_pending.constFind(name);
    if (pending != m_pending.constEnd()) {
        return pending->value_or(QString());
    }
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
    m_pending.insert(name, value);
}

void SettingsStore::remove(const QString& name)
{
    m_pending.insert(name, std::nullopt);
}

SettingsStore::Access SettingsStore::privateAccess() const
{
    // Root writes the machine key for every user of the installation: its group may read it
    // (the programs run as ordinary members of it). Without that group only root can.
    if (m_root == SettingsRoot::LocalMachine && ::geteuid() == 0 &&
        ::getgrnam(installationGroup().toLocal8Bit().constData()) != nullptr) {
        return {0640, installationGroup()};
    }
    return {0600, QString()};
}

void SettingsStore::sync()
{
    if (m_pending.isEmpty()) {
        return;
    }
    const QFileInfo target(m_fileName);
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder)) {
        throw OsError(QStringLiteral("Cannot create the settings folder for %1").arg(m_fileName));
    }
    // The new file is written inside a folder only this user can enter, beside the old one (one
    // file system, so the rename is atomic), and gets its final access before it is moved out:
    // at no moment can anybody else open it while it holds a secret under a wider mode.
    QTemporaryDir staging(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral("-XXXXXX"));
    if (!staging.isValid()) {
        throw OsError(QStringLiteral("Cannot write the settings file %1: %2").arg(m_fileName, staging.errorString()));
    }
    const QString staged = staging.filePath(target.fileName());
    {
        QSettings out(staged, QSettings::IniFormat);
        const QStringList keys = m_settings->allKeys();
        for (const QString& key : keys) {
            out.setValue(key, m_settings->value(key));
        }
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            if (it.value()) {
                out.setValue(it.key(), *it.value());
            } else {
                out.remove(it.key());
            }
        }
        out.sync();
        if (out.status() != QSettings::NoError) {
            throw OsError(QStringLiteral("Cannot write the settings file %1").arg(m_fileName));
        }
    }
    // A key left without values is an empty file, which QSettings does not write by itself.
    if (!QFileInfo::exists(staged)) {
        QFile empty(staged);
        if (!empty.open(QIODevice::WriteOnly)) {
            throw OsError(QStringLiteral("Cannot write the settings file %1: %2").arg(m_fileName, empty.errorString()));
        }
    }
    const QByteArray stagedPath = QFile::encodeName(staged);
    const QByteArray targetPath = QFile::encodeName(m_fileName);
    mode_t mode = 0;
    gid_t group = static_cast<gid_t>(-1);
    struct stat old {};
    if (m_private) {
        const Access access = privateAccess();
        mode = static_cast<mode_t>(access.mode);
        if (!access.group.isEmpty()) {
            if (const struct group* g = ::getgrnam(access.group.toLocal8Bit().constData())) {
                group = g->gr_gid;
            }
        }
    } else if (::stat(targetPath.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
        group = old.st_gid;
    }
    if (group != static_cast<gid_t>(-1) && ::chown(stagedPath.constData(), static_cast<uid_t>(-1), group) != 0 &&
        m_private) {
        throw OsError(QStringLiteral("Cannot give the settings file %1 to its group: %2").arg(m_fileName, systemReason()));
    }
    if (mode != 0 && ::chmod(stagedPath.constData(), mode) != 0) {
        throw OsError(QStringLiteral("Cannot set the access of the settings file %1: %2").arg(m_fileName, systemReason()));
    }
    if (std::rename(stagedPath.constData(), targetPath.constData()) != 0) {
        throw OsError(QStringLiteral("Cannot write the settings file %1: %2").arg(m_fileName, systemReason()));
    }
    m_pending.clear();
    m_settings.reset();
    m_settings = std::make_unique<QSettings>(m_fileName, QSettings::IniFormat);
}

} // namespace os
