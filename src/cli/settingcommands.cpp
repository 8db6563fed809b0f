#include "cli/settingcommands.h"

#include "cli/clisupport.h"
#include "common/cipher.h"
#include "common/error.h"
#include "common/folders.h"
#include "common/installation.h"
#include "platform/os/oserror.h"
#include "platform/os/settingsstore.h"

#include <QTextStream>

#include <cstdio>
#include <vector>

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

} // namespace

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
        printLine(stdout, QStringLiteral("print offset %1 mm right, %2 mm down (%3)")
                              .arg(settings.printOffsetXMm)
                              .arg(settings.printOffsetYMm)
                              .arg(store.fileName()));
        return 0;
    } catch (const os::OsError& e) {
        return fail(QStringLiteral("print-offset: ") + e.message());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("print-offset: ") + common::errorText(e));
    }
}

} // namespace cli
