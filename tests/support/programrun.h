#pragma once
// Runs a program of the system or of the build the way a person at a shell would, but with an
// argument vector and a time limit, so that a test never hangs on a program that does not end.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1; // -1 also when it crashed, could not start or was given up
    QString output;
    QString errors;
};

// A program still running after timeoutMs is killed and reported with exit code -1 and the reason
// in errors. The environment is the test's own unless one is given.
ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs = 120000,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace testsupport
