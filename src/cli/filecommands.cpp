/*
 * Implements backup, restore and run-script on top of the data module, each ending in one result
 * line and an exit code. Each command parses its arguments, installs a CliPresenter for the
 * module's messages and prepares a module from the installation settings. presenter.errors is read
 * after the work to catch failures that were reported rather than thrown. Backup and restore run
 * inside a TerminationSignals::Deferral, and received() then tells whether a termination signal
 * came during the work. stopped then says what became of the output and returns the exit code for
 * that signal.
 */
#include "cli/filecommands.h"

#include "cli/clisupport.h"
#include "common/error.h"
#include "common/installation.h"
#include "common/terminationsignals.h"
#include "data/firebirddatamodule.h"

#include <QDateTime>
#include <QFileInfo>

namespace cli {

namespace {

// One path argument and the flags the command knows.
QString onePath(Options& options, const QString& what)
{
    // Positional arguments are taken before finish, so they are not counted as left over.
    const QStringList paths = options.takePositional();
    options.finish();
    // No path and several paths are both refused: "backup a b" gives "give one backup file DEST".
    if (paths.size() != 1) {
        throw common::Error(QStringLiteral("give one %1").arg(what));
    }
    // Made absolute so that the messages and the tool see the same full path whatever the working
    // folder.
    return QFileInfo(paths.first()).absoluteFilePath();
}

// A file as it was before a command wrote to it, to tell its own output from what was there.
struct FileState {
    // The snapshot is taken at construction, so it must be built before the command writes
    // anything.
    explicit FileState(const QString& path) : info(path)
    {
        exists = info.exists();
        size = info.size();
        modified = info.lastModified();
    }
    bool changed()
    {
        // QFileInfo caches what it read, so it has to re-read the file before comparing.
        info.refresh();
        // True only when the file exists now and is new, or differs in size or modification time;
        // a file that vanished does not count as changed.
        return info.exists() && (!exists || info.size() != size || info.lastModified() != modified);
    }
    QFileInfo info;
    bool exists;
    qint64 size;
    QDateTime modified;
};

// The end of a command stopped by a termination signal; what it says of the output is the last part.
int stopped(const QString& command, int signalNumber, const QString& outcome)
{
    printLine(stderr, QStringLiteral("morvenda-cli: %1: stopped by %2; %3")
                          .arg(command, common::TerminationSignals::nameOf(signalNumber), outcome));
    return common::TerminationSignals::exitCodeFor(signalNumber);
}

} // namespace

int backup(const QStringList& arguments)
{
    try {
        Options options(arguments);
        // Flags are taken before onePath, because onePath calls finish.
        const bool metadataOnly = options.takeFlag(QStringLiteral("--metadata-only"));
        const QString destination = onePath(options, QStringLiteral("backup file DEST"));
        CliPresenter presenter;
        PresenterScope scope(&presenter);
        common::LoadInstallationSettings();
        data::TFirebirdDataModule module;
        module.SetDatabaseParams();
        module.setBackupVerbose(true); // gbak's own progress lines
        // Taken before the backup, so an older file at the destination is not mistaken for this
        // run's output.
        FileState before(destination);
        {
            const common::TerminationSignals::Deferral windDown;
            module.DatabaseBackup(destination, false, metadataOnly);
            // received() gives 0 when no signal came, which skips this branch.
            if (const int signalNumber = common::TerminationSignals::received()) {
                // gbak writes beside the destination, and the module removes that partial output
                // when gbak is stopped; the destination itself changes only when a whole backup
                // takes its name, which may have happened just before the signal came.
                if (before.changed()) {
                    return stopped(QStringLiteral("backup"), signalNumber,
                                   QStringLiteral("the backup %1 had been made already").arg(destination));
                }
                return stopped(QStringLiteral("backup"), signalNumber,
                               QStringLiteral("the partial backup %1 was removed").arg(destination));
            }
        }
        // Either an error reported through the presenter or no file at the destination fails the
        // command; an older file left there does not pass when errors were reported.
        if (presenter.errors > 0 || !QFileInfo::exists(destination)) {
            return fail(QStringLiteral("backup: the backup was not made"));
        }
        printLine(stdout, QStringLiteral("backed up %1 to %2%3")
                              .arg(module.DBConnection.params().value(QStringLiteral("Database")), destination,
                                   metadataOnly ? QStringLiteral(" (metadata only)") : QString()));
        return 0;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("backup: ") + common::errorText(e));
    }
}

int restore(const QStringList& arguments)
{
    try {
        Options options(arguments);
        const QStringList paths = options.takePositional();
        options.finish();
        // Both no path and three or more paths are refused.
        if (paths.isEmpty() || paths.size() > 2) {
            throw common::Error(
                QStringLiteral("give the backup file SOURCE and, optionally, the database file TARGET"));
        }
        const QString source = QFileInfo(paths[0]).absoluteFilePath();
        // An empty target leaves the choice to the module; the result line then names
        // localDatabaseFile as the target.
        const QString target = paths.size() == 2 ? QFileInfo(paths[1]).absoluteFilePath() : QString();
        // Checked before any settings or module work, so a wrong source fails at once.
        if (!QFileInfo::exists(source)) {
            throw common::Error(QStringLiteral("the backup file %1 does not exist").arg(source));
        }
        CliPresenter presenter;
        PresenterScope scope(&presenter);
        common::LoadInstallationSettings();
        data::TFirebirdDataModule module;
        module.SetDatabaseParams();
        module.setBackupVerbose(true);
        bool restored = false;
        {
            // The restore works on a copy beside the target, removed unless it replaced the target.
            const common::TerminationSignals::Deferral windDown;
            restored = module.DatabaseRestore(source, target, false);
            if (const int signalNumber = common::TerminationSignals::received()) {
                // restored tells whether the copy had already replaced the target when the signal
                // came.
                return stopped(QStringLiteral("restore"), signalNumber,
                               restored ? QStringLiteral("the database had been restored already")
                                        : QStringLiteral("the database was left as it was"));
            }
        }
        // A restore that returned false without throwing ends here.
        if (!restored) {
            return fail(QStringLiteral("restore: the database was not restored"));
        }
        printLine(stdout, QStringLiteral("restored %1 to %2")
                              .arg(source, target.isEmpty() ? data::TFirebirdDataModule::localDatabaseFile() : target));
        return 0;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("restore: ") + common::errorText(e));
    }
}

int runScript(const QStringList& arguments)
{
    try {
        Options options(arguments);
        const QString file = onePath(options, QStringLiteral("script FILE"));
        CliPresenter presenter;
        PresenterScope scope(&presenter);
        data::TFirebirdDataModule module;
        openInstallationDatabase(module, true);
        module.RunScriptFile(file, false);
        // A failing statement is seen only through presenter.errors, not as an exception.
        if (presenter.errors > 0) {
            return fail(QStringLiteral("run-script: the script stopped at a failing statement; the statements "
                                       "before it stay applied"));
        }
        printLine(stdout, QStringLiteral("ran %1").arg(file));
        return 0;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("run-script: ") + common::errorText(e));
    }
}

} // namespace cli
