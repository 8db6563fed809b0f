#pragma once
// The database the data benchmarks measure on: 50 rows of every reference table and a number of
// complete weighings that use them, written in one transaction through the module's own connection.

#include <QString>

namespace data {
class TFirebirdDataModule;
}

// Writes the reference rows and that many weighings on the module's open connection.
void fillWeighings(data::TFirebirdDataModule& module, int weighings);

// Creates the database file at path and fills it with that many weighings, then lets it go (the
// embedded engine admits one process to a file). False when the file cannot be created or filled.
bool createFilledDatabase(const QString& path, int weighings);
