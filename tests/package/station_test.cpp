// One shared folder per station: two users of the station's group, each with their own home and
// settings, share the template folder that the machine settings name, and each sees and can
// replace what the other saved. Creating the users needs root; otherwise the test is skipped.

#include "package/station.h"
#include "support/testenvironment.h"

#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString kGroup = QStringLiteral("mvtest-station");
const QStringList kUsers = {QStringLiteral("mvtest-station-a"), QStringLiteral("mvtest-station-b")};

using testsupport::ProgramRun;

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
    stationtest::StationAccounts accounts(kGroup, kUsers);
    ASSERT_TRUE(accounts.error().isEmpty()) << accounts.error().toStdString();
    stationtest::Station station(kGroup);
    const QString helper = station.install(
        testsupport::binDir() + QStringLiteral("/../tests/morvenda-test-station-user"), QStringLiteral("station-user"));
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
        const ProgramRun run = station.runAs(step.user, helper, step.arguments);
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
