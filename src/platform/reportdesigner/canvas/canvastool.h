#pragma once
// What the mouse and keys do on the canvas, one tool at a time: the canvas owns its current tool and
// hands it the presses, moves, releases and keys it gets. The select tool is there when nothing else
// goes on; a press turns into moving the selection, resizing it by a handle, or pulling a rubber band;
// inserting a view waits for the click that places it; a memo's text is edited in place. A tool that
// ends switches the canvas back to the select tool.

#include "platform/reportdesigner/document/editoperations.h"

#include <QPoint>
#include <QPointF>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRectF>
#include <QStringList>

class QEvent;
class QGraphicsRectItem;
class QKeyEvent;
class QMouseEvent;
class QRubberBand;

namespace report {
class MemoView;
}

namespace reportdesigner {

class DesignCanvas;

class CanvasTool {
public:
    explicit CanvasTool(DesignCanvas& canvas) : m_canvas(canvas) {}
    virtual ~CanvasTool() = default;
    CanvasTool(const CanvasTool&) = delete;
    CanvasTool& operator=(const CanvasTool&) = delete;

    // The left button went down or up (the canvas has the focus by then).
    virtual void mousePress(QMouseEvent* event) = 0;
    virtual void mouseRelease(QMouseEvent*) {}
    // The pointer moved, with or without a button: false leaves the event to the view.
    virtual bool mouseMove(QMouseEvent*) { return false; }
    // A key the canvas got: false leaves it to the view. Every tool takes the arrow keys (move the
    // selection, with Shift resize it; Ctrl or Alt: by one unit, else by a grid step), Escape (select
    // nothing) and Enter (edit the one selected memo's text).
    virtual bool keyPress(QKeyEvent* event);
    // The canvas leaves the tool before it ended: what it shows goes, the document stays as it is.
    virtual void cancel() {}
    // Whether the tool goes on when the canvas builds its scene again (a gesture ends with it).
    virtual bool outlivesRebuild() const { return false; }

protected:
    // A press while a gesture still runs (its release went astray): the gesture is left, and the
    // press starts what it would start from nothing.
    void pressAgain(QMouseEvent* event);

    DesignCanvas& m_canvas;
};

// Nothing going on: a press picks what is under it and starts the gesture that fits; hovering over a
// resize handle shows the resize pointer.
class SelectTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    void mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool outlivesRebuild() const override { return true; }
};

// The button went down on a selected object: past the drag distance the selection follows the
// pointer (snapping to the grid and guides), and the release moves it in the document.
class MoveTool final : public CanvasTool {
public:
    MoveTool(DesignCanvas& canvas, QPoint pressViewport, QPointF pressScene);
    void mousePress(QMouseEvent* event) override { pressAgain(event); }
    bool mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    void cancel() override;

private:
    void begin();
    // The guides and equal gaps of the last move on the canvas (none after the move).
    void showGuides();
    void finish();

    QPoint m_pressViewport;
    QPointF m_pressScene;
    bool m_moving = false;
};

// The button went down on a handle of the one selected object: it takes the new size while the
// button is down, and the release records it.
class ResizeTool final : public CanvasTool {
public:
    ResizeTool(DesignCanvas& canvas, QPointF pressScene, int handle);
    void mousePress(QMouseEvent* event) override { pressAgain(event); }
    bool mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    void cancel() override;

private:
    void finish();
};

// The button went down off any view: the views the rectangle touches join the selection (Shift or
// Ctrl: the selection there was), and a click on a band's empty area picks the band.
class RubberBandTool final : public CanvasTool {
public:
    RubberBandTool(DesignCanvas& canvas, QPoint pressViewport, QPointF pressScene, bool toggle,
                   const QString& pressedBand);
    void mousePress(QMouseEvent* event) override { pressAgain(event); }
    bool mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    void cancel() override;

private:
    QRectF takeRect();

    QPoint m_pressViewport;
    QPointF m_pressScene;
    QStringList m_base;
    QString m_pressedBand;
    QGraphicsRectItem* m_rect = nullptr;
};

// The next click on the page places a new view of a kind at its default size, or a rectangle
// dragged on the page places it with that rectangle; Escape gives up.
class InsertTool final : public CanvasTool {
public:
    InsertTool(DesignCanvas& canvas, ViewKind kind);
    ~InsertTool() override;
    void mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    bool keyPress(QKeyEvent* event) override;
    void cancel() override;
    bool outlivesRebuild() const override { return true; }

private:
    ViewKind m_kind;
    bool m_pressed = false;
    QPoint m_pressViewport;
    QPointF m_pressScene;
    // Over the viewport rather than in the scene, which a rebuild while dragging would empty.
    QPointer<QRubberBand> m_band;
};

// A memo's text in an editor over it: Ctrl+Enter or leaving the editor keeps the text as one undo
// step, Escape gives it up. The canvas filters the editor's events and hands them here.
class TextEditTool final : public CanvasTool {
public:
    TextEditTool(DesignCanvas& canvas, report::MemoView& memo);
    ~TextEditTool() override;
    void mousePress(QMouseEvent*) override {}
    bool mouseMove(QMouseEvent* event) override;
    void cancel() override;

    QPlainTextEdit* editor() const { return m_editor; }
    // An event of the editor: true when it is used up.
    bool editorEvent(QEvent* event);
    // Ends the editing: the memo takes the text when keep is set and the text differs.
    void finish(bool keep);

private:
    // Removes the editor and returns its text.
    QString closeEditor();

    QPointer<QPlainTextEdit> m_editor;
    QString m_memoName;
};

} // namespace reportdesigner
