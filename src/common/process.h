#pragma once
// Runs a program and waits for it. The command line is split into an argument vector
// (never given to a shell), so nothing in it can start another command.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace common {

// Splits a command line on blanks outside double quotes; the quotes themselves are removed.
QStringList splitCommandLine(const QString& commandLine);

// True only when the program started, ended normally and returned exit code 0.
bool ExecuteAndWait(const QString& commandLine);
// The same with an argument vector and extra environment values (for secrets that must not
// appear on a command line).
bool ExecuteAndWait(const QStringList& arguments, const QProcessEnvironment& extraEnvironment);

} // namespace common
