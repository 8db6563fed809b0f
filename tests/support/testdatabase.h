#pragma once
// Throw-away databases for the tests, built from the project's own creation script.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace data {
class TFirebirdDataModule;
}
namespace sql {
class SqlConnection;
}

namespace testsupport {

// Creates a new embedded database file at path (under the test root when relative) through
// CreateDatabaseFile and returns its full path. Fails the current test when creation fails.
QString createSchemaDatabase(const QString& name);

// The demo database in the installation's own place (the shared folder's local file), made anew by
// the real command line program; fails the current test when it cannot.
void createDemoDatabaseWithTheProgram();

// A module connected to the embedded database at path (no settings involved).
std::unique_ptr<data::TFirebirdDataModule> connectModule(const QString& path);

// The schema database of one test program: created under name on the first call, with the
// extra statements run on it once; later calls give the same path.
QString sharedSchemaDatabase(const QString& name, const QStringList& extraStatements = {});

// Statements for arranging and checking rows, on a connection or a module's connection; they
// throw on failure like the module's own statements.
// Runs one statement that returns no rows, with its named parameters bound.
void execSql(sql::SqlConnection& connection, const QString& statement, const QVariantMap& params = {});
void execSql(data::TFirebirdDataModule& module, const QString& statement, const QVariantMap& params = {});
// The first column of the first row (null when there is no row).
QVariant scalar(sql::SqlConnection& connection, const QString& statement);
QVariant scalar(data::TFirebirdDataModule& module, const QString& statement);
// The first column of every row.
QVariantList column(sql::SqlConnection& connection, const QString& statement);
QVariantList column(data::TFirebirdDataModule& module, const QString& statement);

// True when ./test.sh started a private Firebird server for this run.
bool haveTestServer();

} // namespace testsupport
