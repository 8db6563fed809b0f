#pragma once
// A ruler along the canvas in millimetres from the page's printable area, following scroll and zoom.

#include <QWidget>

namespace reportdesigner {

class DesignCanvas;

class Ruler : public QWidget {
    Q_OBJECT
public:
    Ruler(Qt::Orientation orientation, DesignCanvas* canvas, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    DesignCanvas* m_canvas;
};

} // namespace reportdesigner
