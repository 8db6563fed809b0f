#pragma once
// The context menu of the canvas and the report tree: the window's commands that fit what is
// selected (or, over an empty place of the sheet, pasting and inserting there).

#include <QPoint>
#include <QPointF>

#include <memory>
#include <optional>

class QMenu;

namespace reportdesigner {

class DesignerWindow;

// The menu for what is selected now, not shown; sheetPos as below.
std::unique_ptr<QMenu> buildContextMenu(DesignerWindow& window, std::optional<QPointF> sheetPos);

// Opens the menu at globalPos and returns when it closes; sheetPos: where on the sheet it was asked
// for (none: from the report tree).
void showContextMenu(DesignerWindow& window, QPoint globalPos, std::optional<QPointF> sheetPos);

} // namespace reportdesigner
