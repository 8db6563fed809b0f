#pragma once
// The program's one straight start-up sequence: single-instance guard, installation settings,
// database module, connection, schema check, designer launch, shutdown.

#include <QStringList>

#include <functional>

namespace data {
class TFirebirdDataModule;
}

namespace app {

// The two named mutexes shared with the weighbridge application.
QStringList defaultMutexNames();

// Runs the designer on the connected module; returns when the user has closed it.
using DesignerLaunch = std::function<void(data::TFirebirdDataModule& module, const QStringList& arguments)>;

struct StartupOptions {
    QStringList mutexNames = defaultMutexNames();
};

// Runs the sequence. Every path it controls ends with exit code 0, which it returns.
int RunStartup(const QStringList& arguments, const DesignerLaunch& launch, const StartupOptions& options = {});

// Calls ConnectToDataBase and reports a failure (closing a half-open connection).
bool ConnectOrReport(data::TFirebirdDataModule& module);

} // namespace app
