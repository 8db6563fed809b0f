/*
 * Holds the process-wide installation settings and application state as function-local statics,
 * created on first use. LoadInstallationSettings fills them from two settings stores: first the
 * per-user store for the database folder and print offsets, then the machine store for the
 * database connection, installation type, password ciphers and owner details. The password
 * accessors decrypt the stored cipher texts on each call; before loading, the ciphers are empty
 * and both return the factory default.
 */
#include "common/installation.h"

#include "common/cipher.h"
#include "common/folders.h"
#include "platform/os/settingsstore.h"

#include <cmath>

namespace common {

bool UseDatabaseFolderAsShared = false;

namespace {
// Returned in place of a password whenever the stored cipher text is empty.
const QString kFactoryPassword = QStringLiteral("masterkey");

QString passwordFrom(const QString& cipher)
{
    return cipher.isEmpty() ? kFactoryPassword : DecryptText(cipher);
}
} // namespace

InstallationSettings& installationSettings()
{
    // Constructed on first use and shared by every caller for the life of the process.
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
        // Scoped so that the per-user store is destroyed before the machine store is opened; true
        // creates the per-user key when it is missing.
        os::SettingsStore user(os::SettingsRoot::CurrentUser, GetRegistryKeyPath(), true);
        s.databaseFolder = user.readString(settingname::databasePath());
        // A value that does not read as an offset is no offset.
        if (!parsePrintOffset(user.readString(settingname::printOffsetX()), &s.printOffsetXMm)) {
            s.printOffsetXMm = 0;
        }
        if (!parsePrintOffset(user.readString(settingname::printOffsetY()), &s.printOffsetYMm)) {
            s.printOffsetYMm = 0;
        }
    }
    os::SettingsStore machine(os::SettingsRoot::LocalMachine, GetRegistryKeyPath(), false);
    s.databaseType = machine.readString(settingname::databaseType());
    // An empty stored type falls back to the same "s" as the struct's default.
    if (s.databaseType.isEmpty()) {
        s.databaseType = QStringLiteral("s");
    }
    s.databaseServer = machine.readString(settingname::databaseServer());
    s.databasePort = machine.readString(settingname::databasePort());
    s.databaseName = machine.readString(settingname::databaseName());
    // Compared after toLower, so "SVR" also gives 1; an unknown value such as "abc" leaves
    // installationType as it was, 0 on a first load.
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
    // Kept as cipher texts; decryption waits for the password accessors.
    s.serverPasswordCipher = machine.readString(settingname::serverPassword());
    s.factoryPasswordCipher = machine.readString(settingname::factoryPassword());
    s.cipherPassphrase = machine.readString(settingname::cipherKey());
    // The ticket heading prints them; unset, it stays blank as before.
    appState().OwnerName = machine.readString(settingname::ownerName());
    appState().OwnerAddress = machine.readString(settingname::ownerAddress());
}

bool parsePrintOffset(const QString& text, double* mm)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The negated comparison also rejects NaN, which fails every comparison, and infinity fails
    // the limit. Example: "-12.5" is accepted and "150" rejected. Adding 0.0 afterwards turns a
    // negative zero into a positive one.
    if (!ok || !(std::abs(value) <= 100)) {
        return false;
    }
    *mm = value + 0.0;
    return true;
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
