#pragma once
// The scene items of the design canvas: the sheet of paper with its grid, one item per band or view
// (drawn as it prints), and the selection outlines with their handles on top of everything.

#include "platform/reportdesigner/canvas/samplevalues.h"

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QRectF>

namespace report {
class Band;
class ReportObject;
class ReportPage;
} // namespace report

namespace reportdesigner {

class DesignCanvas;

inline constexpr int kHandleSize = 7; // pixels on the screen
inline const QColor kSelectionColor(0, 120, 215);
// Marks a memo whose shown value would be cut.
inline const QColor kCutColor(220, 30, 30);
// Outline objects the template check finds fault with: errors, warnings.
inline const QColor kFindingErrorColor(200, 0, 0);
inline const QColor kFindingWarningColor(235, 130, 0);

// Where the page's printable area starts on the sheet.
QPointF marginOrigin(const report::ReportPage& page);
// The eight resize handles of a rectangle, clockwise from the top left corner.
QList<QPointF> handlePoints(const QRectF& r);

// The sheet of paper: white, with its margins and the grid.
class PageItem final : public QGraphicsItem {
public:
    PageItem(const report::ReportPage* page, const DesignCanvas* canvas);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The page's background picture, decoded once for the bytes it came from.
    const QImage& background();

    const report::ReportPage* m_page;
    const DesignCanvas* m_canvas;
    QByteArray m_backgroundBytes;
    QImage m_background;
};

// A band or a view.
class ObjectItem final : public QGraphicsItem {
public:
    explicit ObjectItem(report::ReportObject* object, QGraphicsItem* parent = nullptr);
    report::ReportObject* object() const { return m_object; }
    // Sample values to show instead of the design-time text (nullptr: the expressions).
    void setValues(CanvasValues* values);
    // Whether the item marks its memo as cutting the shown value.
    bool isMarkedCut() const;
    // What the template check finds wrong with the object (its findings' lines; empty: nothing),
    // outlined in the colour of the worst and told in the tooltip.
    void setFindings(const QStringList& lines, bool error);
    const QStringList& findings() const { return m_findings; }
    bool hasErrorFinding() const { return m_findingError; }
    // The text a memo or QR symbol shows: its value in the values view, else its design text.
    QString textShown() const;
    // The object's own rectangle, in its coordinates (a band spans the page's width unless set); in
    // the values view, the area the view prints in with the values.
    QRectF objectRect() const;
    // Where the item stands in its parent: where the object is designed, or in the values view where
    // it prints (moved down by views above it that grew).
    QPointF placedPos(QPointF parentOrigin) const;
    // To be called before the object's size changes under the item.
    void geometryChanging() { prepareGeometryChange(); }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintBand(QPainter& painter, const report::Band& band);
    void paintObject(QPainter* painter);
    void paintFindings(QPainter& painter) const;
    // The values view's text of a memo or QR symbol; nullptr in the expressions view.
    const QString* shownText() const;
    // How the view prints with the values; nullptr in the expressions view.
    const CanvasValues::Printed* printed() const;

    report::ReportObject* m_object;
    CanvasValues* m_values = nullptr;
    QStringList m_findings;
    bool m_findingError = false;
};

// Outlines of the selected objects and the handles of a single selection, drawn over everything.
class SelectionItem final : public QGraphicsItem {
public:
    SelectionItem();
    // Scene rectangles of the selected objects; the handles (indexes into handlePoints) of a single one.
    void setRects(const QList<QRectF>& rects, const QList<int>& handles);
    const QList<QRectF>& rects() const { return m_rects; }
    const QList<int>& handles() const { return m_handles; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QList<QRectF> m_rects;
    QList<int> m_handles;
};

} // namespace reportdesigner
