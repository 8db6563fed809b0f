/*
 * Entry point of the command-line tool. run picks the command from the first argument and hands
 * the remaining arguments to that command's function. It answers --help, -h and --version itself,
 * and prints the usage text for a missing or unknown command. createDatabase is the one command
 * defined here. It never overwrites an existing file and creates the schema through the data
 * module. With --demo it also fills the database and writes sample templates and a demo owner.
 * Once it has installed its CliPresenter, every return resets the presenter to null before the
 * command prints its own result lines.
 */
#include "cli/commands.h"

#include "cli/clisupport.h"
#include "cli/demodata.h"
#include "cli/doctor.h"
#include "cli/filecommands.h"
#include "cli/settingcommands.h"
#include "cli/ticketcommands.h"
#include "common/error.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/version.h"
#include "data/firebirddatamodule.h"
#include "common/folders.h"
#include "ticket/sampletemplates.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace cli {

namespace {

// Goes to standard output when help is asked for, and to standard error when the command is
// missing or unknown.
const char* const kUsage =
    "usage: morvenda-cli <command> [options]\n"
    "\n"
    "commands:\n"
    "  create-database [--demo]   create the local database file with the schema\n"
    "                             (--demo adds sample data, and sample templates such as\n"
    "                             roll-80mm.tkt to the template folder)\n"
    "  render (--builtin single|multi | --template FILE) (--demo [--custom-fields N] | --ticket NUMBER)\n"
    "         (--pdf OUT | --png OUT [--dpi D] [--mono]\n"
    "          | --print [--printer NAME] [--dpi D] [--mono | --vector] [--wait SECONDS])\n"
    "         [--copies N] [--items FILE] [--offset X,Y]\n"
    "                             prepare a ticket and export it (OUT may hold %d for every page);\n"
    "                             --print sends it through CUPS to the named or the default printer;\n"
    "                             --mono makes a 1-bit picture at the printer's resolution (--dpi,\n"
    "                             203 unless given; 300 for 300 dpi printers), --print --dpi sends\n"
    "                             the pages as pictures for raster queues (a thermal queue gets\n"
    "                             1-bit pictures at its resolution unless --vector); --print waits\n"
    "                             until the printer printed the job (--wait, 60 s unless given) and\n"
    "                             cancels a job that failed or did not print by then; --copies makes one job or\n"
    "                             file of N labelled copies (--png: %d numbers their pages from 1);\n"
    "                             printing a stored ticket marks a reprint and records a first print;\n"
    "                             --items writes every drawn item, one JSON object a line;\n"
    "                             --offset moves every page by X,Y mm instead of the print-offset setting\n"
    "  inspect (--builtin single|multi | --template FILE) [--custom-fields N]\n"
    "                             list the template's objects, one JSON object a line\n"
    "  check (--builtin single|multi | --template FILE) [--demo | --ticket NUMBER | --longest]\n"
    "        [--custom-fields N]\n"
    "                             the pre-flight check, one finding a line (\"error|warning: OBJECT:\n"
    "                             text\"), exit code 1 when there are errors; the data: the demo\n"
    "                             ticket, a stored weighing, the longest value each database column\n"
    "                             holds, or by default values as wide as the columns\n"
    "  backup DEST [--metadata-only]   back the installation's database up with gbak\n"
    "  restore SOURCE [TARGET]    restore a backup over TARGET (default: the local database file)\n"
    "  run-script FILE            run the statements of FILE, separated by #endl lines\n"
    "  store-password (--server | --factory)\n"
    "                             read a database password from standard input and store it\n"
    "                             encrypted in the machine settings (readable by its owner only; when\n"
    "                             root writes it, also by the group kestrova if the machine has it); the\n"
    "                             first password stored creates the installation's own pass phrase\n"
    "  print-offset [X Y]         show, or set for this user, where the printer puts a ticket on a\n"
    "                             pre-printed form: millimetres right and down (negative: left, up);\n"
    "                             render and print move every page by it (printing refuses, check\n"
    "                             names, and a file export warns about an offset that cuts the ticket)\n"
    "  owner [--name TEXT] [--address TEXT]\n"
    "                             show, or set for every user of the station (machine settings, as\n"
    "                             root), the installation owner's name and address that head every\n"
    "                             ticket; an empty TEXT clears it\n"
    "  doctor                     the installation as the programs see it, one line a fact: settings files\n"
    "                             (paths, modes), shared folder, database (reachable, engine, schema),\n"
    "                             the connection as the database reports it, gbak, Arabic fonts, default\n"
    "                             printer; exit code 1 when the designer lacks something it needs (readable\n"
    "                             settings, a writable shared folder, the database, an Arabic font)\n"
    "  --version                  print the version\n"
    "  --help                     print this text\n";

} // namespace

int createDatabase(const QStringList& arguments)
{
    bool demo = false;
    // Any argument other than --demo is refused before settings are read or a file is touched. A
    // repeated --demo is accepted.
    for (const QString& arg : arguments) {
        if (arg == QStringLiteral("--demo")) {
            demo = true;
        } else {
            return fail(QStringLiteral("create-database: unknown option \"%1\"").arg(arg));
        }
    }
    CliPresenter presenter;
    // Installed before the settings are loaded, so messages from the settings and the data module
    // become lines on standard error and errors are counted.
    common::setMessagePresenter(&presenter);
    try {
        common::LoadInstallationSettings();
        data::TFirebirdDataModule module;
        const QString path = data::TFirebirdDataModule::localDatabaseFile();
        // Checked before CreateDatabaseFile, so an existing database is reported by name and left
        // untouched.
        if (QFileInfo::exists(path)) {
            common::setMessagePresenter(nullptr);
            return fail(QStringLiteral("create-database: the database file \"%1\" exists already; "
                                       "it is never overwritten")
                            .arg(path));
        }
        if (!module.CreateDatabaseFile(path)) {
            common::setMessagePresenter(nullptr);
            // A failure that reported nothing through the presenter gets its own cause line. When
            // an error was counted, its line is already on standard error, so only the exit code 1
            // is returned.
            if (presenter.errors == 0) {
                return fail(QStringLiteral("create-database: the Firebird client library could not be loaded"));
            }
            return 1;
        }
        QStringList samples;
        DemoOwnerResult owner;
        if (demo) {
            try {
                // The connection is opened only for the demo writes and closed again before the
                // templates and owner are written.
                module.DBConnection.open();
                writeDemoData(module);
                module.DBConnection.close();
            } catch (...) {
                // A half-filled demo database would be refused next time as existing: take it away.
                module.DBConnection.close();
                // The rethrow reaches the outer handler, which prints the failure and returns 1
                // after the half-filled file is gone.
                QFile::remove(path);
                throw;
            }
            // A demo installation shows what the designer can do with its own paper too.
            samples = ticket::writeSampleTemplates(common::GetTicketTemplatesFolder());
            owner = writeDemoOwner();
        }
        // Cleared before the command's own output, so later messages no longer pass through the
        // presenter.
        common::setMessagePresenter(nullptr);
        printLine(stdout,
                  QStringLiteral("created %1%2").arg(path, demo ? QStringLiteral(" with demo data") : QString()));
        for (const QString& sample : samples) {
            printLine(stdout, QStringLiteral("wrote the sample template %1").arg(sample));
        }
        // A failed owner write is printed as a warning on standard error, but the command still
        // ends with 0 because the database was created.
        if (!owner.line.isEmpty()) {
            printLine(owner.failed ? stderr : stdout,
                      (owner.failed ? QStringLiteral("warning: ") : QString()) + owner.line);
        }
        return 0;
    } catch (const std::exception& e) {
        common::setMessagePresenter(nullptr);
        return fail(QStringLiteral("create-database: ") + common::errorText(e));
    }
}

int run(const QStringList& arguments)
{
    // An empty argument list prints the usage on standard error and returns 2. An explicit --help
    // or -h prints it on standard output and returns 0.
    if (arguments.isEmpty() || arguments.first() == QStringLiteral("--help") ||
        arguments.first() == QStringLiteral("-h")) {
        std::fputs(kUsage, arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }
    if (arguments.first() == QStringLiteral("--version")) {
        printLine(stdout, QStringLiteral("morvenda-cli %1").arg(QLatin1StringView(common::kVersion)));
        return 0;
    }
    // Only the first argument names the command. An option placed before it, such as "--demo
    // create-database", is treated as an unknown command.
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("create-database")) {
        return createDatabase(rest);
    }
    if (command == QStringLiteral("render")) {
        return render(rest);
    }
    if (command == QStringLiteral("inspect")) {
        return inspect(rest);
    }
    if (command == QStringLiteral("check")) {
        return check(rest);
    }
    if (command == QStringLiteral("backup")) {
        return backup(rest);
    }
    if (command == QStringLiteral("restore")) {
        return restore(rest);
    }
    if (command == QStringLiteral("run-script")) {
        return runScript(rest);
    }
    if (command == QStringLiteral("store-password")) {
        return storePassword(rest);
    }
    if (command == QStringLiteral("print-offset")) {
        return printOffset(rest);
    }
    if (command == QStringLiteral("owner")) {
        return owner(rest);
    }
    if (command == QStringLiteral("doctor")) {
        return doctor(rest);
    }
    // The full usage comes first and the one-line reason after it, so the last line on standard
    // error names the bad command. The exit code is 1.
    std::fputs(kUsage, stderr);
    return fail(QStringLiteral("unknown command \"%1\"").arg(command));
}

} // namespace cli
