// The designer with the Arabic translation loaded, as this whole test program runs it: the window is
// laid out right to left, the sheet is not mirrored, the rulers count from the right, and every
// inspector label reads whole at the panel's default width.

#include "designerfixture.h"

#include "platform/report/model/lineview.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/rectview.h"
#include "platform/reportdesigner/interfacelanguage.h"
#include "platform/reportdesigner/inspector/objectinspector.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMenuBar>
#include <QStyle>

namespace designertest {

using namespace reportdesigner;

class ArabicDesignerTest : public DesignerTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(applyLanguage(InterfaceLanguage::Arabic), InterfaceLanguage::Arabic); }
};

TEST_F(ArabicDesignerTest, TheWindowIsLaidOutRightToLeftAndTheSheetIsNot)
{
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(m_window->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(canvas()->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(canvas()->rulersFromRight());

    // The translation is the one built into the program, menus and panels alike.
    const QList<QAction*> menus = m_window->menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.constFirst()->text(), QStringLiteral("&ملف"));
    auto* inspectorDock = m_window->findChild<QDockWidget*>(QStringLiteral("inspectorDock"));
    ASSERT_NE(inspectorDock, nullptr);
    EXPECT_EQ(inspectorDock->windowTitle(), QStringLiteral("الخصائص"));

    // Mirrored: the first menu at the right-hand end, the panels the left-hand area holds in English
    // on the right of the page.
    const QRect first = m_window->menuBar()->actionGeometry(menus.constFirst());
    EXPECT_GT(first.center().x(), m_window->menuBar()->width() / 2);
    EXPECT_GT(inspectorDock->geometry().center().x(), canvas()->mapTo(m_window, canvas()->rect().center()).x());

    // The sheet keeps its geometry: an object lies where it lies in a left-to-right interface.
    const QRect title = canvas()->viewportRectOf(object(QStringLiteral("mmTitle")));
    const QRect plate = canvas()->viewportRectOf(object(QStringLiteral("mmPlate")));
    EXPECT_EQ(title.left(), plate.left()); // both 16 from the band's left
    EXPECT_GT(title.width(), plate.width());
    keepScreenshot(QStringLiteral("arabic-window"));
}

// Every kind's labels (with nothing selected: the page's) against the label column at the panel's
// default width, and the column leaves the values room.
TEST_F(ArabicDesignerTest, NoInspectorLabelIsCutAtTheDefaultPanelWidth)
{
    auto* band = static_cast<report::Band*>(object(QStringLiteral("MasterData1")));
    band->addChild(std::make_unique<report::PictureView>(QStringLiteral("Picture1")))->setGeometry(16, 120, 64, 64);
    band->addChild(std::make_unique<report::LineView>(QStringLiteral("Line1")))->setGeometry(16, 200, 100, 0);
    band->addChild(std::make_unique<report::RectView>(QStringLiteral("Rect1")))->setGeometry(16, 220, 100, 40);
    m_window->document()->resync();
    settle();

    ObjectInspector* inspector = m_window->inspector();
    const int margin = inspector->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, inspector) + 1;
    for (const char* name : {"", "MasterData1", "mmTitle", "QRCode1", "Picture1", "Line1", "Rect1"}) {
        SCOPED_TRACE(name);
        if (*name) {
            canvas()->setSelectedNames({QString::fromLatin1(name)});
        } else {
            canvas()->clearSelection();
        }
        settle();
        ASSERT_GT(inspector->rowCount(), 0);
        const int column = inspector->columnWidth(0);
        for (int row = 0; row < inspector->rowCount(); ++row) {
            const QString label = inspector->item(row, 0)->text();
            EXPECT_LE(inspector->fontMetrics().horizontalAdvance(label) + 2 * margin, column) << label.toStdString();
        }
        EXPECT_GE(inspector->viewport()->width() - column, 80) << "the values keep too little room";
    }
    keepScreenshot(QStringLiteral("arabic-inspector"));
}

// View > Language: the kept choice is checked; another one is kept for the next start, which the
// designer says; choosing the one already kept says nothing.
TEST_F(ArabicDesignerTest, TheLanguageMenuKeepsTheChoiceForTheNextStart)
{
    const DesignerSettings& settings = m_window->settings();
    QAction* automatic = m_window->action(QStringLiteral("actionLanguageAutomatic"));
    QAction* english = m_window->action(QStringLiteral("actionLanguageEnglish"));
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_EQ(english->text(), QStringLiteral("&English")); // each language named in its own words

    english->trigger();
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(storedLanguage(settings.settingsOrganization, settings.settingsApplication), InterfaceLanguage::English);
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Information);
    EXPECT_EQ(m_messages.messages[0].text, QStringLiteral("يظهر المصمم باللغة التي اخترتها عند تشغيله في المرة القادمة."));
    // This run stays as it started.
    EXPECT_EQ(m_window->layoutDirection(), Qt::RightToLeft);

    english->trigger();
    EXPECT_EQ(m_messages.messages.size(), 1);
}

} // namespace designertest
