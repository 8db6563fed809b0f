#pragma once
// Where the installation keeps its help: the documentation folder that belongs to the program,
// <prefix>/share/doc/morvenda beside <prefix>/bin, with the manual "manual.html" in it. The build
// tree has the same layout, so a program run from it finds the manual it was built with.

#include <QString>
#include <QUrl>

namespace common {

QString helpFolder();
// The manual's file name in the help folder.
QString defaultHelpFile();

// The page to open for a help file and a help context: no file means the manual; a relative file
// is one of the help folder's; a URL with a scheme is taken as it stands. A context other than 0
// becomes the anchor "context-N" of the page.
QUrl helpUrl(const QString& helpFile = {}, int helpContext = 0);

} // namespace common
