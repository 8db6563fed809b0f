// morvenda-cli: the data layer and the ticket routines from the command line. It needs no
// display: rendering runs on Qt's offscreen platform when there is none.

#include "cli/commands.h"
#include "common/terminationsignals.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    // SIGTERM, SIGINT and SIGHUP end a run with exit code 128 + the signal's number; a backup or
    // restore first stops its backup tool and removes what it had written.
    common::TerminationSignals::install(common::TerminationSignals::Delivery::ExitUnlessDeferred);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return cli::run(arguments);
}
