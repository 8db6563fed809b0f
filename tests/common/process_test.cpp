// Running a program and waiting for it.

#include "common/process.h"
#include "support/testenvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace common;

TEST(ExecuteAndWaitTest, ExitCodes)
{
    struct Case {
        const char* commandLine;
        bool expected;
    };
    const Case cases[] = {
        {"/bin/true", true},
        {"/bin/sh -c \"exit 0\"", true},
        {"/bin/false", false},
        {"/bin/sh -c \"exit 1\"", false},
        {"/nonexistent/program-that-is-not-there", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExecuteAndWait(QString::fromLatin1(c.commandLine)), c.expected) << c.commandLine;
    }
}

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
        const char* line;
        QStringList expected;
    };
    const Case cases[] = {
        {"a b  c", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"\"/opt/my tools/gbak\" -b \"x y.fdb\"",
         {QStringLiteral("/opt/my tools/gbak"), QStringLiteral("-b"), QStringLiteral("x y.fdb")}},
        {"a \"\" b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitCommandLine(QString::fromLatin1(c.line)), c.expected) << c.line;
    }
}
