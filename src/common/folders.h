#pragma once
// The installation's folders: the shared folder (common documents + Dalvoren/Kestrova/) and the
// ticket template folder, both created on demand and returned with a trailing separator.

#include <QString>

namespace common {

constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_COMMON_DOCUMENTS = 46;

QString GetRegistryKeyPath();
// A special folder by its number, without a trailing separator; empty when the folder is not known.
QString GetSpecialFolderPath(int csidl, bool create);
QString GetSharedDocumentsFolder();
QString GetTicketTemplatesFolder();

// Keeps a file or folder just created inside a setgid folder (the station's shared folder) usable by
// every member of the folder's group: adds group read and write, and for a folder group search and
// setgid, whatever the creating user's umask. Elsewhere (a per-user folder) nothing changes.
void shareWithGroup(const QString& path);

// Joins a folder and a name with one separator; throws common::Error on characters no path may hold.
QString joinPath(const QString& folder, const QString& name);
QString withTrailingSeparator(const QString& path);

} // namespace common
