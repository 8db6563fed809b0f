/*
 * Gives each test program a private temporary root and helpers that work below it. The root is a
 * QTemporaryDir held in a function-local static, made on the first call, so every caller in the
 * program gets the same path and the folder goes away when the program ends; the test main calls
 * testRoot before any test runs. Settings writes go through SettingsStore under the installation's
 * key path, the remaining getters read MORVENDA_* variables, and ScopedVariable saves one
 * environment variable and puts it back.
 */
#include "support/testenvironment.h"

#include "common/folders.h"
#include "platform/os/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

namespace {
QTemporaryDir& rootDir()
{
    // QTemporaryDir replaces the XXXXXX with a unique suffix, so test programs running side by
    // side get separate roots.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/morvenda-test-XXXXXX"));
    return dir;
}
} // namespace

QString testRoot()
{
    return rootDir().path();
}

QString freshFolder(const QString& name)
{
    const QString path = testRoot() + QLatin1Char('/') + name;
    // Removing first guarantees an empty folder even when a name is reused in one run.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString writeTestFile(const QString& name, const QByteArray& content)
{
    const QString path = testRoot() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        // qFatal ends the whole test program, so a short or failed write never lets a test read a
        // partial file.
        qFatal("cannot write the test file %s", qPrintable(path));
    }
    return path;
}

void writeUserSetting(const QString& name, const QString& value)
{
    os::SettingsStore store(os::SettingsRoot::CurrentUser, common::GetRegistryKeyPath(), true);
    store.writeString(name, value);
    // Synced at once so the file is on disk before the code under test reads it.
    store.sync();
}

void writeMachineSetting(const QString& name, const QString& value)
{
    os::SettingsStore store(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath(), true);
    store.writeString(name, value);
    store.sync();
}

void clearSettings()
{
    // Deletes the files directly rather than going through a store.
    QFile::remove(os::SettingsStore::keyFile(os::SettingsRoot::CurrentUser, common::GetRegistryKeyPath()));
    QFile::remove(os::SettingsStore::keyFile(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath()));
}

QString binDir()
{
    return qEnvironmentVariable("MORVENDA_BIN_DIR");
}

QString sourceDir()
{
    return qEnvironmentVariable("MORVENDA_SOURCE_DIR");
}

QString serverAddress()
{
    return qEnvironmentVariable("MORVENDA_TEST_FB_HOST");
}

QString serverPort()
{
    return qEnvironmentVariable("MORVENDA_TEST_FB_PORT");
}

QString serverPassword()
{
    return qEnvironmentVariable("MORVENDA_TEST_FB_PASSWORD");
}

QString serverDataDir()
{
    return qEnvironmentVariable("MORVENDA_TEST_FB_DATADIR");
}

ScopedVariable::ScopedVariable(const char* name, const QString& value)
    : m_name(name), m_saved(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
    // Only a null QString clears the variable; an empty but non-null QString sets it to an empty
    // value.
    if (value.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, QFile::encodeName(value));
    }
}

ScopedVariable::~ScopedVariable()
{
    // Restores the saved bytes, or removes the variable if it did not exist before the constructor
    // ran.
    if (m_had) {
        qputenv(m_name, m_saved);
    } else {
        qunsetenv(m_name);
    }
}

} // namespace testsupport
