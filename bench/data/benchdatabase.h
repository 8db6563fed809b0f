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

// Runs a prepared statement; a failure ends the benchmark with its reason.
void execOrDie(QSqlQuery& query);
