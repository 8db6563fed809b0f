#pragma once
// A text object. Its text may hold expressions in square brackets ("Plate: [ds."TrkPlate"]") that
// preparation replaces by their values; a memo with no text and a data binding prints the bound field.

#include "platform/report/model/boundview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace report {

class MemoView : public BoundView {
public:
    enum class HAlign { Left, Center, Right, Justify };
    enum class VAlign { Top, Center, Bottom };
    enum class Direction { Auto, LeftToRight, RightToLeft };
    enum FontStyle { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    explicit MemoView(QString name) : BoundView(std::move(name)) {}
    ObjectKind kind() const override { return ObjectKind::Memo; }

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    const QString& fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family) { m_fontFamily = family; }
    // Character height in pixels at 96 dpi, negative as template authors write it (-13 is 10 pt);
    // the sign is ignored when drawing.
    int fontHeight() const { return m_fontHeight; }
    void setFontHeight(int height) { m_fontHeight = height; }
    int fontStyle() const { return m_fontStyle; }
    void setFontStyle(int style) { m_fontStyle = style; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }

    HAlign hAlign() const { return m_hAlign; }
    void setHAlign(HAlign align) { m_hAlign = align; }
    VAlign vAlign() const { return m_vAlign; }
    void setVAlign(VAlign align) { m_vAlign = align; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    Direction direction() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }

    // A stretching memo grows down to hold all of its text and pushes the views below it down.
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    // A memo that shrinks to fit makes its font smaller, one pixel at a time down to the minimum,
    // before any line is left out.
    bool shrinkToFit() const { return m_shrinkToFit; }
    void setShrinkToFit(bool shrink) { m_shrinkToFit = shrink; }
    // Smallest character height in pixels when shrinking; 0 means 60 % of the memo's own height.
    int minFontHeight() const { return m_minFontHeight; }
    void setMinFontHeight(int height) { m_minFontHeight = std::max(0, height); }
    int effectiveMinFontHeight() const
    {
        const int size = std::max(1, std::abs(m_fontHeight));
        return std::clamp(m_minFontHeight > 0 ? m_minFontHeight : int(std::lround(size * 0.6)), 1, size);
    }

private:
    QString m_text;
    QString m_fontFamily;
    int m_fontHeight = -13;
    int m_fontStyle = 0;
    QColor m_textColor = QColor(Qt::black);
    HAlign m_hAlign = HAlign::Left;
    VAlign m_vAlign = VAlign::Top;
    bool m_wordWrap = true;
    Direction m_direction = Direction::Auto;
    bool m_stretch = false;
    bool m_shrinkToFit = false;
    int m_minFontHeight = 0;
};

} // namespace report
