#pragma once
// Throw-away databases for the tests, built from the project's own creation script.

#include <QString>
#include <QVariant>

#include <memory>

namespace data {
class TFirebirdDataModule;
}

namespace testsupport {

// Creates a new embedded database file at path (under the test root when relative) through
// CreateDatabaseFile and returns its full path. Fails the current test when creation fails.
QString createSchemaDatabase(const QString& name);

// A module connected to the embedded database at path (no settings involved).
std::unique_ptr<data::TFirebirdDataModule> connectModule(const QString& path);

// Runs one statement that returns no rows; throws on failure like the module's own statements.
void execSql(data::TFirebirdDataModule& module, const QString& statement);
// The first column of the first row (null when there is no row).
QVariant scalar(data::TFirebirdDataModule& module, const QString& statement);

// True when ./test.sh started a private Firebird server for this run.
bool haveTestServer();

} // namespace testsupport
