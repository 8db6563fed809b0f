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

namespace cli {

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
        store.writeString(name, common::EncryptText(password));
        store.sync();
        printLine(stdout, QStringLiteral("stored %1 in %2").arg(name, store.fileName()));
        return 0;
    } catch (const os::OsError& e) {
        return fail(QStringLiteral("store-password: ") + e.message());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("store-password: ") + common::errorText(e));
    }
}

} // namespace cli
