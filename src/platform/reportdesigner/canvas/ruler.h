#pragma once
// A ruler along the canvas from the page's printable area, in the user's unit, following scroll and
// zoom. The horizontal one can count from the printable area's right edge (right-to-left layouts).

#include <QList>
#include <QString>
#include <QWidget>

namespace reportdesigner {

class DesignCanvas;

class Ruler : public QWidget {
    Q_OBJECT
public:
    // One tick: where it is along the ruler (pixels), its length, and the number written at it.
    struct Mark {
        int position = 0;
        int length = 0;
        QString label;
    };

    Ruler(Qt::Orientation orientation, DesignCanvas* canvas, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The ticks inside the ruler as it is drawn now.
    QList<Mark> marks() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    DesignCanvas* m_canvas;
};

} // namespace reportdesigner
