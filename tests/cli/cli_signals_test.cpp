// morvenda-cli ended by a termination signal in the middle of a backup or a restore: the backup
// tool is stopped, what it had written is removed, and the run says so with exit code 128 + signal.

#include "data/firebirddatamodule.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/types.h>

#include <gtest/gtest.h>

namespace {

// Stands in for a backup tool busy with a large database: it starts its output file, says where
// it runs, and then takes its time. Found on PATH like the real one.
QString slowBackupTool()
{
    const QString folder = testsupport::freshFolder(QStringLiteral("slow-gbak"));
    const QString path = folder + QStringLiteral("/gbak");
    QFile tool(path);
    if (!tool.open(QIODevice::WriteOnly)) {
        return {};
    }
    tool.write("#!/bin/sh\n"
               "for last in \"$@\"; do :; done\n"
               "printf 'partial output' > \"$last\"\n"
               "echo $$ > \"$SLOW_GBAK_PID\"\n"
               "exec sleep 60\n");
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

bool processExists(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A zombie would still be listed: it counts as gone only when its parent has collected it.
    return stat.open(QIODevice::ReadOnly);
}

} // namespace

TEST(CliSignalsTest, AStoppedBackupOrRestoreLeavesNothingBehind)
{
    const QString files = testsupport::freshFolder(QStringLiteral("cli-signals"));
    const QString target = files + QStringLiteral("/current.fdb");
    const QByteArray targetBytes = "the database as it was";
    struct Case {
        const char* name;
        QStringList arguments;
        int signal;
        int exitCode;
        QString partial;  // the file the tool had started
        QString lastLine; // what the run says last
    };
    const QString backupFile = files + QStringLiteral("/weighings.fbk");
    const Case cases[] = {
        {"backup stopped by SIGTERM", {QStringLiteral("backup"), backupFile}, SIGTERM, 143, backupFile,
         QStringLiteral("morvenda-cli: backup: stopped by SIGTERM; the partial backup %1 was removed").arg(backupFile)},
        {"backup stopped by SIGINT", {QStringLiteral("backup"), backupFile}, SIGINT, 130, backupFile,
         QStringLiteral("morvenda-cli: backup: stopped by SIGINT; the partial backup %1 was removed").arg(backupFile)},
        {"restore stopped by SIGHUP", {QStringLiteral("restore"), files + QStringLiteral("/old.fbk"), target}, SIGHUP,
         129, QString(), QStringLiteral("morvenda-cli: restore: stopped by SIGHUP; the database was left as it was")},
    };
    const QString tools = slowBackupTool();
    ASSERT_FALSE(tools.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(backupFile);
        for (const auto& [path, bytes] : {std::pair{files + QStringLiteral("/old.fbk"), QByteArray("a backup")},
                                          std::pair{target, targetBytes}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        const QString pidFile = files + QStringLiteral("/tool.pid");
        QFile::remove(pidFile);

        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("SLOW_GBAK_PID"), pidFile);
        cli.setProcessEnvironment(env);
        cli.start(testsupport::binDir() + QStringLiteral("/morvenda-cli"), c.arguments);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(pidFile).size() > 0; }, 30000))
            << cli.readAllStandardError().toStdString();
        QFile pidText(pidFile);
        ASSERT_TRUE(pidText.open(QIODevice::ReadOnly));
        const qint64 toolPid = pidText.readAll().trimmed().toLongLong();
        ASSERT_TRUE(processExists(toolPid));

        ::kill(pid_t(cli.processId()), c.signal);
        ASSERT_TRUE(cli.waitForFinished(10000)) << "still running after " << c.name;
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), c.exitCode);
        const QStringList lines =
            QString::fromUtf8(cli.readAllStandardError()).trimmed().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.last(), c.lastLine) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(processExists(toolPid)) << "the backup tool was left running";

        if (!c.partial.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.partial));
        }
        // The database to be replaced is as it was, and no restored copy waits beside it.
        QFile current(target);
        ASSERT_TRUE(current.open(QIODevice::ReadOnly));
        EXPECT_EQ(current.readAll(), targetBytes);
        QStringList left = QDir(files).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("tool.pid"));
        left.sort();
        EXPECT_EQ(left, (QStringList{QStringLiteral("current.fdb"), QStringLiteral("old.fbk")}));
    }
}
