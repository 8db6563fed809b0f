#include "cli/settingcommands.h"

#include "cli/clisupport.h"
#include "common/cipher.h"
#include "common/error.h"
#include "common/folders.h"
#include "common/installation.h"
#include "platform/os/oserror.h"
#include "platform/os/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace cli {

namespace {

// Gives an installation that still uses the fixed default pass phrase one of its own, and moves
// the passwords already in the key over to it, so that none of them becomes unreadable. A
// password that does not decrypt now is kept as it is: it was unreadable before, too.
void createCipherKey(os::SettingsStore& store)
{
    common::InstallationSettings& settings = common::installationSettings();
    if (!settings.cipherPassphrase.isEmpty()) {
        return;
    }
    struct Secret {
        QString name;
        QString plain;
    };
    std::vector<Secret> secrets;
    for (const QString& name : {common::settingname::serverPassword(), common::settingname::factoryPassword()}) {
        const QString cipher = store.readString(name);
        if (cipher.isEmpty()) {
            continue;
        }
        const QString plain = common::DecryptText(cipher);
        if (plain.isEmpty()) {
            printLine(stderr, QStringLiteral("morvenda-cli: warning: %1 does not decrypt with the current key; it is "
                                             "kept as it is (store it again to make it usable)")
                                  .arg(name));
            continue;
        }
        secrets.push_back({name, plain});
    }
    settings.cipherPassphrase = common::NewCipherPassphrase();
    store.writeString(common::settingname::cipherKey(), settings.cipherPassphrase);
    for (const Secret& secret : secrets) {
        store.writeString(secret.name, common::EncryptText(secret.plain));
    }
}

QString shownOwnerValue(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("(none)") : value;
}

} // namespace

QString machineSettingsRefusal(const QString& file)
{
    // The file is replaced by a new one written beside it: its folder, or the first folder above it
    // that exists, must let this user in. An existing file must also be readable, or the values
    // this user cannot see (the encrypted passwords) would be lost in the new file.
    QString folder = QFileInfo(file).absolutePath();
    while (!QFileInfo::exists(folder) && folder != QStringLiteral("/")) {
        folder = QFileInfo(folder).absolutePath();
    }
    const bool folderWritable = ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
    const bool fileReadable = !QFileInfo::exists(file) || ::access(QFile::encodeName(file).constData(), R_OK) == 0;
    if (folderWritable && fileReadable) {
        return {};
    }
    return QStringLiteral("this user may not change the machine-wide settings in %1, which every user of "
                          "the station shares; run the command as root (sudo morvenda-cli ...)")
        .arg(file);
}

int storePassword(const QStringList& arguments)
{
    try {
        Options options(arguments);
        const bool server = options.takeFlag(QStringLiteral("--server"));
        const bool factory = options.takeFlag(QStringLiteral("--factory"));
        options.finish();
        if (server == factory) {
            throw common::Error(QStringLiteral("give either --server or --factory"));
        }
        // The password comes on standard input, never on the command line where others could read it.
        QTextStream input(stdin);
        const QString password = input.readLine();
        if (password.isEmpty()) {
            throw common::Error(QStringLiteral("no password on standard input"));
        }
        common::LoadInstallationSettings(); // the cipher key of this installation
        const QString name = server ? common::settingname::serverPassword() : common::settingname::factoryPassword();
        os::SettingsStore store(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath(), true);
        store.setPrivate(true);
        const bool newKey = common::installationSettings().cipherPassphrase.isEmpty();
        createCipherKey(store);
        store.writeString(name, common::EncryptText(password));
        // The new key, the passwords moved over to it and the new password land in one write.
        store.sync();
        if (newKey) {
            printLine(stdout, QStringLiteral("created a pass phrase of this installation (%1)")
                                  .arg(common::settingname::cipherKey()));
        }
        const os::SettingsStore::Access access = store.privateAccess();
        printLine(stdout, QStringLiteral("stored %1 in %2 (readable by %3)")
                              .arg(name, store.fileName(),
                                   access.group.isEmpty() ? QStringLiteral("its owner only")
                                                          : QStringLiteral("its owner and the group ") + access.group));
        return 0;
    } catch (const os::OsError& e) {
        return fail(QStringLiteral("store-password: ") + e.message());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("store-password: ") + common::errorText(e));
    }
}

int printOffset(const QStringList& arguments)
{
    try {
        Options options(arguments);
        const QStringList values = options.takePositional();
        options.finish();
        if (!values.isEmpty() && values.size() != 2) {
            throw common::Error(QStringLiteral("give both X and Y in millimetres, or nothing to show them"));
        }
        os::SettingsStore store(os::SettingsRoot::CurrentUser, common::GetRegistryKeyPath(), !values.isEmpty());
        if (!values.isEmpty()) {
            double mm[2] = {0, 0};
            for (int i = 0; i < 2; ++i) {
                if (!common::parsePrintOffset(values[i], &mm[i])) {
                    throw common::Error(
                        QStringLiteral("\"%1\" is not an offset in millimetres from -100 to 100").arg(values[i]));
                }
            }
            store.writeString(common::settingname::printOffsetX(), QString::number(mm[0]));
            store.writeString(common::settingname::printOffsetY(), QString::number(mm[1]));
            store.sync();
        }
        common::LoadInstallationSettings();
        const common::InstallationSettings& settings = common::installationSettings();
        // How far an offset may go depends on the template and its paper, so it is judged per ticket.
        const bool moved = !values.isEmpty() && (settings.printOffsetXMm != 0 || settings.printOffsetYMm != 0);
        printLine(stdout, QStringLiteral("print offset %1 mm right, %2 mm down (%3)")
                              .arg(settings.printOffsetXMm)
                              .arg(settings.printOffsetYMm)
                              .arg(store.fileName()));
        if (moved) {
            printLine(stdout, QStringLiteral("render --print refuses, render --pdf/--png warns about and check names "
                                             "whatever this offset moves past the paper's edge"));
        }
        return 0;
    } catch (const os::OsError& e) {
        return fail(QStringLiteral("print-offset: ") + e.message());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("print-offset: ") + common::errorText(e));
    }
}

int owner(const QStringList& arguments)
{
    try {
        Options options(arguments);
        const bool setName = options.has(QStringLiteral("--name"));
        const bool setAddress = options.has(QStringLiteral("--address"));
        const QString name = options.take(QStringLiteral("--name"));
        const QString address = options.take(QStringLiteral("--address"));
        options.finish();
        const QString file = os::SettingsStore::keyFile(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath());
        if (setName || setAddress) {
            if (const QString refusal = machineSettingsRefusal(file); !refusal.isEmpty()) {
                throw common::Error(refusal);
            }
            os::SettingsStore store(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath(), true);
            const auto put = [&store](const QString& setting, const QString& value) {
                // An empty value clears the setting: the heading is blank again, as on a new installation.
                if (value.trimmed().isEmpty()) {
                    store.remove(setting);
                } else {
                    store.writeString(setting, value);
                }
            };
            if (setName) {
                put(common::settingname::ownerName(), name);
            }
            if (setAddress) {
                put(common::settingname::ownerAddress(), address);
            }
            store.sync();
        }
        common::LoadInstallationSettings();
        const common::AppState& state = common::appState();
        printLine(stdout, QStringLiteral("owner name: %1").arg(shownOwnerValue(state.OwnerName)));
        printLine(stdout, QStringLiteral("owner address: %1").arg(shownOwnerValue(state.OwnerAddress)));
        printLine(stdout, QStringLiteral("settings: %1%2")
                              .arg(file, state.OwnerName.isEmpty() && state.OwnerAddress.isEmpty()
                                             ? QStringLiteral(" (no owner: the ticket heading prints blank)")
                                             : QString()));
        return 0;
    } catch (const os::OsError& e) {
        return fail(QStringLiteral("owner: ") + e.message());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("owner: ") + common::errorText(e));
    }
}

} // namespace cli
