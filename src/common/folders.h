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

// Joins a folder and a name with one separator; throws common::Error on characters no path may hold.
QString joinPath(const QString& folder, const QString& name);
QString withTrailingSeparator(const QString& path);

} // namespace common
