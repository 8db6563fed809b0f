// The workspace around the page: shaded from the host's start colour at the top to its end colour
// at the bottom.

#include "designerfixture.h"

#include <QImage>

namespace designertest {

namespace {

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

TEST_F(DesignerTest, TheWorkspaceIsShadedFromTheStartColourToTheEndColour)
{
    struct Case {
        const char* name;
        QColor start; // invalid: the window colour
        QColor end;
    };
    const Case cases[] = {
        {"two colours", QColor(200, 40, 40), QColor(40, 40, 200)},
        {"the window colour to khaki", QColor(), QColor(218, 214, 182)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reportdesigner::DesignerSettings settings = m_window->settings();
        settings.gradientStart = c.start;
        settings.gradientEnd = c.end;
        m_window->setSettings(settings);
        // The whole scene, page and workspace, is in view.
        canvas()->setZoom(reportdesigner::DesignCanvas::kMinZoom);
        settle();
        keepScreenshot(QStringLiteral("workspace-gradient"));
        const QImage shot = viewport()->grab().toImage();
        const QRect scene = canvas()->mapFromScene(canvas()->sceneRect()).boundingRect() & shot.rect();
        ASSERT_GT(scene.height(), 40);
        // A column left of the page, near the scene's top and bottom edges.
        const QColor top = shot.pixelColor(2, scene.top() + 2);
        const QColor bottom = shot.pixelColor(2, scene.bottom() - 2);
        const QColor start = c.start.isValid() ? c.start : canvas()->palette().color(QPalette::Base);
        EXPECT_LT(distance(top, start), 24) << top.name().toStdString();
        EXPECT_LT(distance(bottom, c.end), 24) << bottom.name().toStdString();
    }
}

} // namespace designertest
