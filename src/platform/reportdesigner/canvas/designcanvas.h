#pragma once
// The design surface: one report page at a zoom, its bands as labelled strips and its views drawn
// as they print. It owns the selection and the direct manipulation (click, Shift/Ctrl-click, rubber
// band, dragging, resize handles, arrow keys, in-place text editing, dropping a data field) and turns
// each finished gesture into one change of the document.

#include "platform/report/check/templatecheck.h"
#include "platform/reportdesigner/designersettings.h"
#include "platform/reportdesigner/document/editoperations.h"
#include "platform/reportdesigner/lengthunit.h"

#include <QGraphicsView>
#include <QHash>
#include <QStringList>

#include <QPlainTextEdit>

#include <memory>

class QGraphicsPathItem;

namespace report {
class MemoView;
class ReportObject;
class ReportPage;
} // namespace report

namespace reportdesigner {

class CanvasTool;
class CanvasValues;
class DesignDocument;
class ObjectItem;
class OutsideMarkItem;
class PageItem;
class SelectionDrag;
class SelectionItem;
class TextEditTool;

// The drag-and-drop form of a data field: "dataset\nfield".
inline constexpr char kFieldMimeType[] = "application/x-morvenda-report-field";

class DesignCanvas : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 4.0;

    DesignCanvas(DesignDocument* document, const DesignerSettings& settings, QWidget* parent = nullptr);
    ~DesignCanvas() override;

    DesignDocument* document() const { return m_document; }
    void setSettings(const DesignerSettings& settings);

    // The report page shown (index among the report pages).
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int index);
    report::ReportPage* page() const;

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();

    double gridStep() const { return m_gridStep; }
    void setGridStep(double step);
    bool isSnapToGrid() const { return m_snap; }
    void setSnapToGrid(bool snap);
    bool isGridVisible() const { return m_showGrid; }
    void setGridVisible(bool visible);

    // The user's preferences for the canvas: the unit of rulers and inspector, rulers counting from
    // the right edge, snapping to guides while dragging.
    LengthUnit lengthUnit() const { return m_preferences.unit; }
    void setLengthUnit(LengthUnit unit);
    bool rulersFromRight() const { return m_preferences.rulersFromRight; }
    void setRulersFromRight(bool fromRight);
    bool isGuidesEnabled() const { return m_preferences.guides; }
    void setGuidesEnabled(bool enabled);
    const CanvasPreferences& preferences() const { return m_preferences; }
    void setPreferences(const CanvasPreferences& preferences);
    // Scene lines shown while dragging: guides to the edges and centres of other views, equal gaps.
    QList<QLineF> guideLines() const;
    QList<QLineF> spacingMarks() const;

    // The values view: views show what they would print with these sample values, and memos that
    // would cut theirs are marked; nullptr shows the expressions. Editing works the same in both.
    void setValues(std::unique_ptr<CanvasValues> values);
    bool showsValues() const { return m_values != nullptr; }
    // Names of the memos on the shown page marked as cutting their value.
    QStringList cutMemos() const;
    // The template check's findings, marked on the objects they name on whichever page is shown (an
    // outline in the colour of the worst and the findings in the tooltip). Marks only: painting.
    void setFindings(const std::vector<report::Finding>& findings);
    // Names of the objects on the shown page marked with findings.
    QStringList markedObjects() const;
    // The findings' lines told on an object's mark.
    QStringList findingsOf(const report::ReportObject* object) const;
    // The text a memo or QR symbol on the shown page shows now.
    QString shownText(const report::ReportObject* object) const;
    // Names of the bands and views of the shown page marked as lying (partly) beyond the sheet.
    QStringList outsideSheet() const;

    // Selection, in the order it was made (the first object is the reference for alignment).
    QList<report::ReportObject*> selection() const;
    const QStringList& selectedNames() const { return m_selected; }
    void setSelection(const QList<report::ReportObject*>& objects);
    void setSelectedNames(const QStringList& names);
    void clearSelection();
    void selectAll();

    // Where an object is on the screen, in viewport coordinates (empty when not on the shown page).
    QRect viewportRectOf(const report::ReportObject* object) const;
    // Where an object is drawn on the sheet, in 1/96 inch: in the values view a view's printed area.
    QRectF sheetRectOf(const report::ReportObject* object) const;

    // Commands on the selection; each is one undo step.
    void moveSelection(double dx, double dy);
    void resizeSelection(double dw, double dh);
    void deleteSelection();
    void alignSelection(Alignment alignment);
    // Horizontal mirrors inside the printable width, one undo step each: the selected views, the
    // views of the selected band (or of the band holding the first selected view), every view of the
    // shown page.
    void mirrorSelection();
    void mirrorBand();
    void mirrorPage();
    void bringSelectionToFront();
    void sendSelectionToBack();
    // The next click on the page places a new view of that kind; Escape cancels.
    void beginInsert(ViewKind kind);
    bool isInserting() const;
    // Places a new view at a point of the sheet, inside the band there (or on the page).
    report::ReportObject* insertView(ViewKind kind, QPointF sheetPos);
    // Places a new view with the rectangle dragged from one point of the sheet to another, in the
    // band where the drag started (or on the page), on the grid and inside that band (the page's
    // printable area).
    report::ReportObject* insertView(ViewKind kind, QPointF from, QPointF to);
    report::ReportObject* insertBand(report::Band::Type type);
    // A memo bound to a field, at a point of the sheet; nullptr when there is no band there.
    report::ReportObject* insertField(const QString& dataSet, const QString& field, QPointF sheetPos);
    // The template form of the selection, and adding objects from it (selected afterwards).
    QByteArray selectionAsTemplate() const;
    QList<report::ReportObject*> pasteTemplate(const QByteArray& data, QPointF offset = {});

    // Editing a memo's text in place (double-click); commitTextEdit ends it, keeping the text.
    void beginTextEdit(report::MemoView* memo);
    bool isEditingText() const { return textEditor() != nullptr; }
    QPlainTextEdit* textEditor() const;
    void commitTextEdit();
    void cancelTextEdit();

signals:
    void selectionChanged();
    void pageChanged(int index);
    void zoomChanged(double zoom);
    // The visible part of the page moved (scroll or zoom): rulers follow it.
    void viewportMoved();
    // The sheet was built again (a change of the template, of its paper or of the page shown):
    // rulers follow it.
    void sheetChanged();
    void insertFinished();
    // A context menu is asked for at a point of the sheet (the object under it is selected by now);
    // globalPos is where the menu opens.
    void contextMenuRequested(QPoint globalPos, QPointF sheetPos);
    void preferencesChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tools work the canvas from inside.
    friend class CanvasTool;
    friend class InsertTool;
    friend class MoveTool;
    friend class ResizeTool;
    friend class RubberBandTool;
    friend class SelectTool;
    friend class TextEditTool;

    void rebuild();
    // Lays the shown page out with the values (when they are shown) and puts every item where its
    // object is drawn.
    void placeItems();
    void onContentChanged(bool rebuilt);
    void updateSelectionItems();
    // The marks of the findings, and the red corner flag of a memo whose value does not fit, say so
    // under the pointer; then the marks of what lies beyond the sheet.
    void updateMarks();
    // Marks the bands and views that lie beyond the sheet where they are drawn now, their tooltip
    // after the object's own.
    void updateOutsideMarks();
    void applyTransform();
    ObjectItem* itemOf(const report::ReportObject* object) const;
    // The bands and views under a scene point, the one drawn on top first.
    QList<ObjectItem*> itemsAt(QPointF scenePos) const;
    // The item a press or a double-click at a scene point takes: a selected view there first (when
    // selectedFirst is set), else the view drawn on top, or a band by its grip; below the grip a
    // band takes nothing, and its name goes to bandBody.
    ObjectItem* pickAt(QPointF scenePos, QString* bandBody = nullptr, bool selectedFirst = true) const;
    report::ReportObject* containerAt(QPointF sheetPos, report::ObjectKind kind) const;
    // How far a band is drawn from where it is designed (in the data views it is drawn where it
    // prints); nothing for the page.
    QPointF shownOffset(const report::ReportObject& container) const;
    int handleAt(QPoint viewportPos) const;
    // The resize pointer over a handle of the selection, the usual one elsewhere.
    void showHandleCursor(QPoint viewportPos);
    double snap(double value) const;
    // Puts a new object with its top left corner at a sheet position, on the grid, inside its parent.
    void placeAt(report::ReportObject& object, QPointF sheetPos) const;
    // Applies the change a mouse gesture ends with as one undo step, then selects `keep` again; a
    // change the document refuses is shown, and leaves the template as it was.
    void finishGesture(const QString& step, const QStringList& keep, const std::function<void()>& change);
    void changeAndSelect(const QString& text, const std::function<QList<report::ReportObject*>()>& edit);
    // Makes a tool the current one and returns the one it replaces (a tool that replaces itself
    // keeps the result while it finishes).
    std::unique_ptr<CanvasTool> setTool(std::unique_ptr<CanvasTool> tool);
    // Leaves the current tool before it ended, for the select tool.
    void dropTool();
    TextEditTool* textTool() const;

    DesignDocument* m_document;
    DesignerSettings m_settings;
    QGraphicsScene* m_scene;
    PageItem* m_pageItem = nullptr;
    SelectionItem* m_selectionItem = nullptr;
    QGraphicsPathItem* m_guideItem = nullptr;
    QGraphicsPathItem* m_spacingItem = nullptr;
    std::vector<OutsideMarkItem*> m_outsideMarks;
    CanvasPreferences m_preferences;
    std::vector<ObjectItem*> m_items;
    int m_pageIndex = 0;
    double m_zoom = 1;
    double m_gridStep = 8;
    bool m_snap = true;
    bool m_showGrid = true;
    QStringList m_selected;
    std::unique_ptr<CanvasValues> m_values;
    // The findings' lines by lower-case object name, and whether one of them is an error.
    struct Marks {
        QStringList lines;
        bool error = false;
    };
    QHash<QString, Marks> m_marks;

    std::unique_ptr<SelectionDrag> m_drag;
    std::unique_ptr<CanvasTool> m_tool;
};

} // namespace reportdesigner
