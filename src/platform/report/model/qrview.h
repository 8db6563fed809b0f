#pragma once
// A QR Code symbol. Its content is the bound field when there is one, else its own text (which may
// hold [expressions]); the design-time text is drawn as a real symbol too.
//
// Size: one module is moduleSize() * zoom() units (1/96 inch). The printed symbol keeps that module
// size and takes as much room as its content needs, growing right and down from the object's top left
// corner: (modules + 2 * quietZone) * moduleSize * zoom on each side, plus a text line when the
// human-readable text is on. This keeps modules as large as the template author chose, which is what
// makes a printed symbol scan. Only when the grown symbol would leave the page is the module size
// reduced to fit what remains of it, and that is reported as a warning.

#include "platform/report/model/boundview.h"

namespace report {

class QrView : public BoundView {
public:
    enum class ErrorLevel { L, M, Q, H };
    enum class Mode { Auto, Numeric, Alphanumeric, Byte };

    explicit QrView(QString name) : BoundView(std::move(name)) {}
    ObjectKind kind() const override { return ObjectKind::Qr; }

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    ErrorLevel errorLevel() const { return m_errorLevel; }
    void setErrorLevel(ErrorLevel level) { m_errorLevel = level; }
    // Auto picks numeric, alphanumeric or byte mode from the text; a forced mode that cannot hold the
    // text falls back to byte mode.
    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    // Light border around the symbol, in modules.
    int quietZone() const { return m_quietZone; }
    void setQuietZone(int modules) { m_quietZone = modules; }
    double moduleSize() const { return m_moduleSize; }
    void setModuleSize(double units) { m_moduleSize = units; }
    bool showText() const { return m_showText; }
    void setShowText(bool show) { m_showText = show; }
    // Clockwise, one of 0, 90, 180, 270.
    int rotation() const { return m_rotation; }
    void setRotation(int degrees) { m_rotation = degrees; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

private:
    QString m_text;
    ErrorLevel m_errorLevel = ErrorLevel::M;
    Mode m_mode = Mode::Auto;
    int m_quietZone = 0;
    double m_moduleSize = 4;
    bool m_showText = false;
    int m_rotation = 0;
    double m_zoom = 1;
    QColor m_color = QColor(Qt::black);
};

} // namespace report
