#pragma once
// The folder where Firebird's embedded engine keeps its lock tables. Every program that opens one
// database file must use the same folder, and every user of the station must be able to write it.
// The engine's own default (/tmp/firebird) belongs to whoever made it first, so on a station shared
// by several users the second user could open nothing.

#include <QString>

namespace data {

// Names a folder below the shared folder (beside the local database file) in FIREBIRD_LOCK, made
// when missing: in the station's setgid folder it belongs to the station's group (mode 2770), in a
// user's own folder to the user alone (0700). The programs call this once at start, before any
// database is opened; the tools they start (gbak) inherit it. An environment that names a lock
// folder already is left as it is. Returns the folder in use, empty when the engine's default is
// left (the folder could not be made).
QString useEngineLockFolder();

// The folder useEngineLockFolder names, without making it.
QString engineLockFolder();

} // namespace data
