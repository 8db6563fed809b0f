#pragma once
// The Help menu: the manual in the desktop's viewer, the keyboard shortcuts of the menus, the
// program's version.

#include <QString>

class QMenuBar;
class QWidget;

namespace reportdesigner {

// Opens the manual file in the desktop's viewer, or says that there is none where it should be.
// Without a program to open it (no desktop opener, or one that fails) the user is told where the
// manual is, once the opener has given up.
void openManual(const QString& manual);
// Lists every command of the menus that has keys, in menu order.
void showShortcuts(QWidget* parent, const QMenuBar* menus);
void showAbout();

} // namespace reportdesigner
