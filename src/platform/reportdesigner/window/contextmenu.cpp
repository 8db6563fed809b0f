/*
 * Builds the context menu of the canvas and the report tree out of the window's own actions,
 * looked up by object name, so the restrictions and enabling rules that the command table applied
 * carry over. What it offers depends on the selection. A single memo gets Edit Text. Any selection
 * gets cut, copy, duplicate and delete. A selection with a non-band object gets ordering and
 * mirroring, with alignment added for two or more objects. An empty selection gets Select All and,
 * over the sheet, inserting at that point. Paste always comes from a separate action bound to
 * where the menu was opened.
 */
#include "platform/reportdesigner/window/contextmenu.h"

#include "platform/report/model/memoview.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/window/designerwindow.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace reportdesigner {

using namespace report;

std::unique_ptr<QMenu> buildContextMenu(DesignerWindow& window, std::optional<QPointF> sheetPos)
{
    // Parented to the window, but the returned unique_ptr owns it. The window's actions added to
    // it stay the window's, so deleting the menu removes only what the menu created itself (the
    // paste entry and the insert submenu).
    auto built = std::make_unique<QMenu>(&window);
    QMenu& menu = *built;
    menu.setObjectName(QStringLiteral("contextMenu"));
    menu.setTitle(texts::menuContext());
    // window.action() gives nullptr for a command that a restriction withheld, because
    // rebuildMenus builds no action for it. Disabled commands are also left out instead of being
    // shown greyed.
    const auto add = [&](const char* name) {
        if (QAction* act = window.action(QLatin1StringView(name)); act && act->isEnabled()) {
            menu.addAction(act);
        }
    };
    const QList<ReportObject*> chosen = window.canvas()->selection();
    // True when at least one selected object is not a band. A selection made only of bands gets no
    // ordering, mirroring or alignment entries.
    const bool views = std::any_of(chosen.cbegin(), chosen.cend(), [](const ReportObject* o) { return !o->isBand(); });
    // Edit Text only for exactly one selected object that is a MemoView; two memos, or one band,
    // do not get it.
    if (chosen.size() == 1 && dynamic_cast<MemoView*>(chosen.constFirst())) {
        add("actionEditText");
        menu.addSeparator();
    }
    if (!chosen.isEmpty()) {
        for (const char* name : {"actionCut", "actionCopy"}) {
            add(name);
        }
    }
    // Pasted where the menu was opened when it was opened over the sheet.
    QAction* pasteHere = menu.addAction(window.action(QStringLiteral("actionPaste"))->text());
    pasteHere->setObjectName(QStringLiteral("contextPaste"));
    pasteHere->setShortcuts(window.action(QStringLiteral("actionPaste"))->shortcuts());
    // From the report tree, sheetPos is nullopt, and that is what pasteAt() receives.
    QObject::connect(pasteHere, &QAction::triggered, &window,
                     [&window, sheetPos] { window.edits()->pasteAt(sheetPos); });
    if (!chosen.isEmpty()) {
        for (const char* name : {"actionDuplicate", "actionDelete"}) {
            add(name);
        }
    }
    if (views) {
        menu.addSeparator();
        for (const char* name : {"actionBringToFront", "actionSendToBack", "actionMirrorSelection"}) {
            add(name);
        }
        // Asked here as well as through add(): the four edge alignments appear only for two or
        // more selected objects, even where their TwoSelected rule would already have left them
        // out.
        if (chosen.size() >= 2) {
            menu.addSeparator();
            for (const char* name : {"actionAlignLeft", "actionAlignRight", "actionAlignTop", "actionAlignBottom"}) {
                add(name);
            }
        }
    }
    if (chosen.isEmpty()) {
        add("actionSelectAll");
        // Set only when the menu was opened over the sheet. The report tree passes nullopt, so it
        // never offers inserting.
        if (sheetPos) {
            // New objects go where the menu was opened.
            menu.addSeparator();
            const std::pair<ViewKind, QString> kinds[] = {{ViewKind::Memo, texts::cmdInsertMemo()},
                                                          {ViewKind::Picture, texts::cmdInsertPicture()},
                                                          {ViewKind::Qr, texts::cmdInsertQr()},
                                                          {ViewKind::Line, texts::cmdInsertLine()},
                                                          {ViewKind::Rect, texts::cmdInsertRect()}};
            QMenu* insert = menu.addMenu(texts::menuInsert());
            for (const auto& [kind, text] : kinds) {
                QAction* act = insert->addAction(text);
                // The point is copied into the handler so that each kind inserts directly at the
                // spot where the menu opened, through insertView(). The Insert menu's commands
                // only call beginInsert().
                QObject::connect(act, &QAction::triggered, &window,
                                 [&window, kind, at = *sheetPos] { window.canvas()->insertView(kind, at); });
            }
        }
    }
    return built;
}

void showContextMenu(DesignerWindow& window, QPoint globalPos, std::optional<QPointF> sheetPos)
{
    // exec() blocks until the menu closes. The temporary unique_ptr is destroyed at the end of
    // this statement, so the menu and its own actions go with it; a triggered handler has already
    // run by then.
    buildContextMenu(window, sheetPos)->exec(globalPos);
}

} // namespace reportdesigner
