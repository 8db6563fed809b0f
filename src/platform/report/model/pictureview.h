#pragma once
// A picture: either an image embedded in the template or the image held in a blob field of a dataset
// (the bytes of a JPEG, PNG or BMP file).

#include "platform/report/model/boundview.h"

#include <QByteArray>

namespace report {

class PictureView : public BoundView {
public:
    explicit PictureView(QString name) : BoundView(std::move(name)) {}
    ObjectKind kind() const override { return ObjectKind::Picture; }

    // The bytes of an image file, used when no field is bound.
    const QByteArray& imageData() const { return m_imageData; }
    void setImageData(const QByteArray& bytes) { m_imageData = bytes; }

    // Stretch scales the image to the object; otherwise it is drawn at its own size (96 dpi), clipped.
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    // With stretch, keep the image's proportions and centre it.
    bool keepAspect() const { return m_keepAspect; }
    void setKeepAspect(bool keep) { m_keepAspect = keep; }
    // Without stretch, centre the image in the object instead of starting at its top-left corner.
    bool center() const { return m_center; }
    void setCenter(bool center) { m_center = center; }

    // The ways an image fills its object, as the designer offers them.
    enum class Sizing { Stretch, KeepAspect, Center, Original };
    Sizing sizing() const
    {
        if (m_stretch) {
            return m_keepAspect ? Sizing::KeepAspect : Sizing::Stretch;
        }
        return m_center ? Sizing::Center : Sizing::Original;
    }
    void setSizing(Sizing sizing)
    {
        m_stretch = sizing == Sizing::Stretch || sizing == Sizing::KeepAspect;
        if (m_stretch) {
            m_keepAspect = sizing == Sizing::KeepAspect;
        } else {
            m_center = sizing == Sizing::Center;
        }
    }
    // Pixels of the transparent colour are not drawn.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    QColor transparentColor() const { return m_transparentColor; }
    void setTransparentColor(const QColor& color) { m_transparentColor = color; }
    bool highQuality() const { return m_highQuality; }
    void setHighQuality(bool on) { m_highQuality = on; }

private:
    QByteArray m_imageData;
    bool m_stretch = true;
    bool m_keepAspect = true;
    bool m_center = false;
    bool m_transparent = false;
    QColor m_transparentColor = QColor(Qt::white);
    bool m_highQuality = false;
};

} // namespace report
