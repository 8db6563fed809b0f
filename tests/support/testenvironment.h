#pragma once
// Every test program runs in a private temporary home: settings, shared documents, lock files
// and databases all live below it, so no test touches the real home folder or another test run.

#include <QByteArray>
#include <QString>

namespace testsupport {

// The private root of this test program (created by the test main before any test runs).
QString testRoot();
// A fresh, empty folder below the test root.
QString freshFolder(const QString& name);
// Writes a file below the test root, replacing one of the same name; returns its full path.
QString writeTestFile(const QString& name, const QByteArray& content);
// Writes a value into the per-user or machine settings file of the installation.
void writeUserSetting(const QString& name, const QString& value);
void writeMachineSetting(const QString& name, const QString& value);
// Removes both settings files.
void clearSettings();
// The folder of the built programs (morvenda, morvenda-cli).
QString binDir();
// The root of the source tree.
QString sourceDir();
// The test Firebird server ("" when ./test.sh did not start one): host/port and SYSDBA password.
QString serverAddress();
QString serverPort();
QString serverPassword();
QString serverDataDir();

// Sets an environment variable (a null value clears it) for one scope, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
    bool m_had;
};

} // namespace testsupport
