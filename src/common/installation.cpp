#include "common/installation.h"

#include "common/cipher.h"
#include "common/folders.h"
#include "platform/os/settingsstore.h"

namespace common {

bool UseDatabaseFolderAsShared = false;

namespace {
const QString kFactoryPassword = QStringLiteral("masterkey");

QString passwordFrom(const QString& cipher)
{
    return cipher.isEmpty() ? kFactoryPassword : DecryptText(cipher);
}
} // namespace

InstallationSettings& installationSettings()
{
    static InstallationSettings settings;
    return settings;
}

AppState& appState()
{
    static AppState state;
    return state;
}

void LoadInstallationSettings()
{
    InstallationSettings& s = installationSettings();
    {
        os::SettingsStore user(os::SettingsRoot::CurrentUser, GetRegistryKeyPath(), true);
        s.databaseFolder = user.readString(settingname::databasePath());
    }
    os::SettingsStore machine(os::SettingsRoot::LocalMachine, GetRegistryKeyPath(), false);
    s.databaseType = machine.readString(settingname::databaseType());
    if (s.databaseType.isEmpty()) {
        s.databaseType = QStringLiteral("s");
    }
    s.databaseServer = machine.readString(settingname::databaseServer());
    s.databasePort = machine.readString(settingname::databasePort());
    s.databaseName = machine.readString(settingname::databaseName());
    QString type = machine.readString(settingname::installationType());
    if (type.isEmpty()) {
        type = QStringLiteral("std");
    }
    type = type.toLower();
    if (type == QStringLiteral("svr")) {
        s.installationType = 1;
    } else if (type == QStringLiteral("clt")) {
        s.installationType = 2;
    } else if (type == QStringLiteral("std")) {
        s.installationType = 0;
    }
    s.serverPasswordCipher = machine.readString(settingname::serverPassword());
    s.factoryPasswordCipher = machine.readString(settingname::factoryPassword());
    s.cipherPassphrase = machine.readString(settingname::cipherKey());
}

QString factoryDefaultPassword()
{
    return passwordFrom(installationSettings().factoryPasswordCipher);
}

QString storedServerPassword()
{
    return passwordFrom(installationSettings().serverPasswordCipher);
}

} // namespace common
