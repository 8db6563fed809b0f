#pragma once
// The Help menu: the manual in the desktop's viewer, the keyboard shortcuts of the menus, the
// program's version.

#include <QPointer>
#include <QString>
#include <QVariant>

class QMenuBar;
class QWidget;

namespace reportdesigner {

// Opens the manual file in the desktop's viewer at a section (none: its top), or says that there is
// none where it should be. Without a program to open it (no desktop opener, or one that fails) the
// user is told where the manual is, in a box whose text can be selected and copied, once the
// opener has given up.
void openManual(const QString& manual, const QString& section = {});
// The manual's section about a widget: its own, or that of the widget or window it lies in (a
// dialog's, then the window that opened it); empty when none of them names one.
QString helpSectionOf(const QWidget* widget);
// F1 in any dialog or message box of the program (the designer window has its own command) opens
// the manual at the section of what has the keyboard, the window's section when nothing names one.
// Installed once; a later call names the manual to open from then on.
void installHelpKey(const QString& manual);

// Names the manual's section of a window while a dialog it opens on its own behalf (a file dialog,
// a number asked for) is up, so that F1 there opens that section; the window's own comes back after.
class HelpSectionScope {
public:
    HelpSectionScope(QWidget* window, const char* section);
    ~HelpSectionScope();
    HelpSectionScope(const HelpSectionScope&) = delete;
    HelpSectionScope& operator=(const HelpSectionScope&) = delete;

private:
    QPointer<QWidget> m_window;
    QVariant m_before;
};
// Lists every command of the menus that has keys, in menu order.
void showShortcuts(QWidget* parent, const QMenuBar* menus);
void showAbout();

} // namespace reportdesigner
