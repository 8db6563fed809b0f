#pragma once
// Sample data for a demonstration database: a user, reference rows, three custom fields and
// a few weighings (weighing 1 complete, with three sub-weighings).

#include <QString>

namespace data {
class TFirebirdDataModule;
}

namespace cli {

// Fills the connected module's database. Throws common::Error on failure.
void writeDemoData(data::TFirebirdDataModule& module);

// Gives the demo installation an owner (name and address, in Arabic) in the machine settings when
// it has none; a real installation's owner is never touched. Returns a line saying what it did, or
// why it could not (a user who may not change the machine settings still gets the database).
struct DemoOwnerResult {
    bool failed = false;
    QString line;
};
DemoOwnerResult writeDemoOwner();

} // namespace cli
