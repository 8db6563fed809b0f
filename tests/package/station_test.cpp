// One shared folder per station: two users of the station's group, each with their own home and
// settings, share the template folder that the machine settings name, and each sees and can
// replace what the other saved. Creating the users needs root; otherwise the test is skipped.

#include "support/programrun.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString kGroup = QStringLiteral("mvtest-station");
const QStringList kUsers = {QStringLiteral("mvtest-station-a"), QStringLiteral("mvtest-station-b")};

using testsupport::ProgramRun;
using testsupport::runProgram;

void removeAccounts()
{
    for (const QString& user : kUsers) {
        runProgram(QStringLiteral("/usr/sbin/userdel"), {user});
    }
    runProgram(QStringLiteral("/usr/sbin/groupdel"), {kGroup});
}

// The station as the package sets it up, in a temporary folder: the shared folder (group-owned,
// setgid, group-writable) and the machine settings naming it.
class Station {
public:
    Station() : m_dir(QDir::tempPath() + QStringLiteral("/morvenda-station-XXXXXX"))
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        QDir().mkpath(shared());
        const group* station = ::getgrnam(kGroup.toLocal8Bit().constData());
        if (station) {
            ::chown(QFile::encodeName(shared()).constData(), 0, station->gr_gid);
        }
        ::chmod(QFile::encodeName(shared()).constData(), 02775);
        QDir().mkpath(m_dir.path() + QStringLiteral("/etc-xdg/Dalvoren"));
        QFile settings(m_dir.path() + QStringLiteral("/etc-xdg/Dalvoren/Kestrova.conf"));
        if (settings.open(QIODevice::WriteOnly)) {
            settings.write(QStringLiteral("[General]\nAPP_SHARED_FOLDER=%1\n").arg(shared()).toUtf8());
        }
        settings.close();
        // The helper runs as the station's users, who cannot reach the build tree of root.
        QFile::copy(testsupport::binDir() + QStringLiteral("/../tests/morvenda-test-station-user"), helper());
        ::chmod(QFile::encodeName(helper()).constData(), 0755);
    }

    QString shared() const { return m_dir.path() + QStringLiteral("/var-lib-kestrova"); }
    QString helper() const { return m_dir.path() + QStringLiteral("/station-user"); }

    // Runs the helper as `user`, with a home and settings of that user's own and the usual umask.
    ProgramRun runAs(const QString& user, const QStringList& arguments)
    {
        const QString home = m_dir.path() + QStringLiteral("/home-") + user;
        if (!QFileInfo::exists(home)) {
            QDir().mkpath(home);
            runProgram(QStringLiteral("/usr/bin/chown"), {user, home});
            ::chmod(QFile::encodeName(home).constData(), 0700);
        }
        QStringList command{QStringLiteral("-u"), user, QStringLiteral("--"), QStringLiteral("/usr/bin/env"),
                            QStringLiteral("-i"), QStringLiteral("HOME=") + home,
                            QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/config"),
                            QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/data"),
                            QStringLiteral("XDG_RUNTIME_DIR=") + home + QStringLiteral("/run"),
                            QStringLiteral("XDG_CONFIG_DIRS=") + m_dir.path() + QStringLiteral("/etc-xdg"),
                            QStringLiteral("PATH=/usr/bin:/bin"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                            QStringLiteral("umask 022 && exec \"$0\" \"$@\""), helper()};
        return runProgram(QStringLiteral("/usr/sbin/runuser"), command + arguments);
    }

private:
    QTemporaryDir m_dir;
};

mode_t modeOf(const QString& path, gid_t* group = nullptr)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    if (group) {
        *group = status.st_gid;
    }
    return status.st_mode & 07777;
}

} // namespace

TEST(StationTest, TwoUsersOfTheGroupSeeAndReplaceEachOthersTemplate)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "creating two users of a station group needs root (CI runs as root)";
    }
    removeAccounts();
    ASSERT_EQ(runProgram(QStringLiteral("/usr/sbin/groupadd"), {QStringLiteral("--system"), kGroup}).exitCode, 0);
    for (const QString& user : kUsers) {
        const ProgramRun added = runProgram(
            QStringLiteral("/usr/sbin/useradd"),
            {QStringLiteral("--system"), QStringLiteral("--no-create-home"), QStringLiteral("--user-group"),
             QStringLiteral("--groups"), kGroup, QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), user});
        ASSERT_EQ(added.exitCode, 0) << added.errors.toStdString();
    }
    struct Cleanup {
        ~Cleanup() { removeAccounts(); }
    } cleanup;

    Station station;
    const QString a = kUsers.at(0);
    const QString b = kUsers.at(1);
    struct Step {
        const char* name;
        QString user;
        QStringList arguments;
        QString expectedOutput;
    };
    const Step steps[] = {
        {"the first user saves a template", a, {QStringLiteral("save"), QStringLiteral("weighbridge"), QStringLiteral("'from A'")}, {}},
        {"the second user opens it", b, {QStringLiteral("read"), QStringLiteral("weighbridge")}, QStringLiteral("'from A'\n")},
        {"the second user saves over it", b, {QStringLiteral("save"), QStringLiteral("weighbridge"), QStringLiteral("'from B'")}, {}},
        {"the first user sees the change", a, {QStringLiteral("read"), QStringLiteral("weighbridge")}, QStringLiteral("'from B'\n")},
        {"and can save again", a, {QStringLiteral("save"), QStringLiteral("weighbridge"), QStringLiteral("'A again'")}, {}},
        {"which the second user reads", b, {QStringLiteral("read"), QStringLiteral("weighbridge")}, QStringLiteral("'A again'\n")},
    };
    for (const Step& step : steps) {
        const ProgramRun run = station.runAs(step.user, step.arguments);
        ASSERT_EQ(run.exitCode, 0) << step.name << ": " << run.errors.toStdString();
        EXPECT_EQ(run.output, step.expectedOutput) << step.name;
    }

    // Every level the users created belongs to the station's group, group-writable and setgid, and
    // the template is group-writable, although each user's umask takes the group's write away.
    const group* stationGroup = ::getgrnam(kGroup.toLocal8Bit().constData());
    ASSERT_NE(stationGroup, nullptr);
    const QString kestrova = station.shared() + QStringLiteral("/Dalvoren/Kestrova");
    for (const QString& folder : {station.shared() + QStringLiteral("/Dalvoren"), kestrova,
                                  kestrova + QStringLiteral("/ticket_templates")}) {
        gid_t owner = 0;
        EXPECT_EQ(modeOf(folder, &owner) & 02070, mode_t(02070)) << folder.toStdString();
        EXPECT_EQ(owner, stationGroup->gr_gid) << folder.toStdString();
    }
    gid_t owner = 0;
    EXPECT_EQ(modeOf(kestrova + QStringLiteral("/ticket_templates/weighbridge.tkt"), &owner) & 0060, mode_t(0060));
    EXPECT_EQ(owner, stationGroup->gr_gid);
}
