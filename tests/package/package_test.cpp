// The Debian package as an installer meets it: built from this build tree with CPack, its file list,
// its control fields, the desktop entry and AppStream metadata checked by their own validators,
// lintian's verdict, and the programs run from the unpacked tree.

#include "common/version.h"
#include "package/station.h"
#include "support/programrun.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;

// Everything a tool said, for the failure message.
std::string said(const ProgramRun& run)
{
    // The tool's standard output comes first and its errors after, not interleaved as they were
    // printed.
    return (run.output + run.errors).toStdString();
}

bool have(const QString& program)
{
    // findExecutable searches PATH and returns an empty string when nothing is found, so tests can
    // skip instead of failing when an optional validator is absent.
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The static members are filled once by SetUpTestSuite and then only read by every test, so each
// test inspects the same package and unpacked tree.
class PackageTest : public ::testing::Test {
protected:
    // One package for every test: building it takes a while.
    static void SetUpTestSuite()
    {
        // The build tree is taken as the folder above binDir(): a binDir of "/b/bin" gives "/b",
        // where CPackConfig.cmake is looked for.
        const QString buildDir = QFileInfo(testsupport::binDir()).absolutePath();
        // s_out receives both the built package and, below it, the unpacked tree.
        s_out = testsupport::freshFolder(QStringLiteral("package"));
        // "-G DEB" selects the Debian generator, "--config" points at the configuration the build
        // wrote, and "-B" puts the result in s_out.
        const ProgramRun cpack =
            runProgram(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                              buildDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), s_out});
        // Both streams are kept so that SetUp can show why no package appeared.
        s_cpackOutput = cpack.output + cpack.errors;
        const QStringList debs = QDir(s_out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // Exactly one .deb is required. With none or several, s_deb stays empty and every test
        // then stops in SetUp with cpack's output.
        if (cpack.exitCode == 0 && debs.size() == 1) {
            s_deb = s_out + QLatin1Char('/') + debs.first();
            s_tree = s_out + QStringLiteral("/unpacked");
            // "dpkg-deb -x" extracts only the data files, without the control files, into s_tree.
            // The later tests run the programs and validators from there.
            s_unpackOutput = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), s_deb, s_tree}).errors;
        }
    }

    // An assertion in SetUp ends the test before its body runs, so no test touches an empty s_deb.
    void SetUp() override { ASSERT_FALSE(s_deb.isEmpty()) << "cpack made no package:\n" << s_cpackOutput.toStdString(); }

    static inline QString s_out;
    static inline QString s_deb;
    static inline QString s_tree;
    static inline QString s_cpackOutput;
    static inline QString s_unpackOutput;
};

} // namespace

TEST_F(PackageTest, HoldsEveryFileInItsPlace)
{
    // "dpkg-deb -c" lists the contents the way tar does: permissions, owner/group, size, time,
    // then the path last on each line.
    const ProgramRun listing = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), s_deb});
    ASSERT_EQ(listing.exitCode, 0) << said(listing);
    struct Case {
        const char* name;
        const char* path;
        const char* mode;
    };
    const Case cases[] = {
        {"designer", "./usr/bin/morvenda", "-rwxr-xr-x root/root"},
        {"command line", "./usr/bin/morvenda-cli", "-rwxr-xr-x root/root"},
        {"menu entry", "./usr/share/applications/morvenda.desktop", "-rw-r--r-- root/root"},
        {"AppStream metadata", "./usr/share/metainfo/com.dalvoren.Morvenda.metainfo.xml", "-rw-r--r-- root/root"},
        {"scalable icon", "./usr/share/icons/hicolor/scalable/apps/morvenda.svg", "-rw-r--r-- root/root"},
        {"small icon", "./usr/share/icons/hicolor/16x16/apps/morvenda.png", "-rw-r--r-- root/root"},
        {"menu icon", "./usr/share/icons/hicolor/48x48/apps/morvenda.png", "-rw-r--r-- root/root"},
        {"large icon", "./usr/share/icons/hicolor/256x256/apps/morvenda.png", "-rw-r--r-- root/root"},
        {"designer manual page", "./usr/share/man/man1/morvenda.1.gz", "-rw-r--r-- root/root"},
        {"command line manual page", "./usr/share/man/man1/morvenda-cli.1.gz", "-rw-r--r-- root/root"},
        {"copyright", "./usr/share/doc/morvenda/copyright", "-rw-r--r-- root/root"},
        {"changelog", "./usr/share/doc/morvenda/changelog.gz", "-rw-r--r-- root/root"},
        {"manual the Help buttons open", "./usr/share/doc/morvenda/manual.html", "-rw-r--r-- root/root"},
        {"manual in English", "./usr/share/doc/morvenda/manual/en/index.html", "-rw-r--r-- root/root"},
        {"manual in Arabic", "./usr/share/doc/morvenda/manual/ar/index.html", "-rw-r--r-- root/root"},
        {"the manual's look", "./usr/share/doc/morvenda/manual/manual.css", "-rw-r--r-- root/root"},
    };
    // SkipEmptyParts drops the empty piece left by the listing's final newline.
    const QStringList lines = listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        // Matching a space followed by the whole path anchors it to the path column.
        // "./usr/bin/morvenda" does not match the line ending in "./usr/bin/morvenda-cli".
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString& l) { return l.endsWith(QLatin1Char(' ') + path); });
        ASSERT_NE(line, lines.end()) << c.name << ": " << c.path << " missing from\n" << said(listing);
        // The mode string is compared as a prefix, so both the permission bits and the root/root
        // ownership must match.
        EXPECT_TRUE(line->startsWith(QString::fromLatin1(c.mode))) << c.name << ": " << line->toStdString();
    }
    // Every picture the manual shows, in either language.
    for (const char* language : {"en", "ar"}) {
        // The pictures are read from the manual's source pages, so a picture added there must also
        // be installed.
        QFile page(testsupport::sourceDir() +
                   QStringLiteral("/packaging/manual/%1/index.html").arg(QLatin1StringView(language)));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
        // The capture drops the leading "../": src="../pictures/x.png" gives "pictures/x.png",
        // which is expected at "./usr/share/doc/morvenda/manual/pictures/x.png".
        static const QRegularExpression picture(QStringLiteral("<img src=\"\\.\\./(pictures/[^\"]+)\""));
        int pictures = 0;
        // pictures is counted in the loop's increment, once per match.
        for (auto it = picture.globalMatch(QString::fromUtf8(page.readAll())); it.hasNext(); ++pictures) {
            const QString path = QStringLiteral("./usr/share/doc/morvenda/manual/") + it.next().captured(1);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const QString& l) { return l.endsWith(QLatin1Char(' ') + path); }))
                << language << ": " << path.toStdString() << " missing";
        }
        // Without any match, the loop above would pass vacuously, for example if the img markup
        // changed form.
        EXPECT_GT(pictures, 0) << language;
    }
    // Only the programs and their data: no build tools, tests or benchmarks.
    for (const QString& line : lines) {
        // These are plain substring checks on every listing line, so the words are refused
        // anywhere in a path.
        EXPECT_FALSE(line.contains(QStringLiteral("build-templates")) || line.contains(QStringLiteral("_tests")) ||
                     line.contains(QStringLiteral("/include/")))
            << line.toStdString();
    }
}

TEST_F(PackageTest, DependsOnTheLibrariesItLinksAndTheProgramsItCalls)
{
    // "dpkg-deb -f" with no field names prints every control field.
    const ProgramRun control = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), s_deb});
    ASSERT_EQ(control.exitCode, 0) << said(control);
    // With MultilineOption, ^ and $ match at each line. Because '.' stops at a newline, only the
    // first line of the field is captured.
    const QRegularExpressionMatch depends =
        QRegularExpression(QStringLiteral("^Depends: (.*)$"), QRegularExpression::MultilineOption).match(control.output);
    ASSERT_TRUE(depends.hasMatch()) << said(control);
    struct Case {
        const char* name;
        const char* package;
    };
    const Case cases[] = {
        {"Qt, found by shlibdeps", "libqt6core6"},
        {"libqrencode, found by shlibdeps", "libqrencode4"},
        {"libsodium, found by shlibdeps", "libsodium23"},
        {"the Firebird client, loaded at run time", "libfbclient2"},
        {"gbak for backup and restore", "firebird3.0-utils"},
        {"libcups for printing, found by shlibdeps", "libcups2"},
        {"Qt's Firebird driver", "libqt6sql6-ibase"},
        {"addgroup in the maintainer script", "adduser"},
    };
    for (const Case& c : cases) {
        // The name must begin the field or follow ", ", and be followed by a space (a version or
        // an alternative), a comma or the end. So "libqt6core6 (>= 6.4)" matches, while
        // "libqt6core6t64" does not. escape() keeps the '.' in "firebird3.0-utils" literal.
        EXPECT_TRUE(depends.captured(1).contains(QRegularExpression(
            QStringLiteral("(^|, )%1( |,|$)").arg(QRegularExpression::escape(QString::fromLatin1(c.package))))))
            << c.name << ": " << depends.captured(1).toStdString();
    }
    // What a station printing through its own scheduler needs is recommended, not required.
    const QRegularExpressionMatch recommends =
        QRegularExpression(QStringLiteral("^Recommends: (.*)$"), QRegularExpression::MultilineOption).match(control.output);
    ASSERT_TRUE(recommends.hasMatch()) << said(control);
    for (const char* package : {"cups-daemon", "cups-filters"}) {
        // The same anchoring as for Depends is used, applied to the Recommends line.
        EXPECT_TRUE(recommends.captured(1).contains(QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(QLatin1String(package)))))
            << package << ": " << recommends.captured(1).toStdString();
    }
    // The trailing "\n" requires the Version field to equal kVersion exactly, with nothing
    // appended after it.
    EXPECT_TRUE(control.output.contains(QStringLiteral("Version: %1\n").arg(QLatin1StringView(common::kVersion))))
        << said(control);
}

TEST_F(PackageTest, DesktopEntryMetadataAndManualPagesPassTheirValidators)
{
    // Both validators are needed for this test, so it is skipped as a whole if either one is
    // absent.
    if (!have(QStringLiteral("desktop-file-validate")) || !have(QStringLiteral("appstreamcli"))) {
        GTEST_SKIP() << "desktop-file-validate or appstreamcli missing (packages desktop-file-utils, appstream)";
    }
    const ProgramRun desktop = runProgram(QStringLiteral("desktop-file-validate"),
                                       {s_tree + QStringLiteral("/usr/share/applications/morvenda.desktop")});
    EXPECT_EQ(desktop.exitCode, 0) << said(desktop);
    // Beyond the exit status, any printed message at all, even a hint, fails the desktop entry.
    EXPECT_TRUE((desktop.output + desktop.errors).trimmed().isEmpty()) << said(desktop);

    // "--no-net" keeps the validator from fetching the URLs named in the metadata, so the check
    // works offline.
    const ProgramRun metainfo =
        runProgram(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"),
                 s_tree + QStringLiteral("/usr/share/metainfo/com.dalvoren.Morvenda.metainfo.xml")});
    // Only the exit status is judged here, so messages that leave it at zero pass.
    EXPECT_EQ(metainfo.exitCode, 0) << said(metainfo);

    // The manual pages format without a complaint of groff.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed locale and page width make man format the same way whatever language and terminal
    // the test runner has.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    for (const char* page : {"morvenda", "morvenda-cli"}) {
        // "-l" formats the given file instead of searching the manual path. "--warnings" makes
        // groff report its complaints on standard error, which the checks below require to be
        // empty.
        const ProgramRun man = runProgram(
            QStringLiteral("man"),
            {QStringLiteral("--warnings"), QStringLiteral("-l"),
             s_tree + QStringLiteral("/usr/share/man/man1/%1.1.gz").arg(QLatin1StringView(page))},
            60000, environment);
        EXPECT_EQ(man.exitCode, 0) << page << ": " << said(man);
        EXPECT_TRUE(man.errors.trimmed().isEmpty()) << page << ": " << said(man);
        EXPECT_TRUE(man.output.contains(QStringLiteral("SYNOPSIS"))) << page;
        // The page must mention kVersion, so it has to be written with the version being packaged.
        EXPECT_TRUE(man.output.contains(QLatin1StringView(common::kVersion))) << page;
    }
}

TEST_F(PackageTest, LintianFindsNoError)
{
    if (!have(QStringLiteral("lintian"))) {
        GTEST_SKIP() << "lintian is not installed";
    }
    // "--fail-on error" makes lintian's exit status fail only on error tags, and
    // "--no-tag-display-limit" shows every occurrence of each tag.
    const ProgramRun lintian = runProgram(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"),
                                                                   QStringLiteral("--no-tag-display-limit"), s_deb},
                                       600000);
    // The report is printed even when the test passes, so warnings stay visible in the test log.
    std::printf("[lintian]\n%s%s\n", qPrintable(lintian.output), qPrintable(lintian.errors));
    EXPECT_EQ(lintian.exitCode, 0) << said(lintian);
    // The search for lines beginning with "E: " catches error tags even if the exit status missed
    // them.
    EXPECT_FALSE(lintian.output.contains(QRegularExpression(QStringLiteral("^E: "), QRegularExpression::MultilineOption)))
        << said(lintian);
}

TEST_F(PackageTest, UnpackedProgramsRunWithoutALibraryPath)
{
    // Our own libraries are linked in statically and everything else comes from the system's
    // library folders, so the programs carry no run path and need no LD_LIBRARY_PATH.
    struct Case {
        const char* name;
        const char* program;
        const char* answer;
    };
    const Case cases[] = {
        {"designer", "morvenda", "morvenda"},
        {"command line", "morvenda-cli", "morvenda-cli"},
    };
    for (const Case& c : cases) {
        const QString program = s_tree + QStringLiteral("/usr/bin/") + QLatin1StringView(c.program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With LD_LIBRARY_PATH removed, libraries can only be found through the system's default
        // search.
        environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
        // Without DISPLAY or a chosen Qt platform, the version answer must come without any
        // windowing system.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const ProgramRun version = runProgram(program, {QStringLiteral("--version")}, 60000, environment);
        EXPECT_EQ(version.exitCode, 0) << c.name << ": " << said(version);
        // The whole output must be exactly the name, a space, kVersion and one newline.
        EXPECT_EQ(version.output,
                  QStringLiteral("%1 %2\n").arg(QLatin1StringView(c.answer), QLatin1StringView(common::kVersion)))
            << c.name;

        // "readelf -d" prints the dynamic section. An RPATH or RUNPATH entry there would name
        // extra library folders baked into the program.
        const ProgramRun dynamic = runProgram(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
        EXPECT_FALSE(dynamic.output.contains(QStringLiteral("RPATH")) || dynamic.output.contains(QStringLiteral("RUNPATH")))
            << c.name << ": " << said(dynamic);
    }
    // The command line's usage, from the unpacked tree too.
    const ProgramRun help = runProgram(s_tree + QStringLiteral("/usr/bin/morvenda-cli"), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.contains(QStringLiteral("--printer NAME"))) << said(help);
    EXPECT_TRUE(help.output.contains(QStringLiteral("--version"))) << said(help);
}

// The package's programs on a station as its maintainer script sets it up, used by two ordinary
// users of the station's group in turn (never root): each creates, renders, checks and designs on
// the one shared database. No lock folder of the database engine exists beforehand: the programs
// make the one they share, below the station's shared folder.
TEST_F(PackageTest, TwoUsersOfTheStationCreateRenderAndDesignInTurn)
{
    // The test is skipped rather than failed without root, because it creates accounts and
    // switches between users.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "creating two users of a station group needs root (CI runs as root)";
    }
    const QString group = QStringLiteral("mvtest-pkg");
    const QString a = QStringLiteral("mvtest-pkg-a");
    const QString b = QStringLiteral("mvtest-pkg-b");
    stationtest::StationAccounts accounts(group, {a, b});
    // An empty error() is what the test takes as the accounts being ready.
    ASSERT_TRUE(accounts.error().isEmpty()) << accounts.error().toStdString();
    stationtest::Station station(group);
    // The path install returns is the one each step runs later, not the path in the unpacked tree.
    const QString cli = station.install(s_tree + QStringLiteral("/usr/bin/morvenda-cli"), QStringLiteral("morvenda-cli"));
    const QString designer = station.install(s_tree + QStringLiteral("/usr/bin/morvenda"), QStringLiteral("morvenda"));
    const QString kestrova = station.shared() + QStringLiteral("/Dalvoren/Kestrova");
    const QString lockFolder = kestrova + QStringLiteral("/.firebird-lock");
    // The folder must not exist yet, so that the checks at the end prove the programs made it
    // themselves.
    ASSERT_FALSE(QFileInfo::exists(lockFolder));

    // Each entry is a NAME=value string for runAs to add to a step's environment.
    const QStringList designOnce = {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("MORVENDA_NONINTERACTIVE=1"),
                                    QStringLiteral("MORVENDA_CLOSE_WHEN_SHOWN=1")};
    struct Step {
        const char* name;
        QString user;
        QString program;
        QStringList arguments;
        QStringList environment;
    };
    // The order matters: the first step creates the database that every later step uses, and the
    // last step runs after root to show that root's run left the files usable.
    const Step steps[] = {
        {"the first user creates the demo database", a, cli, {QStringLiteral("create-database"), QStringLiteral("--demo")}, {}},
        {"the second user renders a stored ticket", b, cli,
         {QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--ticket"),
          QStringLiteral("1"), QStringLiteral("--png"), kestrova + QStringLiteral("/ticket-b.png")}, {}},
        {"the first user opens the designer", a, designer, {}, designOnce},
        {"the second user opens the designer on the multi ticket", b, designer, {QStringLiteral("-m")}, designOnce},
        {"the first user renders the multi ticket", a, cli,
         {QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("multi"), QStringLiteral("--ticket"),
          QStringLiteral("1"), QStringLiteral("--pdf"), kestrova + QStringLiteral("/ticket-a.pdf")}, {}},
        {"the second user checks the installation", b, cli, {QStringLiteral("doctor")}, {}},
        // An administrator's run leaves the engine's files to its own service account: they must
        // stay usable by the station's users.
        {"root renders a ticket", QStringLiteral("root"), cli,
         {QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--ticket"),
          QStringLiteral("1"), QStringLiteral("--pdf"), kestrova + QStringLiteral("/ticket-root.pdf")}, {}},
        {"and a user after root", a, cli,
         {QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--ticket"),
          QStringLiteral("1"), QStringLiteral("--pdf"), kestrova + QStringLiteral("/ticket-a2.pdf")}, {}},
    };
    for (const Step& step : steps) {
        const ProgramRun run = station.runAs(step.user, step.program, step.arguments, step.environment);
        // A step fails on a nonzero exit or on either phrase in its standard error, so problems a
        // program reports but survives are still caught.
        EXPECT_EQ(run.exitCode, 0) << step.name << ":\n" << said(run);
        EXPECT_FALSE(run.errors.contains(QStringLiteral("error:"))) << step.name << ":\n" << said(run);
        EXPECT_FALSE(run.errors.contains(QStringLiteral("Permission denied"))) << step.name << ":\n" << said(run);
    }
    // Only these two outputs are checked for size. The steps that write the other PDFs are judged
    // by their exit status and messages alone.
    EXPECT_GT(QFileInfo(kestrova + QStringLiteral("/ticket-b.png")).size(), 0);
    EXPECT_GT(QFileInfo(kestrova + QStringLiteral("/ticket-a.pdf")).size(), 0);

    // The lock folder belongs to the station's group, shared with nobody else.
    struct stat status {};
    // stat is used to read the raw mode, including the setgid bit, and the numeric group id.
    ASSERT_EQ(::stat(QFile::encodeName(lockFolder).constData(), &status), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits. 02770 means setgid
    // plus read, write and search for owner and group, and nothing for others.
    EXPECT_EQ(status.st_mode & 07777, mode_t(02770));
    // getgrnam returns null if the group is unknown, which the next assertion stops on before its
    // id is read.
    const struct group* stationGroup = ::getgrnam(group.toLocal8Bit().constData());
    ASSERT_NE(stationGroup, nullptr);
    EXPECT_EQ(status.st_gid, stationGroup->gr_gid);
}
