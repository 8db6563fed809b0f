// Test main: a private home for the whole program, a Qt application object, then GoogleTest.

#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#ifdef MORVENDA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <sys/stat.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const QString root = testsupport::testRoot();
    const auto set = [&](const char* name, const QString& sub) {
        QDir().mkpath(root + sub);
        qputenv(name, QFile::encodeName(root + sub));
    };
    set("HOME", QStringLiteral("/home"));
    set("XDG_CONFIG_HOME", QStringLiteral("/config"));
    set("XDG_CONFIG_DIRS", QStringLiteral("/etc-xdg"));
    set("XDG_DATA_HOME", QStringLiteral("/data"));
    set("XDG_STATE_HOME", QStringLiteral("/state"));
    set("XDG_RUNTIME_DIR", QStringLiteral("/run"));
    set("MORVENDA_COMMON_DOCUMENTS", QStringLiteral("/common-documents"));
    ::chmod(QFile::encodeName(root + QStringLiteral("/run")).constData(), 0700);
    // No test reaches the machine's own print scheduler: printing tests start their own.
    qputenv("CUPS_SERVER", QFile::encodeName(root + QStringLiteral("/no-print-scheduler.sock")));
    qunsetenv("MORVENDA_NONINTERACTIVE");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
