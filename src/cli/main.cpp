// morvenda-cli: the data layer and the ticket routines from the command line. It needs no
// display: rendering runs on Qt's offscreen platform.

#include "cli/commands.h"
#include "common/terminationsignals.h"
#include "data/enginelockfolder.h"

#include <QGuiApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    // The version and the usage need no graphics at all (a package check runs them anywhere).
    const bool answerOnly = argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "--help") == 0 ||
                                          std::strcmp(argv[1], "-h") == 0);
    std::unique_ptr<QCoreApplication> application;
    if (answerOnly) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        // Never a display, also when DISPLAY names one: rendering needs none, and a display that
        // does not answer would end the program before it started.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application = std::make_unique<QGuiApplication>(argc, argv);
        // Before any command loads the database engine, and for the gbak it may start.
        data::useEngineLockFolder();
    }
    // SIGTERM, SIGINT and SIGHUP end a run with exit code 128 + the signal's number; a backup or
    // restore first stops its backup tool and removes what it had written.
    common::TerminationSignals::install(common::TerminationSignals::Delivery::ExitUnlessDeferred);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return cli::run(arguments);
}
