#pragma once
// The database the data benchmarks measure on: 50 rows of every reference table and a number of
// complete weighings that use them, written in one transaction.

#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

namespace data {
class TFirebirdDataModule;
}

// The floor's connection: Qt SQL's own Firebird driver on the file at path, opened once.
QSqlDatabase floorDatabase(const QString& path);

void fillWeighings(data::TFirebirdDataModule& module, int weighings);

// Creates the database file at path and fills it with that many weighings, then lets it go (the
// embedded engine admits one process to a file). False when the file cannot be created.
bool createFilledDatabase(const QString& path, int weighings);

// Runs a prepared statement; a failure ends the benchmark with its reason.
void execOrDie(QSqlQuery& query);
