// The start-up sequence, in this process and as the real program.

#include "app/startup.h"
#include "common/installation.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/os/namedmutex.h"
#include "support/programrun.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using common::Msg;

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString errorOutput;
};

// Runs the real program unattended, with the test's own folders.
ProgramRun runProgram(const QStringList& arguments = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MORVENDA_NONINTERACTIVE"), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(testsupport::binDir() + QStringLiteral("/morvenda"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList uniqueMutexNames(const char* test)
{
    return {QStringLiteral("test-%1-a").arg(QLatin1String(test)), QStringLiteral("test-%1-b").arg(QLatin1String(test))};
}

// Runs the start-up in this process with locks of its own; true when it reached the designer launch.
bool startupLaunches(const char* test)
{
    app::StartupOptions options;
    options.mutexNames = uniqueMutexNames(test);
    bool launched = false;
    EXPECT_EQ(app::RunStartup(
                  {}, [&](auto&, const auto&) { launched = true; }, options),
              0);
    return launched;
}

void removeLocalDatabase()
{
    QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::clearSettings();
        removeLocalDatabase();
    }
    void TearDown() override { removeLocalDatabase(); }
};

} // namespace

TEST_F(StartupTest, ConnectsChecksTheSchemaAndLaunchesTheDesigner)
{
    testsupport::createSchemaDatabase(data::TFirebirdDataModule::localDatabaseFile());
    testsupport::RecordingPresenter presenter;
    app::StartupOptions options;
    options.mutexNames = uniqueMutexNames("launch");
    int launches = 0;
    QStringList seen;
    const int code = app::RunStartup(
        {QStringLiteral("-m"), QStringLiteral("x")},
        [&](data::TFirebirdDataModule& module, const QStringList& arguments) {
            ++launches;
            seen = arguments;
            EXPECT_TRUE(module.DBConnection.isConnected());
        },
        options);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(seen, QStringList({QStringLiteral("-m"), QStringLiteral("x")}));
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(StartupTest, FailedConnectionIsReportedWithItsCauseAndEnds)
{
    testsupport::RecordingPresenter presenter;
    EXPECT_FALSE(startupLaunches("noconnect"));
    ASSERT_EQ(presenter.messages.size(), 1);
    const QString prefix = common::message(Msg::ConnectFailed) + QStringLiteral("\r\n");
    EXPECT_TRUE(presenter.messages[0].text.startsWith(prefix));
    EXPECT_GT(presenter.messages[0].text.size(), prefix.size()); // the cause follows
    EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Error);
}

TEST_F(StartupTest, DatabaseWithoutTheCurrentSchemaIsRefused)
{
    {
        testsupport::RecordingPresenter creating;
        data::TFirebirdDataModule creator;
        const QString script = testsupport::testRoot() + QStringLiteral("/old-schema.sql");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("create table tblConfig (CNFGID integer, CONFIGPARAM varchar(50), CONFIGVALUE varchar(500))\n#endl");
        file.close();
        creator.setCreationScriptPath(script);
        ASSERT_TRUE(creator.CreateDatabaseFile(data::TFirebirdDataModule::localDatabaseFile()));
    }
    testsupport::RecordingPresenter presenter;
    EXPECT_FALSE(startupLaunches("oldschema"));
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].text, QStringLiteral("Kestrova version 3.0 is required"));
    EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Information);
    // The module has been freed: the file is no longer held, so another module can use it at once.
    auto again = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    EXPECT_FALSE(again->is_table_exists(QStringLiteral("tblBackupFields")));
}

// Every way the start-up ends is a normal end (exit code 0), except that the designer found no
// display to open on: that is a failure for whoever started it (exit code 1), said in one line.
TEST_F(StartupTest, TheProgramEndsWithExitCodeZeroUnlessItHasNoDisplay)
{
    // No database: the connection message, then the end.
    ProgramRun noDatabase = runProgram();
    EXPECT_EQ(noDatabase.exitCode, 0);
    EXPECT_TRUE(noDatabase.errorOutput.contains(QStringLiteral("error: ") + common::message(Msg::ConnectFailed)))
        << noDatabase.errorOutput.toStdString();

    // A good database: the schema check passes; without a display the designer cannot open and says so.
    testsupport::createSchemaDatabase(data::TFirebirdDataModule::localDatabaseFile());
    ProgramRun good = runProgram({QStringLiteral("-m")});
    EXPECT_EQ(good.exitCode, 1);
    EXPECT_FALSE(good.errorOutput.contains(common::message(Msg::ConnectFailed))) << good.errorOutput.toStdString();
    EXPECT_TRUE(good.errorOutput.contains(common::message(Msg::NeedsDisplay))) << good.errorOutput.toStdString();
}

// DISPLAY names an X server that is not running (a session that ended, a mistyped number). The
// command line never needs a display; the designer ends with exit code 1 after one line saying so.
TEST_F(StartupTest, ADisplayThatDoesNotAnswerEndsNothingBadly)
{
    QString dead;
    for (int number = 731; number < 800; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
            dead = QStringLiteral(":%1").arg(number);
            break;
        }
    }
    ASSERT_FALSE(dead.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), dead);

    const testsupport::ProgramRun created = testsupport::runProgram(
        testsupport::binDir() + QStringLiteral("/morvenda-cli"), {QStringLiteral("create-database"), QStringLiteral("--demo")},
        60000, env);
    EXPECT_EQ(created.exitCode, 0) << created.errors.toStdString();
    ASSERT_TRUE(QFileInfo::exists(data::TFirebirdDataModule::localDatabaseFile()));

    struct Case {
        const char* name;
        bool unattended;
    };
    for (const Case& c : {Case{"unattended", true}, Case{"with boxes", false}}) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment designerEnv = env;
        if (c.unattended) {
            designerEnv.insert(QStringLiteral("MORVENDA_NONINTERACTIVE"), QStringLiteral("1"));
        } else {
            designerEnv.remove(QStringLiteral("MORVENDA_NONINTERACTIVE"));
        }
        const testsupport::ProgramRun designer =
            testsupport::runProgram(testsupport::binDir() + QStringLiteral("/morvenda"), {}, 60000, designerEnv);
        EXPECT_EQ(designer.exitCode, 1) << designer.errors.toStdString();
        const QStringList lines = designer.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << designer.errors.toStdString();
        EXPECT_TRUE(lines[0].contains(common::message(Msg::DisplayUnreachable).arg(dead))) << lines[0].toStdString();
    }
}

TEST_F(StartupTest, TheWeighbridgeApplicationRunningIsRefused)
{
    // Another program (the weighbridge application) holds the second lock.
    const QString lock =
        os::NamedMutex::lockFolder() + QLatin1Char('/') + app::defaultMutexNames()[1] + QStringLiteral(".lock");
    QProcess holder;
    holder.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec 9>\"$1\" && flock -x 9 && exec sleep 30"),
                  QStringLiteral("sh"), lock});
    ASSERT_TRUE(holder.waitForStarted());
    ProgramRun beside;
    for (int attempt = 0; attempt < 50; ++attempt) {
        beside = runProgram();
        if (beside.errorOutput.contains(common::message(Msg::AlreadyRunning))) {
            break;
        }
        QThread::msleep(100);
    }
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(beside.exitCode, 0);
    EXPECT_EQ(beside.errorOutput.trimmed(), QStringLiteral("information: ") + common::message(Msg::AlreadyRunning));
}

TEST_F(StartupTest, ASecondProgramIsRefusedWhileTheDesignerIsOpen)
{
    testsupport::createSchemaDatabase(data::TFirebirdDataModule::localDatabaseFile());
    // The first program opens its designer window (offscreen) and waits for the user.
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MORVENDA_NONINTERACTIVE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.start(testsupport::binDir() + QStringLiteral("/morvenda"), {QStringLiteral("-m")});
    ASSERT_TRUE(first.waitForStarted());
    // Wait until the first one holds both locks (it keeps their files open), without touching them.
    const QString lock =
        os::NamedMutex::lockFolder() + QLatin1Char('/') + app::defaultMutexNames()[1] + QStringLiteral(".lock");
    const auto holdsLock = [&] {
        QDir fds(QStringLiteral("/proc/%1/fd").arg(first.processId()));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() == lock) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < 200 && !holdsLock() && first.state() == QProcess::Running; ++i) {
        QThread::msleep(50);
    }
    ASSERT_TRUE(holdsLock());
    const ProgramRun second = runProgram();
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.errorOutput.trimmed(), QStringLiteral("information: ") + common::message(Msg::AlreadyRunning));
    // The first program is still running, with its designer open.
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
    // It had shown no message: it was not refused itself.
    EXPECT_FALSE(first.readAllStandardError().contains("please make sure"));
}
