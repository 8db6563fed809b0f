#pragma once
// A rectangle: its outline is the view's frame (all four sides by default), its inside the fill.

#include "platform/report/model/view.h"

namespace report {

class RectView : public View {
public:
    explicit RectView(QString name) : View(std::move(name)) { setFrameLines(FrameAll); }
    ObjectKind kind() const override { return ObjectKind::Rect; }
};

} // namespace report
