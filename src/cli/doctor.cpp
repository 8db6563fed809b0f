/*
 * Runs independent checks of an installation and prints one line per fact on standard output.
 * doctor loads the installation settings and then calls each report function in turn. Those that
 * return a bool add a named item to the missing list when they fail. reportOwner,
 * reportEngineLockFolder, reportBackupTool and reportPrinter only print. The exit code is 1 when
 * any item is missing and 0 otherwise. An exception that reaches doctor ends in fail with a
 * "doctor: " prefix. reportDatabase builds its own data module under a CLI presenter and closes
 * the connection once its checks pass.
 */
#include "cli/doctor.h"

#include "cli/clisupport.h"
#include "common/error.h"
#include "common/folders.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "data/firebirddatamodule.h"
#include "platform/os/settingsstore.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/output/cupsclient.h"
#include "platform/sql/sqlquery.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

// getpwuid gives null for a uid that has no account entry, so the number itself is shown instead.
QString nameOfUser(uid_t uid)
{
    const struct passwd* p = ::getpwuid(uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}

// As with users: a gid with no group entry is shown by its number.
QString nameOfGroup(gid_t gid)
{
    const struct group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

// Where a settings file is, who owns it and who may read it; false when it exists but this user
// cannot read it (the programs would then run on the defaults without saying so).
bool reportSettingsFile(const QString& label, os::SettingsRoot root)
{
    const QString path = os::SettingsStore::keyFile(root, common::GetRegistryKeyPath());
    struct stat info {};
    // Any stat failure, not only a file that is absent, is reported as missing and counts as fine.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        printLine(stdout, QStringLiteral("settings (%1): %2: missing, the defaults apply").arg(label, path));
        return true;
    }
    // access tests against the process's real user and group ids, which is the user running the
    // programs.
    const bool readable = ::access(QFile::encodeName(path).constData(), R_OK) == 0;
    // The mode keeps the permission, setuid, setgid and sticky bits in octal, padded to four
    // digits: 0600 becomes "600" and then "0600".
    printLine(stdout, QStringLiteral("settings (%1): %2: mode %3, owner %4:%5%6")
                          .arg(label, path, QString::number(info.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')),
                               nameOfUser(info.st_uid), nameOfGroup(info.st_gid),
                               readable ? QString() : QStringLiteral(", NOT READABLE by this user")));
    // Only a file that exists but cannot be read returns false; a missing file returned true
    // above.
    return readable;
}

// The ticket heading: what every printed ticket says about whose weighbridge it is. Not needed to
// run, so never a missing item; a blank heading is worth a word all the same.
void reportOwner()
{
    // Reads the values LoadInstallationSettings loaded; doctor calls it before any report.
    const common::AppState& state = common::appState();
    if (state.OwnerName.isEmpty() && state.OwnerAddress.isEmpty()) {
        printLine(stdout, QStringLiteral("owner: none set, the ticket heading prints blank (morvenda-cli owner "
                                         "--name TEXT --address TEXT sets it)"));
        return;
    }
    // Used only when one of the two is set, so the empty one shows as "(none)".
    const auto shown = [](const QString& value) {
        return value.isEmpty() ? QStringLiteral("(none)") : value;
    };
    printLine(stdout, QStringLiteral("owner name: %1").arg(shown(state.OwnerName)));
    printLine(stdout, QStringLiteral("owner address: %1").arg(shown(state.OwnerAddress)));
}

bool reportSharedFolder()
{
    const QString folder = common::GetSharedDocumentsFolder();
    // A real file is created to test writing, because permission bits alone do not show every way
    // a write can fail; QTemporaryFile removes it when probe goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral(".doctor-XXXXXX"));
    // The && stops at a missing folder, so no probe file is attempted there.
    const bool writable = QFileInfo(folder).isDir() && probe.open();
    printLine(stdout, QStringLiteral("shared folder: %1: %2")
                          .arg(folder, writable ? QStringLiteral("writable") : QStringLiteral("NOT WRITABLE")));
    return writable;
}

// The lock folder the embedded engine uses in this run (the program named it at start).
void reportEngineLockFolder()
{
    const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    // Unset and empty are treated alike.
    if (folder.isEmpty()) {
        printLine(stdout, QStringLiteral("engine lock folder: the engine's default"));
        return;
    }
    const QFileInfo info(folder);
    printLine(stdout, QStringLiteral("engine lock folder: %1: %2")
                          .arg(folder, info.isDir() && info.isWritable() ? QStringLiteral("writable")
                                                                         : QStringLiteral("NOT WRITABLE")));
}

// What the database itself says about this connection, read through the module's own connection.
void reportConnection(data::TFirebirdDataModule& module)
{
    sql::SqlQuery query(module.DBConnection);
    // RDB$DATABASE has one row, so the query yields one row. Each subselect is keyed to
    // CURRENT_TRANSACTION or CURRENT_CONNECTION, so it describes this attachment only.
    query.setSql(QStringLiteral(
        "select rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') as ISOLATION, "
        "(select t.MON$ISOLATION_MODE from MON$TRANSACTIONS t where t.MON$TRANSACTION_ID = CURRENT_TRANSACTION) "
        "as ISOLATION_MODE, "
        "(select t.MON$LOCK_TIMEOUT from MON$TRANSACTIONS t where t.MON$TRANSACTION_ID = CURRENT_TRANSACTION) "
        "as LOCK_TIMEOUT, "
        "(select trim(c.RDB$CHARACTER_SET_NAME) from MON$ATTACHMENTS a join RDB$CHARACTER_SETS c "
        "on c.RDB$CHARACTER_SET_ID = a.MON$CHARACTER_SET_ID where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
        "as CHARSET, "
        "(select d.MON$SQL_DIALECT from MON$DATABASE d) as DIALECT, "
        "trim(CURRENT_ROLE) as ROLE_NAME "
        "from RDB$DATABASE"));
    query.open();
    QString isolation = query.value(QStringLiteral("ISOLATION")).toString().trimmed();
    const int mode = query.value(QStringLiteral("ISOLATION_MODE")).toInt();
    // Any other mode, including a null read as 0, adds nothing to the level's name.
    if (mode == 2) {
        isolation += QStringLiteral(" (record versions)");
    } else if (mode == 3) {
        isolation += QStringLiteral(" (no record versions)");
    }
    const int timeout = query.value(QStringLiteral("LOCK_TIMEOUT")).toInt();
    // A negative value means waiting without limit, zero means no wait, and a positive one is
    // seconds: 10 gives "10 s".
    const QString lockWait = timeout < 0    ? QStringLiteral("yes (no time-out)")
                             : timeout == 0 ? QStringLiteral("no")
                                            : QStringLiteral("%1 s").arg(timeout);
    printLine(stdout, QStringLiteral("connection: isolation %1, lock wait %2, character set %3, dialect %4, role %5")
                          .arg(isolation, lockWait, query.value(QStringLiteral("CHARSET")).toString().trimmed(),
                               query.value(QStringLiteral("DIALECT")).toString(),
                               query.value(QStringLiteral("ROLE_NAME")).toString().trimmed()));
}

// The database the designer would open: where, whether it answers, its engine and its schema.
bool reportDatabase()
{
    CliPresenter presenter;
    // While scope lives, messages from the module go to presenter instead of a dialog.
    PresenterScope scope(&presenter);
    data::TFirebirdDataModule module;
    module.SetDatabaseParams();
    // The comparison ignores case, so "CS" also means server; any other type counts as embedded.
    const bool server = common::installationSettings().databaseType.toLower() == QStringLiteral("cs");
    const QString where = (server ? QStringLiteral("server ") : QStringLiteral("embedded ")) +
                          module.DBConnection.params().value(QStringLiteral("Database"));
    // Only the embedded file is checked locally, so a missing file gets its own line instead of a
    // connection error; a server's file is never checked here.
    if (!server && !QFileInfo::exists(data::TFirebirdDataModule::localDatabaseFile())) {
        printLine(stdout, QStringLiteral("database: %1: MISSING (morvenda-cli create-database makes one)").arg(where));
        return false;
    }
    try {
        // Only common::Error becomes a report line here; the check then returns false without
        // running the later queries.
        module.ConnectToDataBase();
    } catch (const common::Error& e) {
        printLine(stdout, QStringLiteral("database: %1: NOT REACHABLE: %2").arg(where, e.message()));
        return false;
    }
    try {
        sql::SqlQuery version(module.DBConnection);
        version.setSql(QStringLiteral("select rdb$get_context('SYSTEM', 'ENGINE_VERSION') from RDB$DATABASE"));
        version.open();
        const QString engine = version.value(0).toString();
        // Closed before is_table_exists runs a query of its own.
        version.close();
        // The presence of this one table is taken as the sign of the right schema.
        const bool schema = module.is_table_exists(QStringLiteral("tblBackupFields"));
        printLine(stdout, QStringLiteral("database: %1: reachable, Firebird %2, schema %3")
                              .arg(where, engine,
                                   schema ? QStringLiteral("ok") : QStringLiteral("WRONG (no table tblBackupFields)")));
        // A common::Error from here is caught below, after the "reachable" line has already been
        // printed.
        reportConnection(module);
        module.DBConnection.close();
        // A reachable database with the wrong schema still counts as missing.
        return schema;
    } catch (const common::Error& e) {
        printLine(stdout, QStringLiteral("database: %1: reachable, but the checks failed: %2").arg(where, e.message()));
        return false;
    }
}

void reportBackupTool()
{
    const QString tool = data::TFirebirdDataModule::backupToolPath();
    // An empty path is how the module says it found no gbak.
    printLine(stdout, QStringLiteral("gbak: %1").arg(tool.isEmpty() ? QStringLiteral("not found") : tool));
}

bool reportArabicFonts()
{
    // Only families that declare the Arabic writing system are listed.
    const QStringList families = QFontDatabase::families(QFontDatabase::Arabic);
    printLine(stdout, QStringLiteral("arabic fonts: %1")
                          .arg(families.isEmpty() ? QStringLiteral("NONE") : families.join(QStringLiteral(", "))));
    return !families.isEmpty();
}

// The default printer as CUPS names it (CUPS_SERVER honoured), and what a station printing through
// its own scheduler needs besides: the scheduler, the PDF filters and drivers for label and office
// printers. A missing one is said, one line each; printing to another station's scheduler works
// without them, so the doctor's result does not depend on them.
void reportPrinter()
{
    QString printer = QStringLiteral("none");
    try {
        report::CupsClient cups(10000);
        printer = QStringLiteral("default ") + cups.defaultDestination();
    } catch (const report::ReportError& e) {
        // When there is simply no default printer the line says just "none"; any other error is
        // added in parentheses, as "none (reason)".
        if (!QString::fromUtf8(e.what()).contains(QStringLiteral("no default printer"))) {
            printer += QStringLiteral(" (%1)").arg(QString::fromUtf8(e.what()));
        }
    }
    printLine(stdout, QStringLiteral("printer: %1").arg(printer));
    struct Part {
        const char* what;
        const char* path;
        const char* package;
    };
    const Part parts[] = {
        {"print scheduler", "/usr/sbin/cupsd", "cups-daemon"},
        {"print filters", "/usr/lib/cups/filter/pdftopdf", "cups-filters"},
        {"label printer drivers", "/usr/lib/cups/filter/rastertolabel", "cups"},
    };
    // Each part is judged only by an executable file at its fixed path, and the outcome never
    // reaches the missing list.
    for (const Part& part : parts) {
        const QString path = QString::fromLatin1(part.path);
        printLine(stdout, QStringLiteral("%1: %2")
                              .arg(QLatin1String(part.what),
                                   QFileInfo(path).isExecutable()
                                       ? path
                                       : QStringLiteral("missing (package %1)").arg(QLatin1String(part.package))));
    }
}

} // namespace

int doctor(const QStringList& arguments)
{
    try {
        // Nothing is taken from the options, so finish sees every argument given as left over.
        Options(arguments).finish();
        // Loaded before any report, because the settings, owner and database checks read these
        // values.
        common::LoadInstallationSettings();
        QStringList missing;
        const bool userSettings = reportSettingsFile(QStringLiteral("user"), os::SettingsRoot::CurrentUser);
        const bool machineSettings = reportSettingsFile(QStringLiteral("machine"), os::SettingsRoot::LocalMachine);
        // One unreadable file or both give a single item.
        if (!userSettings || !machineSettings) {
            missing << QStringLiteral("readable settings");
        }
        reportOwner();
        if (!reportSharedFolder()) {
            missing << QStringLiteral("a writable shared folder");
        }
        reportEngineLockFolder();
        if (!reportDatabase()) {
            missing << QStringLiteral("the database");
        }
        reportBackupTool();
        if (!reportArabicFonts()) {
            missing << QStringLiteral("a font with Arabic letters");
        }
        reportPrinter();
        // For example, a missing database and no Arabic font print "result: the designer needs the
        // database, a font with Arabic letters" and exit with 1.
        if (!missing.isEmpty()) {
            printLine(stdout, QStringLiteral("result: the designer needs ") + missing.join(QStringLiteral(", ")));
            return 1;
        }
        printLine(stdout, QStringLiteral("result: ok"));
        return 0;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("doctor: ") + common::errorText(e));
    }
}

} // namespace cli
