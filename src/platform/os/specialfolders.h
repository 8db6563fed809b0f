#pragma once
// Stand-in for the special folders of the platform.

#include <QString>

namespace os {

// The common (all-users) documents folder: $MORVENDA_COMMON_DOCUMENTS when set, else stationFolder
// (the station's shared folder named by its machine settings) when not empty, else $XDG_DATA_HOME
// (default ~/.local/share). Created when create is true. No trailing separator.
QString commonDocumentsFolder(bool create, const QString& stationFolder = {});

// The user's own state folder for data that outlives a run but is no document: $XDG_STATE_HOME
// when set to an absolute path, else ~/.local/state. Not created here. No trailing separator.
QString userStateFolder();

} // namespace os
