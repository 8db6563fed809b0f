// What the pointer means on the canvas: a click and a double-click take the view drawn on top
// (the selected one first for a double-click), and a view inserted by dragging takes the dragged
// rectangle.

#include "designerfixture.h"

#include "platform/report/model/lineview.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/rectview.h"
#include "platform/reportdesigner/document/editoperations.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QUndoStack>

namespace designertest {

using namespace reportdesigner;
using report::Band;
using report::MemoView;
using report::ReportObject;

namespace {

void drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    // In steps, as a hand moves; the first step passes the drag threshold.
    const QPoint way = to - from;
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(widget, from + way * i / 4);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

} // namespace

// Two memos overlap in the band (mmUnder first, mmOver drawn over it) and a third lies on the page
// itself over both, drawn above every band. Each case arranges them, then clicks or double-clicks
// where they overlap: the view drawn on top is taken, except that a selected view under the
// pointer stays the one taken (to be dragged or edited), and a double-click edits what the click
// took.
TEST_F(DesignerTest, ClicksAndDoubleClicksTakeTheViewDrawnOnTop)
{
    struct Case {
        const char* name;
        const char* front;      // brought to the front first ("" : none)
        const char* selected;   // selected before the gesture ("" : nothing)
        bool pageMemo;          // a memo on the page lies over the spot too
        bool doubleClick;
        const char* takes;      // selected (and, for a double-click, edited) after the gesture
    };
    const Case cases[] = {
        {"click, children order", "", "", false, false, "mmOver"},
        {"double-click, children order", "", "", false, true, "mmOver"},
        {"click after bringing the lower one to the front", "mmUnder", "", false, false, "mmUnder"},
        {"double-click after bringing the lower one to the front", "mmUnder", "", false, true, "mmUnder"},
        {"double-click with the upper one selected", "", "mmOver", false, true, "mmOver"},
        {"double-click with the lower one selected", "", "mmUnder", false, true, "mmUnder"},
        {"click with the lower one selected keeps it", "", "mmUnder", false, false, "mmUnder"},
        {"double-click on the page's memo with the band's selected", "", "mmUnder", true, true, "mmUnder"},
        {"click on a memo of the page above the band", "", "", true, false, "mmOnPage"},
        {"double-click on a memo of the page above the band", "", "", true, true, "mmOnPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openDesigner();
        auto* band = static_cast<Band*>(object(QStringLiteral("MasterData1")));
        auto* under = band->addChild(std::make_unique<MemoView>(QStringLiteral("mmUnder")));
        under->setGeometry(200, 100, 160, 64);
        static_cast<MemoView*>(under)->setText(QStringLiteral("under"));
        auto* over = band->addChild(std::make_unique<MemoView>(QStringLiteral("mmOver")));
        over->setGeometry(240, 120, 160, 64);
        static_cast<MemoView*>(over)->setText(QStringLiteral("over"));
        if (c.pageMemo) {
            auto* onPage = m_report->reportPages().front()->addChild(std::make_unique<MemoView>(QStringLiteral("mmOnPage")));
            // The band starts 16 below the printable area: this covers the memos' common part.
            onPage->setGeometry(250, 16 + 130, 60, 30);
            static_cast<MemoView*>(onPage)->setText(QStringLiteral("page"));
        }
        m_window->document()->resync();
        settle();
        if (*c.front) {
            canvas()->setSelectedNames({QString::fromLatin1(c.front)});
            canvas()->bringSelectionToFront();
        }
        canvas()->setSelectedNames(*c.selected ? QStringList{QString::fromLatin1(c.selected)} : QStringList{});
        settle();
        // Inside both memos (and the page's one when it is there).
        const QPoint spot = canvas()->viewportRectOf(object(QStringLiteral("mmOver")))
                                .intersected(canvas()->viewportRectOf(object(QStringLiteral("mmUnder"))))
                                .center();
        if (c.doubleClick) {
            QTest::mouseDClick(viewport(), Qt::LeftButton, {}, spot);
        } else {
            QTest::mouseClick(viewport(), Qt::LeftButton, {}, spot);
        }
        settle();
        EXPECT_EQ(canvas()->selectedNames(), QStringList{QString::fromLatin1(c.takes)});
        EXPECT_EQ(canvas()->isEditingText(), c.doubleClick);
        if (c.doubleClick && canvas()->textEditor()) {
            EXPECT_EQ(canvas()->textEditor()->toPlainText(),
                      static_cast<MemoView*>(object(QString::fromLatin1(c.takes)))->text());
            canvas()->cancelTextEdit();
        }
    }
}

// Every kind of view inserted by dragging takes the dragged rectangle, on the grid and inside its
// band, whichever way it was dragged; a plain click gives the kind's default size.
TEST_F(DesignerTest, AViewInsertedByDraggingTakesTheDraggedRectangle)
{
    const struct Kind {
        const char* action;
        const char* name; // of the first one inserted
        QSizeF clicked;   // the default size
    } kinds[] = {
        {"actionInsertMemo", "Memo1", {96, 20}},   {"actionInsertPicture", "Picture1", {96, 96}},
        {"actionInsertQr", "QRCode2", {84, 84}},    {"actionInsertLine", "Line1", {96, 0}},
        {"actionInsertRect", "Rect1", {96, 48}},
    };
    const struct Drag {
        const char* name;
        QPointF from; // in the band, 1/96 inch; the band is 320 high and the page's printable width wide
        QPointF to;
        QRectF expected; // in the band
        bool click;
    } drags[] = {
        {"down and right", {130, 70}, {291, 205}, {128, 72, 160, 136}, false},
        {"up and left", {291, 205}, {130, 70}, {128, 72, 160, 136}, false},
        {"past the band's bottom", {58, 250}, {150, 400}, {56, 248, 96, 72}, false},
        {"a click", {100, 100}, {100, 100}, {}, true},
    };
    for (const Kind& k : kinds) {
        for (const Drag& d : drags) {
            SCOPED_TRACE(std::string(k.action) + ", " + d.name);
            openDesigner();
            Band* band = static_cast<Band*>(object(QStringLiteral("MasterData1")));
            const QPointF origin = sheetRect(*band).topLeft();
            m_window->action(QString::fromLatin1(k.action))->trigger();
            ASSERT_TRUE(canvas()->isInserting());
            const QPoint from = canvas()->mapFromScene(origin + d.from);
            const QPoint to = canvas()->mapFromScene(origin + d.to);
            if (d.click) {
                QTest::mouseClick(viewport(), Qt::LeftButton, {}, from);
            } else {
                drag(viewport(), from, to);
            }
            settle();
            EXPECT_FALSE(canvas()->isInserting());
            ReportObject* added = object(QString::fromLatin1(k.name));
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->parent(), band);
            const QRectF got(added->left(), added->top(), added->width(), added->height());
            if (d.click) {
                EXPECT_EQ(got.size(), k.clicked);
            } else {
                EXPECT_EQ(got, d.expected);
            }
            EXPECT_EQ(canvas()->selectedNames(), QStringList{QString::fromLatin1(k.name)});
            // One undo step takes it away.
            m_window->document()->undoStack()->undo();
            EXPECT_EQ(object(QString::fromLatin1(k.name)), nullptr);
        }
    }
}

} // namespace designertest
