#include "app/startup.h"

#include "common/error.h"
#include "common/help.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "common/terminationsignals.h"
#include "data/enginelockfolder.h"
#include "data/firebirddatamodule.h"
#include "platform/os/namedmutex.h"

#include <memory>

namespace app {

using common::Button;
using common::MessageKind;
using common::Msg;

QStringList defaultMutexNames()
{
    return {QStringLiteral("Kestrova8AE63953-F05C-4393-9BF4-032BA5C4CD78"),
            QStringLiteral("Kestrovapro8AE63953-F05C-4393-9BF4-032BA5C4CD78")};
}

bool ConnectOrReport(data::TFirebirdDataModule& module)
{
    try {
        return module.ConnectToDataBase();
    } catch (const common::Error& e) {
        if (module.DBConnection.isConnected()) {
            module.DBConnection.close();
        }
        // A failed attach has loaded the database engine too, and with it the engine's own signal
        // handlers: a session ending while this box waits must still reach us.
        common::TerminationSignals::reclaim();
        common::AppMessageDlg(common::withCause(Msg::ConnectFailed, e.message()), MessageKind::Error, {Button::OK},
                              common::hcDatabase);
        return false;
    }
}

int RunStartup(const QStringList& arguments, const DesignerLaunch& launch, const StartupOptions& options)
{
    // Steps 1 and 2: the mutexes stay owned until the process ends.
    for (const QString& name : options.mutexNames) {
        if (os::NamedMutex::createOwned(name) == os::NamedMutex::Result::AlreadyExists) {
            common::AppMessageDlg(common::message(Msg::AlreadyRunning), MessageKind::Information, {Button::OK},
                                  common::hcStartup);
            return 0;
        }
    }
    common::LoadInstallationSettings();
    // Before the engine is first loaded: it reads the folder once.
    data::useEngineLockFolder();

    auto module = std::make_unique<data::TFirebirdDataModule>();
    const bool connected = ConnectOrReport(*module);
    // Attaching loads the database engine, which installs its own handlers for SIGINT and SIGTERM.
    common::TerminationSignals::reclaim();
    if (!connected) {
        return 0;
    }
    if (!module->is_table_exists(QStringLiteral("tblBackupFields"))) {
        common::AppMessageDlg(common::message(Msg::VersionRequired), MessageKind::Information, {Button::OK},
                              common::hcStartup);
        return 0;
    }
    if (launch) {
        launch(*module, arguments);
    }
    module->DBConnection.close();
    module.reset();
    return 0;
}

} // namespace app
