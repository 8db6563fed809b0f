#pragma once
// Sample data for a demonstration database: a user, reference rows, three custom fields and
// a few weighings (weighing 1 complete, with three sub-weighings).

namespace data {
class TFirebirdDataModule;
}

namespace cli {

// Fills the connected module's database. Throws common::Error on failure.
void writeDemoData(data::TFirebirdDataModule& module);

} // namespace cli
