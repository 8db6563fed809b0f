#pragma once
// The designer's commands as data: one row per menu entry (where it goes, its name, text, shortcut,
// handler, when it is enabled and which restriction withholds it), built into a window's menu bar
// and enabled from the designer's state. Adding a command is adding a row.

#include "platform/reportdesigner/designersettings.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QMainWindow;
class QMenu;

namespace reportdesigner {

enum class MenuId { MenuBar, File, Recent, Edit, Insert, Bands, Arrange, View, Units, Language, Report, Help };
enum class ToolBarId { None, Insert, View };
enum class EnabledWhen { Always, CanUndo, CanRedo, OneSelected, TwoSelected, ThreeSelected, TwoPages };

// What the enabling rules look at.
struct CommandState {
    bool canUndo = false;
    bool canRedo = false;
    int selected = 0;
    int pages = 0;
};

bool isEnabled(EnabledWhen rule, const CommandState& state);

struct CommandRow {
    enum class Kind { Command, Toggle, Separator, Submenu };

    // A row withheld by a restriction is left out (a withheld command does not exist at all).
    CommandRow& withheldBy(Restriction restriction)
    {
        hiddenBy = restriction;
        return *this;
    }
    CommandRow& onToolBar(ToolBarId bar)
    {
        toolBar = bar;
        return *this;
    }

    Kind kind = Kind::Command;
    MenuId menu = MenuId::MenuBar;
    QString name; // the action's object name, or the submenu's
    QString text;
    QList<QKeySequence> keys; // the first is the one menus show
    std::function<void()> run;
    EnabledWhen enabled = EnabledWhen::Always;
    Restriction hiddenBy = Restriction::None;
    ToolBarId toolBar = ToolBarId::None;
    MenuId opens = MenuId::MenuBar; // submenus: the menu this row opens
    bool checked = false;           // toggles: the state they start in
    std::function<void(bool)> toggled;
};

CommandRow command(MenuId menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                   std::function<void()> run, EnabledWhen enabled = EnabledWhen::Always);
inline CommandRow command(MenuId menu, const char* name, const QString& text, const QKeySequence& key,
                          std::function<void()> run, EnabledWhen enabled = EnabledWhen::Always)
{
    return command(menu, name, text, key.isEmpty() ? QList<QKeySequence>{} : QList<QKeySequence>{key}, std::move(run),
                   enabled);
}
// The platform's keys for a standard command, and after them the keys named here, which every
// desktop user may count on whatever the platform's scheme (some schemes give Save As or Quit
// no key at all).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, std::initializer_list<QKeySequence> always = {});
CommandRow toggle(MenuId menu, const char* name, const QString& text, bool checked, std::function<void(bool)> toggled);
CommandRow separator(MenuId menu);
// A menu in the menu bar or inside another menu; objectName may be empty.
CommandRow submenu(MenuId menu, MenuId opens, const QString& text, const QString& objectName = {});

class CommandTable {
public:
    // Makes the rows' actions (children of the window) and menus, in the order of the rows.
    void build(QMainWindow& window, const std::vector<CommandRow>& rows, Restrictions restrictions);
    // nullptr when the table has no such menu.
    QMenu* menu(MenuId id) const;
    QList<QAction*> toolBarActions(ToolBarId bar) const;
    void updateEnabled(const CommandState& state) const;

private:
    std::map<MenuId, QMenu*> m_menus;
    // Guarded: the window deletes its actions before the document whose signals still ask for updates.
    std::vector<std::pair<QPointer<QAction>, EnabledWhen>> m_rules;
    std::vector<std::pair<QAction*, ToolBarId>> m_toolBars;
};

} // namespace reportdesigner
