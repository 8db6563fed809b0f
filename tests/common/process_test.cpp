// Running a program and waiting for it.

#include "common/process.h"
#include "support/testenvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace common;

TEST(ExecuteAndWaitTest, ExitCodes)
{
    struct Case {
        const char* name;
        const char* commandLine;
        bool expected;
    };
    // Only a program that starts and exits with code 0 counts as success. A missing program, and
    // an empty line with nothing to start, both give false.
    const Case cases[] = {
        {"true", "/bin/true", true},
        {"quoted argument exit 0", "/bin/sh -c \"exit 0\"", true},
        {"false", "/bin/false", false},
        {"quoted argument exit 1", "/bin/sh -c \"exit 1\"", false},
        {"missing program", "/nonexistent/program-that-is-not-there", false},
        {"empty command line", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExecuteAndWait(QString::fromLatin1(c.commandLine)), c.expected) << c.commandLine;
    }
}

// echo exits 0, so the true result shows the program ran. The marker file is never made, which
// shows that ";" and the touch command reached echo only as arguments.
TEST(ExecuteAndWaitTest, NoShellInterpretsTheCommandLine)
{
    const QString marker = testsupport::freshFolder(QStringLiteral("noshell")) + QStringLiteral("/made");
    // With a shell, "; touch" would run a second command. Here it is an argument of echo.
    EXPECT_TRUE(ExecuteAndWait(QStringLiteral("/bin/echo hello ; /usr/bin/touch ") + marker));
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(SplitCommandLineTest, Table)
{
    struct Case {
        const char* name;
        const char* line;
        QStringList expected;
    };
    // A run of blanks is one separator and makes no empty words. Double quotes keep blanks inside
    // a word and are removed. An empty quoted pair still gives one empty entry, so a "" b splits
    // into three entries. A line of blanks gives no entries at all.
    const Case cases[] = {
        {"runs of blanks", "a b  c", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"quoted blanks", "\"/opt/my tools/gbak\" -b \"x y.fdb\"",
         {QStringLiteral("/opt/my tools/gbak"), QStringLiteral("-b"), QStringLiteral("x y.fdb")}},
        {"empty quotes", "a \"\" b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"blanks only", "  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitCommandLine(QString::fromLatin1(c.line)), c.expected) << c.line;
    }
}
