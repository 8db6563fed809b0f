// The installation owner's heading from outside: set with morvenda-cli owner in the machine settings,
// read back from the PDF of every kind of ticket, shown by doctor, written for a demo installation only
// when it has none, and refused to a user who may not change the machine settings.

#include "clirun.h"

#include "common/folders.h"
#include "data/firebirddatamodule.h"
#include "platform/os/settingsstore.h"
#include "support/otheruser.h"
#include "support/readers.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>

using clitest::CliRun;
using clitest::runCli;

namespace {

// Arabic with a Latin name and single quotes in it: the quotes must survive the settings file and the
// quoted text expression that gives the report its variables.
const QString kName = QStringLiteral("مؤسسة أوبراين O'Brien للموازين");
// The address also carries single quotes, so the quoting is checked in both heading fields.
const QString kAddress = QStringLiteral("شارع 'الملك' فهد، الرياض");

// The path of the machine-wide settings file that owner writes into.
QString machineFile()
{
    return os::SettingsStore::keyFile(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath());
}

// Reads one value from the machine-wide settings, as the command line stored it.
QString machineValue(const QString& name)
{
    return os::SettingsStore(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath(), false).readString(name);
}

// The text each heading memo printed, from `render --items`.
struct Heading {
    QString name;
    QString address;
};

// Keeps the printed text of the mmOwnerName and mmOwnerAddress items. If one of them is missing
// from the items file, its field stays empty.
Heading headingOf(const QString& itemsPath)
{
    Heading heading;
    for (const clitest::Item& item : clitest::readItems(itemsPath)) {
        if (item.name == QStringLiteral("mmOwnerName")) {
            heading.name = item.text;
        } else if (item.name == QStringLiteral("mmOwnerAddress")) {
            heading.address = item.text;
        }
    }
    return heading;
}

// Unlike the roll fixture, SetUp does not create the database. One test has to set an owner before
// the demo database is created.
class OwnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are cleared before and after each test, so an owner set in one test cannot head
        // the tickets of the next.
        testsupport::clearSettings();
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        m_roll = common::GetTicketTemplatesFolder() + QStringLiteral("roll-80mm.tkt");
        m_folder = testsupport::freshFolder(QStringLiteral("owner"));
    }
    void TearDown() override
    {
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        testsupport::clearSettings();
    }

    void createDemo()
    {
        const CliRun created = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
        ASSERT_EQ(created.exitCode, 0) << created.errors.toStdString();
    }

    // Renders stored ticket 1 on each paper an installation prints on, returning what each heading
    // printed and the PDF's text.
    struct Rendered {
        const char* paper;
        Heading heading;
        QString pdfText;
        QString errors;
    };
    // Renders ticket 1 on the built-in single and multi layouts and on the roll sample. Each gets
    // its own PDF and items file under the test folder.
    std::vector<Rendered> renderEveryPaper()
    {
        const std::pair<const char*, QStringList> papers[] = {
            {"single", {QStringLiteral("--builtin"), QStringLiteral("single")}},
            {"multi", {QStringLiteral("--builtin"), QStringLiteral("multi")}},
            {"roll", {QStringLiteral("--template"), m_roll}},
        };
        std::vector<Rendered> rendered;
        for (const auto& [paper, choice] : papers) {
            const QString pdf = m_folder + QStringLiteral("/%1.pdf").arg(QLatin1String(paper));
            const QString items = m_folder + QStringLiteral("/%1.jsonl").arg(QLatin1String(paper));
            const CliRun run = runCli(QStringList{QStringLiteral("render")} + choice +
                                      QStringList{QStringLiteral("--ticket"), QStringLiteral("1"),
                                                  QStringLiteral("--pdf"), pdf, QStringLiteral("--items"), items});
            // EXPECT rather than ASSERT, so a failed render still adds an entry whose heading and
            // text are checked.
            EXPECT_EQ(run.exitCode, 0) << paper << ": " << run.errors.toStdString();
            // run.errors is kept so that the demo test can look for warnings about the heading
            // memos.
            rendered.push_back({paper, headingOf(items), testsupport::pdfText(pdf), run.errors});
        }
        return rendered;
    }

    QString m_roll;
    QString m_folder;
};

} // namespace

TEST_F(OwnerTest, TheOwnerSetOnTheCommandLineHeadsEveryTicket)
{
    createDemo();
    const CliRun set =
        runCli({QStringLiteral("owner"), QStringLiteral("--name"), kName, QStringLiteral("--address"), kAddress});
    ASSERT_EQ(set.exitCode, 0) << set.errors.toStdString();
    EXPECT_TRUE(set.output.contains(QStringLiteral("owner name: ") + kName)) << set.output.toStdString();
    EXPECT_EQ(machineValue(QStringLiteral("APP_OWNER_NAME")), kName);
    EXPECT_EQ(machineValue(QStringLiteral("APP_OWNER_ADDRESS")), kAddress);

    for (const Rendered& r : renderEveryPaper()) {
        SCOPED_TRACE(r.paper);
        EXPECT_EQ(r.heading.name, kName);
        EXPECT_EQ(r.heading.address, kAddress);
        // The reader may put the quotes and commas on the other side of the Arabic word they stand beside.
        for (const QString& word : (kName + QLatin1Char(' ') + kAddress).split(QLatin1Char(' '))) {
            if (word == QStringLiteral("O'Brien")) {
                continue;
            }
            QString bare = word;
            bare.remove(QLatin1Char('\'')).remove(QChar(0x060C));
            EXPECT_TRUE(r.pdfText.contains(bare)) << bare.toStdString() << " not in\n" << r.pdfText.toStdString();
        }
        EXPECT_TRUE(r.pdfText.contains(QStringLiteral("O'Brien")));
    }

    // Doctor names them; showing them changes nothing.
    const CliRun doctor = runCli({QStringLiteral("doctor")});
    EXPECT_TRUE(doctor.output.contains(QStringLiteral("owner name: ") + kName)) << doctor.output.toStdString();
    EXPECT_TRUE(doctor.output.contains(QStringLiteral("owner address: ") + kAddress)) << doctor.output.toStdString();
    const CliRun shown = runCli({QStringLiteral("owner")});
    ASSERT_EQ(shown.exitCode, 0) << shown.errors.toStdString();
    EXPECT_TRUE(shown.output.contains(QStringLiteral("owner address: ") + kAddress)) << shown.output.toStdString();
    // Running doctor and a bare owner command must not change the stored name.
    EXPECT_EQ(machineValue(QStringLiteral("APP_OWNER_NAME")), kName);
}

TEST_F(OwnerTest, WithoutAnOwnerTheHeadingStaysBlank)
{
    createDemo();
    // Setting one keeps the other; an empty value clears a setting out of the file.
    ASSERT_EQ(runCli({QStringLiteral("owner"), QStringLiteral("--name"), QString()}).exitCode, 0);
    const CliRun cleared = runCli({QStringLiteral("owner"), QStringLiteral("--address"), QString()});
    ASSERT_EQ(cleared.exitCode, 0) << cleared.errors.toStdString();
    EXPECT_TRUE(cleared.output.contains(QStringLiteral("the ticket heading prints blank")))
        << cleared.output.toStdString();
    QFile file(machineFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // After both values are cleared, no APP_OWNER key remains in the file at all.
    EXPECT_FALSE(file.readAll().contains("APP_OWNER")) << "an empty value is not written";

    for (const Rendered& r : renderEveryPaper()) {
        SCOPED_TRACE(r.paper);
        EXPECT_TRUE(r.heading.name.isEmpty()) << r.heading.name.toStdString();
        EXPECT_TRUE(r.heading.address.isEmpty()) << r.heading.address.toStdString();
    }
    const CliRun doctor = runCli({QStringLiteral("doctor")});
    EXPECT_TRUE(doctor.output.contains(QStringLiteral("owner: none set"))) << doctor.output.toStdString();

    // owner must refuse an option it does not know and quote that option in the error.
    const CliRun unknown = runCli({QStringLiteral("owner"), QStringLiteral("--phone"), QStringLiteral("1")});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("unknown option \"--phone\""))) << unknown.errors.toStdString();
}

// A demo installation shows a whole heading; a real installation's owner is never overwritten by it,
// nor is one half of it completed.
TEST_F(OwnerTest, ADemoDatabaseGivesAnOwnerOnlyWhenNoneIsSet)
{
    createDemo();
    const QString demoName = machineValue(QStringLiteral("APP_OWNER_NAME"));
    const QString demoAddress = machineValue(QStringLiteral("APP_OWNER_ADDRESS"));
    // At least 20 characters each, and one Arabic letter in each below, so the demo heading is a
    // full heading and not left blank.
    EXPECT_GE(demoName.size(), 20) << demoName.toStdString();
    EXPECT_GE(demoAddress.size(), 20) << demoAddress.toStdString();
    EXPECT_TRUE(demoName.contains(QChar(0x0645)) && demoAddress.contains(QChar(0x0637)))
        << "the demo owner is Arabic: " << demoName.toStdString();
    for (const Rendered& r : renderEveryPaper()) {
        SCOPED_TRACE(r.paper);
        // Whole, at its designed size: render warns about nothing in the heading.
        EXPECT_EQ(r.heading.name, demoName);
        EXPECT_EQ(r.heading.address, demoAddress);
        // A warning naming an mmOwner memo would mean the heading did not print whole at its
        // designed size.
        EXPECT_FALSE(r.errors.contains(QStringLiteral("mmOwner"))) << r.errors.toStdString();
    }

    struct Case {
        const char* name;
        QString ownerName;
        QString ownerAddress;
    };
    const Case cases[] = {
        {"name and address", kName, kAddress},
        {"only an address", QString(), kAddress},
    };
    // Each case starts from empty settings and no database, then sets an owner before the demo
    // database is created.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::clearSettings();
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        // In the second case the name is empty, so only the address is stored.
        runCli({QStringLiteral("owner"), QStringLiteral("--name"), c.ownerName, QStringLiteral("--address"),
                c.ownerAddress});
        const CliRun created = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
        ASSERT_EQ(created.exitCode, 0) << created.errors.toStdString();
        // The demo run must keep the owner it finds. In the address-only case the name must stay
        // empty and must not be filled in from the demo owner.
        EXPECT_TRUE(created.output.contains(QStringLiteral("kept the installation owner")))
            << created.output.toStdString();
        EXPECT_EQ(machineValue(QStringLiteral("APP_OWNER_NAME")), c.ownerName);
        EXPECT_EQ(machineValue(QStringLiteral("APP_OWNER_ADDRESS")), c.ownerAddress);
    }
}

// The machine settings belong to whoever administers the station: another user is told so, and the
// file stays as it was.
TEST_F(OwnerTest, AUserWhoMayNotWriteTheMachineSettingsIsToldSo)
{
    // Running as a second user needs root.
    if (!testsupport::runningAsRoot()) {
        GTEST_SKIP() << "not running as root: cannot act as a second user";
    }
    ASSERT_EQ(runCli({QStringLiteral("owner"), QStringLiteral("--name"), kName}).exitCode, 0);
    // The first entry of XDG_CONFIG_DIRS is where the machine file lives. The second user is given
    // the same root, so it reads that same file.
    const QString machineRoot = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':')).first();
    // The folder is made reachable and the file readable for others, so that the second user can
    // show the owner. Writing stays refused.
    testsupport::letOthersReach(QFileInfo(machineFile()).path());
    QFile::setPermissions(machineFile(), QFile::permissions(machineFile()) | QFile::ReadOther);

    const QString home = testsupport::freshFolder(QStringLiteral("owner-other-user"));
    // The second user needs a home of its own for per-user settings and data.
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), testsupport::kOtherUserId, testsupport::kOtherUserId), 0);
    testsupport::letOthersReach(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "MORVENDA_COMMON_DOCUMENTS"}) {
        // Each per-user variable points to a folder under that home, named after the variable in
        // lowercase, for example home/xdg_config_home.
        environment.insert(QString::fromLatin1(name), home + QLatin1Char('/') + QString::fromLatin1(name).toLower());
    }
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), machineRoot);
    const QString cli = testsupport::binDir() + QStringLiteral("/morvenda-cli");

    const testsupport::OtherUserRun shown = testsupport::runAsOtherUser({cli, QStringLiteral("owner")}, environment);
    EXPECT_EQ(shown.exitCode, 0) << shown.errors.toStdString();
    EXPECT_TRUE(QString::fromUtf8(shown.output).contains(kName)) << shown.output.toStdString();

    const testsupport::OtherUserRun set = testsupport::runAsOtherUser(
        {cli, QStringLiteral("owner"), QStringLiteral("--name"), QStringLiteral("Another")}, environment);
    EXPECT_NE(set.exitCode, 0);
    const QString errors = QString::fromUtf8(set.errors);
    EXPECT_TRUE(errors.contains(QStringLiteral("may not change the machine-wide settings in ") + machineFile()))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("as root"))) << errors.toStdString();
    // A single newline in the errors means the refusal is one line.
    EXPECT_EQ(errors.count(QLatin1Char('\n')), 1) << "one line: " << errors.toStdString();
    // The refused write must leave the name that root stored.
    EXPECT_EQ(machineValue(QStringLiteral("APP_OWNER_NAME")), kName);
}
