// Deleting the local database file, running script files, backing up and restoring with gbak.

#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

#include <gtest/gtest.h>

using common::Msg;
using data::TFirebirdDataModule;

namespace {

// Puts a folder first on the PATH for the life of the object.
class PathScope {
public:
    // Reads PATH before changing it, so the destructor puts back exactly those bytes even if the
    // test changes PATH again in between.
    explicit PathScope(const QString& folder) : m_saved(qgetenv("PATH"))
    {
        // ':' is the Unix PATH separator, so the folder is searched before every earlier entry.
        // For example, folder /t/fakegbak and PATH /usr/bin give "/t/fakegbak:/usr/bin", and a
        // script named gbak there is found ahead of any installed one.
        qputenv("PATH", QFile::encodeName(folder) + ':' + m_saved);
    }
    ~PathScope() { qputenv("PATH", m_saved); }

private:
    // PATH as it was at construction, written back unchanged in the destructor.
    QByteArray m_saved;
};

} // namespace

// Each case gets its own schema database script-N.fdb and script file script-N.sql, sharing the
// index n. Rows or messages from one case therefore never reach another.
TEST(RunScriptFileTest, Table)
{
    struct Case {
        const char* name;
        QByteArray script; // empty: the file is missing
        // When true, the case expects no message at all, even for a failing statement or a missing
        // file.
        bool silent;
        int rowsAfter;   // drivers named 'x' afterwards
        QString message; // expected message; empty: none
    };
    const QString done = common::message(Msg::ScriptDone);
    // Statements are separated by "#endl" lines. The second case expects the first insert to stay
    // while the failing line and everything after it are not run. The last case checks that
    // leading UTF-8 byte-order-mark bytes still let the first statement run.
    const Case cases[] = {
        {"two statements and a trailing line break",
         "insert into tblDrivers (NAME) values ('x')\n#endl\ninsert into tblDrivers (NAME) values ('x')\n#endl\n",
         false, 2, done},
        {"a failing statement stops; the ones before it stay",
         "insert into tblDrivers (NAME) values ('x')\n#endl\nbogus\n#endl\ninsert into tblDrivers (NAME) values ('x')",
         false, 1, QStringLiteral("refused")},
        {"silent: no message at all", "insert into tblDrivers (NAME) values ('x')\n#endl\nbogus\n#endl", true, 1, {}},
        {"missing file", QByteArray(), false, 0, QStringLiteral("لم يتم العثور على الملف")},
        {"missing file, silent", QByteArray(), true, 0, {}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFinsert into tblDrivers (NAME) values ('x')", false, 1, done},
    };
    // Incremented only after both file names are built, so a case's database and script use the
    // same number.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module =
            testsupport::connectModule(testsupport::createSchemaDatabase(QStringLiteral("script-%1.fdb").arg(n)));
        // An empty script writes no file at all; the path then names missing.sql under the test
        // root, which nothing creates.
        const QString path = c.script.isEmpty() ? testsupport::testRoot() + QStringLiteral("/missing.sql")
                                                : testsupport::writeTestFile(QStringLiteral("script-%1.sql").arg(n), c.script);
        ++n;
        // A fresh presenter per case keeps the message count of each case on its own; messages are
        // read back from presenter.messages after the call.
        testsupport::RecordingPresenter presenter;
        module->RunScriptFile(path, c.silent);
        // Counting rows named 'x' measures which inserts took effect. For example, the second case
        // ran one insert before the bogus line, so 1 is expected.
        EXPECT_EQ(
            testsupport::scalar(*module, QStringLiteral("select count(*) from tblDrivers where NAME = 'x'")).toInt(),
            c.rowsAfter)
            << c.name;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(presenter.messages.isEmpty()) << c.name;
        } else {
            // Exactly one message is required before indexing messages[0]; an ASSERT here ends the
            // test rather than reading past the end.
            ASSERT_EQ(presenter.messages.size(), 1) << c.name;
            EXPECT_TRUE(presenter.messages[0].text.contains(c.message))
                << c.name << " " << presenter.messages[0].text.toStdString();
            // For a missing file the message must also end with the path that was asked for, so
            // the user sees which file was not found.
            if (c.script.isEmpty()) {
                EXPECT_TRUE(presenter.messages[0].text.endsWith(path)) << c.name;
            }
        }
    }
}

// Checks both outcomes on one module: with no local file it returns false and shows
// DatabaseMissing. With the file present and the connection open, it returns true, removes the
// file and leaves the connection closed.
TEST(DropDatabaseTest, DeletesTheLocalFileOrSaysItIsMissing)
{
    testsupport::RecordingPresenter presenter;
    const QString path = TFirebirdDataModule::localDatabaseFile();
    // Removes any file left by an earlier run so the first call really finds nothing.
    QFile::remove(path);
    TFirebirdDataModule module;
    EXPECT_FALSE(module.DropDatabase());
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].text, common::message(Msg::DatabaseMissing));

    // Builds the schema at the module's own local path, then points the connection there.
    testsupport::createSchemaDatabase(path);
    module.DBConnection.params().setValue(QStringLiteral("Database"), path);
    // Opened on purpose, so the test also proves that DropDatabase closes the connection before
    // deleting the file.
    module.DBConnection.open();
    EXPECT_TRUE(module.DropDatabase());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(module.DBConnection.isConnected());
}

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare the same here.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A row inserted before the backup must be in the restored copy, and a row inserted afterwards
// must not. Then a metadata-only backup must restore to the schema with no rows.
TEST(BackupTest, BackupOfTheOpenDatabaseAndRestoreElsewhere)
{
    const QString path = testsupport::createSchemaDatabase(QStringLiteral("backup-source.fdb"));
    auto module = testsupport::connectModule(path);
    testsupport::execSql(*module, QStringLiteral("insert into tblDrivers (NAME) values ('before backup')"));
    // The space in "k b.fbk" checks that a destination with a space reaches the tool intact.
    const QString backup = testsupport::freshFolder(QStringLiteral("backup")) + QStringLiteral("/k b.fbk");
    testsupport::RecordingPresenter presenter;

    // The second argument acts as silent (false here, so BackupDone is shown). The third selects
    // metadata only, which the later test shows becoming "-m".
    module->DatabaseBackup(backup, false, false);
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].text, common::message(Msg::BackupDone));
    // A non-empty file shows the tool wrote a real backup, not just a name.
    EXPECT_TRUE(QFileInfo(backup).size() > 0);
    // The module keeps working on its database after the backup.
    ASSERT_TRUE(module->DBConnection.isConnected());
    // Marker row: since it is written after the backup, the restored copy must count zero of it.
    testsupport::execSql(*module, QStringLiteral("insert into tblDrivers (NAME) values ('after backup')"));

    const QString restored = testsupport::testRoot() + QStringLiteral("/backup/restored.fdb");
    // The restore returns true and closes the module's own connection, as the next line checks.
    EXPECT_TRUE(module->DatabaseRestore(backup, restored, true));
    EXPECT_FALSE(module->DBConnection.isConnected()); // the caller reconnects
    auto reader = testsupport::connectModule(restored);
    EXPECT_EQ(
        testsupport::scalar(*reader, QStringLiteral("select count(*) from tblDrivers where NAME = 'before backup'"))
            .toInt(),
        1);
    EXPECT_EQ(
        testsupport::scalar(*reader, QStringLiteral("select count(*) from tblDrivers where NAME = 'after backup'"))
            .toInt(),
        0);

    // A backup of the metadata only holds the schema without rows.
    const QString empty = testsupport::testRoot() + QStringLiteral("/backup/meta.fbk");
    // This module is never connected; only the Database parameter is set, so the backup works from
    // the parameters alone.
    TFirebirdDataModule source;
    source.DBConnection.params().setValue(QStringLiteral("Database"), path);
    // Silent and metadata only: no message is checked, and the restore below must find the table
    // empty.
    source.DatabaseBackup(empty, true, true);
    const QString emptyRestored = testsupport::testRoot() + QStringLiteral("/backup/meta.fdb");
    // An ASSERT so the reader below never connects to a file that was not restored.
    ASSERT_TRUE(source.DatabaseRestore(empty, emptyRestored, true));
    auto metaReader = testsupport::connectModule(emptyRestored);
    EXPECT_TRUE(metaReader->is_table_exists(QStringLiteral("tblDrivers")));
    EXPECT_EQ(testsupport::scalar(*metaReader, QStringLiteral("select count(*) from tblDrivers")).toInt(), 0);
}

// The script named gbak writes each argument on its own line to "args" beside itself, and the
// ISC_PASSWORD value to "password". "for last; do :; done" leaves last set to the final argument,
// and the script writes 'backup' there and exits 0.
TEST(BackupTest, ThePasswordNeverAppearsOnTheToolsCommandLine)
{
    // A stand-in gbak records its arguments and the password it was given, and writes a backup.
    const QString folder = testsupport::freshFolder(QStringLiteral("fakegbak"));
    const QString tool = testsupport::writeTestFile(QStringLiteral("fakegbak/gbak"),
                                   "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                                   "printf '%s' \"$ISC_PASSWORD\" > \"$(dirname \"$0\")/password\"\n"
                                   "for last; do :; done; printf 'backup' > \"$last\"\nexit 0\n");
    // Owner read, write and execute are enough for the script to be run through PATH.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // From here until the test ends, gbak resolves to the script in folder.
    PathScope path(folder);
    TFirebirdDataModule module;
    module.DBConnection.params().setValue(QStringLiteral("Database"), QStringLiteral("/srv/k.fdb"));
    // The password is set only as a connection parameter; the test expects it to reach the tool
    // through ISC_PASSWORD, not among the arguments.
    module.DBConnection.params().setValue(QStringLiteral("Password"), QStringLiteral("s3cret-pw"));
    testsupport::RecordingPresenter presenter;
    const QString backups = testsupport::freshFolder(QStringLiteral("fakegbak-backups"));
    // Silent and metadata only: a successful run must show nothing, as checked below.
    module.DatabaseBackup(backups + QStringLiteral("/backup file.fbk"), true, true);
    QFile args(folder + QStringLiteral("/args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // One argument per line; SkipEmptyParts drops the empty piece after the final line break.
    const QStringList given = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // gbak writes beside the destination under a name of its own; the backup then takes its name.
    EXPECT_EQ(given, QStringList({QStringLiteral("-b"), QStringLiteral("-m"), QStringLiteral("/srv/k.fdb"),
                                  backups + QStringLiteral("/.backup file.fbk.partial-") +
                                      QString::number(QCoreApplication::applicationPid())}));
    // After the tool exits 0, the partial file takes the requested name, so the script's 'backup'
    // bytes appear under "backup file.fbk".
    EXPECT_EQ(fileBytes(backups + QStringLiteral("/backup file.fbk")), QByteArray("backup"));
    QFile password(folder + QStringLiteral("/password"));
    ASSERT_TRUE(password.open(QIODevice::ReadOnly));
    // Reading back exactly the configured password shows it came through the environment variable.
    EXPECT_EQ(password.readAll(), QByteArray("s3cret-pw"));
    EXPECT_TRUE(presenter.messages.isEmpty());

    // A tool that fails: the failure is shown unless silent; a restore failure always.
    testsupport::writeTestFile(QStringLiteral("fakegbak/gbak"), "#!/bin/sh\nexit 1\n");
    // With the script now exiting 1, a silent backup shows nothing, while the same call with
    // silent false shows BackupFailed.
    module.DatabaseBackup(backups + QStringLiteral("/x.fbk"), true, false);
    EXPECT_TRUE(presenter.messages.isEmpty());
    module.DatabaseBackup(backups + QStringLiteral("/x.fbk"), false, false);
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].text, common::message(Msg::BackupFailed));
    // The restore returns false and adds RestoreFailed as the second message, so the presenter now
    // holds two.
    EXPECT_FALSE(module.DatabaseRestore(QStringLiteral("/srv/x.fbk"), QStringLiteral("/srv/y.fdb"), true));
    ASSERT_EQ(presenter.messages.size(), 2);
    EXPECT_EQ(presenter.messages[1].text, common::message(Msg::RestoreFailed));
}

namespace {

// A file system mounted on a folder for the life of the object (root only).
class TemporaryMount {
public:
    // Runs mount only when the effective user id is 0, because && stops before QProcess for
    // anybody else. The mount point is appended after the given options. If mount exits non-zero,
    // m_mounted stays false and the destructor does nothing.
    TemporaryMount(const QStringList& options, const QString& folder) : m_folder(folder)
    {
        m_mounted = ::geteuid() == 0 && QProcess::execute(QStringLiteral("mount"), options + QStringList{folder}) == 0;
    }
    ~TemporaryMount()
    {
        if (m_mounted) {
            // Unmounts only what this object mounted.
            QProcess::execute(QStringLiteral("umount"), {m_folder});
        }
    }
    // Copying is deleted so that only one object can ever unmount the folder.
    TemporaryMount(const TemporaryMount&) = delete;
    TemporaryMount& operator=(const TemporaryMount&) = delete;
    // Callers check this before relying on the mount, since a failed or skipped mount is silent.
    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A folder that the backup cannot be written into, for the life of the object. Root passes every
// permission check, so for root the folder is a read-only bind mount of itself; for anybody else
// it is a folder without write permission.
class UnwritableFolder {
public:
    // m_mount is built for every user, but it only mounts for root: a bind mount of the folder
    // onto itself with "-o ro". m_folder is declared before m_mount, so it is set first.
    explicit UnwritableFolder(const QString& folder)
        : m_folder(folder),
          m_mount({QStringLiteral("--bind"), QStringLiteral("-o"), QStringLiteral("ro"), folder}, folder)
    {
        // Root: ready only if the read-only mount succeeded. Others: the owner keeps read and
        // execute but loses write.
        m_ready = ::geteuid() == 0 ? m_mount.mounted() : QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~UnwritableFolder()
    {
        // In the permission case, owner write is given back so the folder and its file can be
        // changed again. A root mount is undone afterwards by m_mount's destructor, which runs
        // after this body.
        if (!m_mount.mounted()) {
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool ready() const { return m_ready; }

private:
    QString m_folder;
    TemporaryMount m_mount;
    bool m_ready = false;
};

// Lists files and folders, hidden ones included and without "." and "..", sorted by name.
// Including hidden entries makes dot-named partial files such as ".k.fbk.partial-<pid>" show up in
// the checks.
QStringList everyEntry(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A backup that cannot be written fails with the backup failure and a second line naming the
// folder, also when silent, and leaves no file behind; an earlier backup of the same name stays.
TEST(BackupTest, AFolderThatCannotTakeTheBackupIsNamedAndNothingIsLeft)
{
    // Each destination fails before any backup file could stay: silent is true, yet exactly one
    // message must appear. The setup's entries must be all that remains afterwards.
    const QString database = testsupport::createSchemaDatabase(QStringLiteral("backup-failures.fdb"));
    const QString root = testsupport::freshFolder(QStringLiteral("backup-failures"));
    const QString plainFile = testsupport::writeTestFile(QStringLiteral("backup-failures/plain"), "not a folder");
    const QString readOnly = testsupport::freshFolder(QStringLiteral("backup-failures/read-only"));
    const QString earlier = testsupport::writeTestFile(QStringLiteral("backup-failures/read-only/k.fbk"), "earlier");
    // If the folder cannot be made unwritable, the ASSERT ends the test rather than running cases
    // that would not fail.
    UnwritableFolder unwritable(readOnly);
    ASSERT_TRUE(unwritable.ready()) << "cannot make a folder that this user cannot write";

    struct Case {
        const char* name;
        QString destination;
        QString folder;  // named in the message
        const char* why; // the reason given
    };
    // The missing case is two levels deep, and the message must name the deepest folder,
    // "missing/sub". The last case passes the root folder itself as the destination.
    const Case cases[] = {
        {"a missing folder", root + QStringLiteral("/missing/sub/k.fbk"), root + QStringLiteral("/missing/sub"),
         "does not exist"},
        {"a parent that is a file", plainFile + QStringLiteral("/k.fbk"), plainFile, "is not a folder"},
        {"a folder that cannot be written", readOnly + QStringLiteral("/k.fbk"), readOnly, "cannot be written"},
        {"a destination that is a folder", root, root, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingPresenter presenter;
        TFirebirdDataModule module;
        module.DBConnection.params().setValue(QStringLiteral("Database"), database);
        // Silent is true here on purpose: these failures must be shown anyway.
        module.DatabaseBackup(c.destination, true, false);
        ASSERT_EQ(presenter.messages.size(), 1);
        const QString text = presenter.messages[0].text;
        // The first line is the BackupFailed text followed by CRLF, then a line with the folder
        // and the reason.
        EXPECT_TRUE(text.startsWith(common::message(Msg::BackupFailed) + QStringLiteral("\r\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.folder)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.why))) << text.toStdString();
    }
    // Only the two entries made in setup remain: no missing folder was created and no partial file
    // is left.
    EXPECT_EQ(everyEntry(root), QStringList({QStringLiteral("plain"), QStringLiteral("read-only")}));
    // The earlier backup in the read-only folder is neither replaced nor joined by another file.
    EXPECT_EQ(everyEntry(readOnly), QStringList(QStringLiteral("k.fbk")));
    EXPECT_EQ(fileBytes(earlier), QByteArray("earlier"));
}

// A backup tool that stops half-way: its partial output is removed and the earlier backup of the
// same name is still there, whole.
TEST(BackupTest, ABackupThatFailsHalfWayLeavesNoPartialFile)
{
    // The script writes 'half a backup' into its last argument, the partial file, and then exits
    // 1.
    const QString folder = testsupport::freshFolder(QStringLiteral("halfway-tool"));
    const QString tool = testsupport::writeTestFile(QStringLiteral("halfway-tool/gbak"),
                                                    "#!/bin/sh\nfor last; do :; done\n"
                                                    "printf 'half a backup' > \"$last\"\nexit 1\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString backups = testsupport::freshFolder(QStringLiteral("halfway-backups"));
    const QString earlier = testsupport::writeTestFile(QStringLiteral("halfway-backups/k.fbk"), "earlier whole backup");
    PathScope path(folder);
    testsupport::RecordingPresenter presenter;
    TFirebirdDataModule module;
    // The database path does not exist; the script never looks at it.
    module.DBConnection.params().setValue(QStringLiteral("Database"), QStringLiteral("/nowhere/k.fdb"));
    // Targets the name of the earlier backup, which must survive the failure unchanged.
    module.DatabaseBackup(earlier, false, false);
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].text, common::message(Msg::BackupFailed));
    // The hidden partial file was removed, so k.fbk is the only entry.
    EXPECT_EQ(everyEntry(backups), QStringList(QStringLiteral("k.fbk")));
    EXPECT_EQ(fileBytes(earlier), QByteArray("earlier whole backup"));
}

// The real backup tool running out of room half-way (a tiny file system): nothing is left of its
// partial output.
TEST(BackupTest, ADiskThatFillsDuringTheBackupLeavesNoPartialFile)
{
    // Mounting tmpfs needs root, so other users skip.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can mount a small file system to fill";
    }
    const QString database = testsupport::createSchemaDatabase(QStringLiteral("backup-full.fdb"));
    {
        auto module = testsupport::connectModule(database);
        // Each name repeats a numbered string four times over 200 rows, so the real backup is
        // meant to need more room than the 16k file system gives.
        for (int i = 0; i < 200; ++i) {
            testsupport::execSql(*module, QStringLiteral("insert into tblDrivers (NAME) values ('%1')")
                                              .arg(QStringLiteral("سائق رقم %1 ").arg(i).repeated(4)));
        }
    }
    const QString full = testsupport::freshFolder(QStringLiteral("backup-full"));
    // "tmpfs" after the options is the device name; the folder is appended as the mount point by
    // TemporaryMount.
    TemporaryMount small({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=16k"), QStringLiteral("tmpfs")},
                         full);
    ASSERT_TRUE(small.mounted());
    testsupport::RecordingPresenter presenter;
    TFirebirdDataModule module;
    module.DBConnection.params().setValue(QStringLiteral("Database"), database);
    module.DatabaseBackup(full + QStringLiteral("/k.fbk"), false, false);
    // Only the last message is checked, since a full disk may produce more than one.
    ASSERT_FALSE(presenter.messages.isEmpty());
    EXPECT_TRUE(presenter.messages.last().text.startsWith(common::message(Msg::BackupFailed)));
    // On failure the leftover entry names are printed joined by spaces.
    EXPECT_TRUE(everyEntry(full).isEmpty()) << everyEntry(full).join(QLatin1Char(' ')).toStdString();
}

// A restore replaces the target only with a complete restored copy: a backup that gbak cannot read
// leaves the existing database as it was, and nothing half-restored lies beside it.
TEST(RestoreTest, AFailedRestoreLeavesTheDatabaseUntouched)
{
    // The target holds one 'kept' row, and the good backup is metadata only. Each bad backup must
    // then leave the target byte for byte as it was, with no extra file in the folder.
    const QString folder = testsupport::freshFolder(QStringLiteral("restore"));
    const QString target = testsupport::createSchemaDatabase(QStringLiteral("restore/Kestrova.dbf"));
    {
        auto module = testsupport::connectModule(target);
        testsupport::execSql(*module, QStringLiteral("insert into tblDrivers (NAME) values ('kept')"));
    }
    const QString good = folder + QStringLiteral("/good.fbk");
    {
        TFirebirdDataModule source;
        source.DBConnection.params().setValue(QStringLiteral("Database"), target);
        source.DatabaseBackup(good, true, true); // metadata only: a restore of it has no drivers
    }
    const QByteArray backup = fileBytes(good);
    ASSERT_GT(backup.size(), 0);

    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"a text file, not a backup", QByteArray("these are not the bytes of a backup\n")},
        {"a backup cut in half", backup.left(backup.size() / 2)},
        {"an empty file", QByteArray()},
    };
    // Snapshot of the target's bytes, compared after every failed case.
    const QByteArray before = fileBytes(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same bad.fbk, so the folder always holds the same three names.
        const QString bad = testsupport::writeTestFile(QStringLiteral("restore/bad.fbk"), c.content);
        testsupport::RecordingPresenter presenter;
        TFirebirdDataModule module;
        EXPECT_FALSE(module.DatabaseRestore(bad, target, true));
        ASSERT_FALSE(presenter.messages.isEmpty());
        EXPECT_TRUE(presenter.messages.last().text.startsWith(common::message(Msg::RestoreFailed)));
        EXPECT_EQ(fileBytes(target), before);
        // Hidden files are listed too, so any half-restored temporary file would make the list
        // longer. IgnoreCase gives the sorted order that includes Kestrova.dbf.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
                  QStringList({QStringLiteral("bad.fbk"), QStringLiteral("good.fbk"), QStringLiteral("Kestrova.dbf")}));
    }
    // This connection stays open through the next block, so the target is in use there.
    auto reader = testsupport::connectModule(target);
    EXPECT_EQ(testsupport::scalar(*reader, QStringLiteral("select count(*) from tblDrivers where NAME = 'kept'")).toInt(),
              1);

    // A database that is open elsewhere is not replaced under its users.
    {
        testsupport::RecordingPresenter presenter;
        TFirebirdDataModule module;
        // The restore must fail with an "in use" message while the reader holds the target.
        EXPECT_FALSE(module.DatabaseRestore(good, target, true));
        ASSERT_FALSE(presenter.messages.isEmpty());
        EXPECT_TRUE(presenter.messages.last().text.contains(QStringLiteral("in use")))
            << presenter.messages.last().text.toStdString();
    }
    // Closing the reader releases the target. The folder still holds exactly three files, so the
    // refused restore left nothing behind.
    reader.reset();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);

    // Once nobody has it open, the good backup replaces it.
    TFirebirdDataModule module;
    // With nobody attached, the good backup replaces the target; it is metadata only, so no
    // drivers remain.
    EXPECT_TRUE(module.DatabaseRestore(good, target, true));
    auto restored = testsupport::connectModule(target);
    EXPECT_EQ(testsupport::scalar(*restored, QStringLiteral("select count(*) from tblDrivers")).toInt(), 0);
}

// The backup tool finished, then the database cannot be attached again (here: it was moved away
// meanwhile). The backup is kept and reported as made; losing the database is a message of its own.
TEST(BackupTest, AFinishedBackupIsKeptWhenTheDatabaseCannotBeAttachedAgain)
{
    // The script writes 'whole backup' to its last argument and then moves the connected module's
    // database file away before exiting 0. The module's reattach after the backup must then fail.
    struct Case {
        const char* name;
        bool silent;
    };
    const Case cases[] = {{"with its messages", false}, {"silent", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate database per case, so the file moved away by one case does not affect the
        // other.
        const QString database = testsupport::createSchemaDatabase(
            QStringLiteral("reattach-%1.fdb").arg(c.silent ? QStringLiteral("silent") : QStringLiteral("loud")));
        const QString folder = testsupport::freshFolder(QStringLiteral("reattach-tool"));
        // The database path replaces %1 inside single quotes in the script.
        const QString tool = testsupport::writeTestFile(
            QStringLiteral("reattach-tool/gbak"),
            QStringLiteral("#!/bin/sh\nfor last; do :; done\nprintf 'whole backup' > \"$last\"\n"
                           "mv '%1' '%1.moved'\nexit 0\n")
                .arg(database)
                .toUtf8());
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString backups = testsupport::freshFolder(QStringLiteral("reattach-backups"));
        PathScope path(folder);
        auto module = testsupport::connectModule(database);
        testsupport::RecordingPresenter presenter;

        // Not metadata only; silent comes from the case.
        module->DatabaseBackup(backups + QStringLiteral("/k.fbk"), c.silent, false);

        EXPECT_EQ(fileBytes(backups + QStringLiteral("/k.fbk")), QByteArray("whole backup"));
        EXPECT_EQ(everyEntry(backups), QStringList(QStringLiteral("k.fbk")));
        // Loud case: BackupDone as information, then the lost connection. Silent case: only the
        // lost connection, which is shown even when silent.
        ASSERT_EQ(presenter.messages.size(), c.silent ? 1 : 2);
        if (!c.silent) {
            EXPECT_EQ(presenter.messages[0].text, common::message(Msg::BackupDone));
            EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Information);
        }
        const auto& lost = presenter.messages.last();
        EXPECT_EQ(lost.kind, common::MessageKind::Error);
        // The error starts with ConnectFailed and CRLF, and must not call the backup failed, since
        // the backup file is whole.
        EXPECT_TRUE(lost.text.startsWith(common::message(Msg::ConnectFailed) + QStringLiteral("\r\n")))
            << lost.text.toStdString();
        EXPECT_FALSE(lost.text.contains(common::message(Msg::BackupFailed))) << lost.text.toStdString();
        // Puts the moved database back at its path.
        QFile::rename(database + QStringLiteral(".moved"), database);
    }
}

// Without a target the restore replaces the local database file (the shared folder's), whatever
// it held, with what the backup holds.
TEST(RestoreTest, WithoutATargetTheLocalDatabaseIsReplaced)
{
    // The local file is removed first so createSchemaDatabase builds it fresh. The ASSERT checks
    // that it kept the absolute path unchanged.
    const QString local = TFirebirdDataModule::localDatabaseFile();
    QFile::remove(local);
    ASSERT_EQ(testsupport::createSchemaDatabase(local), local);
    const QString backup = testsupport::freshFolder(QStringLiteral("restore-local")) + QStringLiteral("/local.fbk");
    {
        auto module = testsupport::connectModule(local);
        testsupport::execSql(*module, QStringLiteral("insert into tblDrivers (NAME) values ('in the backup')"));
        testsupport::RecordingPresenter presenter;
        // A silent backup must show nothing. The streamed first() is evaluated only when the
        // assertion fails, that is when a message exists.
        module->DatabaseBackup(backup, true, false);
        ASSERT_TRUE(presenter.messages.isEmpty()) << presenter.messages.first().text.toStdString();
        // Written after the backup, so the restore must drop it.
        testsupport::execSql(*module, QStringLiteral("insert into tblDrivers (NAME) values ('after the backup')"));
    }
    testsupport::RecordingPresenter presenter;
    TFirebirdDataModule module;
    module.DBConnection.params().setValue(QStringLiteral("Database"), local);
    // An empty target replaces the local database, and the restore shows no message.
    EXPECT_TRUE(module.DatabaseRestore(backup, QString(), true));
    EXPECT_TRUE(presenter.messages.isEmpty());
    auto reader = testsupport::connectModule(local);
    EXPECT_EQ(testsupport::column(*reader, QStringLiteral("select NAME from tblDrivers order by NAME")),
              QVariantList{QStringLiteral("in the backup")});
    // The reader is closed before the file is removed.
    reader.reset();
    QFile::remove(local);
}

// A missing backup tool is a failure that is always shown, also by a silent backup or restore.
TEST(BackupTest, AMissingToolIsShownAlsoWhenSilent)
{
    // PATH is pointed at an empty folder so no gbak can be found. The Restore object's destructor
    // writes the saved PATH back even when an ASSERT below returns early.
    const QByteArray saved = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(testsupport::freshFolder(QStringLiteral("no-tools"))));
    struct Restore {
        QByteArray path;
        ~Restore() { qputenv("PATH", path); }
    } restorePath{saved};
    // With no tool on PATH, backupToolPath() is empty; the expected cause then names gbak in the
    // application's own folder.
    ASSERT_TRUE(TFirebirdDataModule::backupToolPath().isEmpty());
    const QString missing =
        common::message(Msg::FileNotFound).arg(QCoreApplication::applicationDirPath() + QStringLiteral("/gbak"));
    testsupport::RecordingPresenter presenter;
    TFirebirdDataModule module;
    module.DBConnection.params().setValue(QStringLiteral("Database"), QStringLiteral("/nowhere/k.fdb"));
    const QString backups = testsupport::freshFolder(QStringLiteral("no-tools-backups"));

    // Silent is true, yet one error message appears: BackupFailed with the missing-file cause. The
    // backup folder stays empty.
    module.DatabaseBackup(backups + QStringLiteral("/k.fbk"), true, false);
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Error);
    EXPECT_EQ(presenter.messages[0].text, common::withCause(Msg::BackupFailed, missing));
    EXPECT_TRUE(everyEntry(backups).isEmpty());

    // The restore fails the same way and adds RestoreFailed with the same cause as the second
    // message.
    EXPECT_FALSE(module.DatabaseRestore(backups + QStringLiteral("/k.fbk"), backups + QStringLiteral("/k.fdb"), true));
    ASSERT_EQ(presenter.messages.size(), 2);
    EXPECT_EQ(presenter.messages[1].text, common::withCause(Msg::RestoreFailed, missing));
}
