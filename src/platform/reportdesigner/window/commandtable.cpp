/*
 * Builds a main window's menus and actions from a table of CommandRow values made by the helpers
 * below. build walks the rows in order and skips those hidden by the active restrictions. It opens
 * submenus, adds separators and actions, and records which MenuId each submenu fills, so later
 * rows can add into it. It also keeps each action's enabling rule and toolbar, so updateEnabled
 * and toolBarActions can serve them afterwards.
 */
#include "platform/reportdesigner/window/commandtable.h"

#include "platform/reportdesigner/localedigits.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace reportdesigner {

// Selection rules are minimum counts: OneSelected means at least one object and ThreeSelected at
// least three.
bool isEnabled(EnabledWhen rule, const CommandState& state)
{
    switch (rule) {
    case EnabledWhen::Always:
        return true;
    case EnabledWhen::CanUndo:
        return state.canUndo;
    case EnabledWhen::CanRedo:
        return state.canRedo;
    case EnabledWhen::OneSelected:
        return state.selected > 0;
    case EnabledWhen::TwoSelected:
        return state.selected > 1;
    case EnabledWhen::ThreeSelected:
        return state.selected > 2;
    case EnabledWhen::TwoPages:
        return state.pages > 1;
    }
    // Reached only with a value outside the listed rules, which then counts as enabled.
    return true;
}

// The platform's bindings come first, then each key from always that they lack, so no sequence
// appears twice.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, std::initializer_list<QKeySequence> always)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    for (const QKeySequence& sequence : always) {
        if (!keys.contains(sequence)) {
            keys.append(sequence);
        }
    }
    return keys;
}

// name must be Latin-1, since it becomes the action's object name.
CommandRow command(MenuId menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                   std::function<void()> run, EnabledWhen enabled)
{
    CommandRow row;
    row.menu = menu;
    row.name = QString::fromLatin1(name);
    row.text = text;
    row.keys = keys;
    row.run = std::move(run);
    row.enabled = enabled;
    return row;
}

// The toggle starts in the given checked state, and toggled receives each new state.
CommandRow toggle(MenuId menu, const char* name, const QString& text, bool checked, std::function<void(bool)> toggled)
{
    CommandRow row;
    row.kind = CommandRow::Kind::Toggle;
    row.menu = menu;
    row.name = QString::fromLatin1(name);
    row.text = text;
    row.checked = checked;
    row.toggled = std::move(toggled);
    return row;
}

CommandRow separator(MenuId menu)
{
    CommandRow row;
    row.kind = CommandRow::Kind::Separator;
    row.menu = menu;
    return row;
}

CommandRow submenu(MenuId menu, MenuId opens, const QString& text, const QString& objectName)
{
    CommandRow row;
    row.kind = CommandRow::Kind::Submenu;
    row.menu = menu;
    row.opens = opens;
    row.text = text;
    row.name = objectName;
    return row;
}

// Rows are handled in order: a row's menu must have been opened by an earlier Submenu row.
// Otherwise menu() returns null, except for submenus placed on the menu bar. Each build starts
// with fresh records.
void CommandTable::build(QMainWindow& window, const std::vector<CommandRow>& rows, Restrictions restrictions)
{
    m_menus.clear();
    m_rules.clear();
    m_toolBars.clear();
    for (const CommandRow& row : rows) {
        // Rows with no hiddenBy restriction are always built.
        if (row.hiddenBy != Restriction::None && restrictions.testFlag(row.hiddenBy)) {
            continue;
        }
        QMenu* parent = menu(row.menu);
        switch (row.kind) {
        case CommandRow::Kind::Separator:
            parent->addSeparator();
            break;
        case CommandRow::Kind::Submenu: {
            // Menu texts hold numbers too ("1/96 inch"), written in the locale's digits.
            const QString text = shownDigits(row.text);
            // Menu-bar submenus go on the window's menu bar. All others nest in their parent menu.
            QMenu* opened = row.menu == MenuId::MenuBar ? window.menuBar()->addMenu(text) : parent->addMenu(text);
            if (!row.name.isEmpty()) {
                opened->setObjectName(row.name);
            }
            // A later submenu that opens the same MenuId replaces this one for the rows after it.
            m_menus[row.opens] = opened;
            break;
        }
        case CommandRow::Kind::Command:
        case CommandRow::Kind::Toggle: {
            // Actions are owned by the window, and their texts get the locale's digits like
            // submenu titles.
            auto* act = new QAction(shownDigits(row.text), &window);
            act->setObjectName(row.name);
            if (!row.keys.isEmpty()) {
                act->setShortcuts(row.keys);
            }
            if (row.kind == CommandRow::Kind::Toggle) {
                act->setCheckable(true);
                act->setChecked(row.checked);
                QObject::connect(act, &QAction::toggled, &window, row.toggled);
            } else {
                // run is copied into the connection, so the action keeps working after the row is
                // gone.
                QObject::connect(act, &QAction::triggered, &window, [run = row.run] { run(); });
            }
            parent->addAction(act);
            // Commands that are always enabled get no rule, so updateEnabled never touches them.
            if (row.enabled != EnabledWhen::Always) {
                m_rules.emplace_back(act, row.enabled);
            }
            if (row.toolBar != ToolBarId::None) {
                m_toolBars.emplace_back(act, row.toolBar);
            }
            break;
        }
        }
    }
}

QMenu* CommandTable::menu(MenuId id) const
{
    const auto found = m_menus.find(id);
    return found == m_menus.end() ? nullptr : found->second;
}

// Actions come back in the order their rows were built.
QList<QAction*> CommandTable::toolBarActions(ToolBarId bar) const
{
    QList<QAction*> actions;
    for (const auto& [act, where] : m_toolBars) {
        if (where == bar) {
            actions.append(act);
        }
    }
    return actions;
}

// Null entries are skipped. Each remaining action is enabled or disabled from the state given.
void CommandTable::updateEnabled(const CommandState& state) const
{
    for (const auto& [act, rule] : m_rules) {
        if (act) {
            act->setEnabled(isEnabled(rule, state));
        }
    }
}

} // namespace reportdesigner
