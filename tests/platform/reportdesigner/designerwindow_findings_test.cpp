// The template check follows the hands: shortly after each change its findings are outlined on the
// objects they name, told in their tooltips and counted in the status bar, in the expressions and
// in the data views; undoing the change takes the mark away; saving is never refused for them.

#include "designerfixture.h"

#include "platform/report/model/memoryrowsource.h"
#include "platform/reportdesigner/canvas/canvasitems.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "platform/reportdesigner/window/templatefiles.h"

#include <QGraphicsItem>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>

#include <functional>

namespace designertest {

using namespace reportdesigner;

namespace {

// The sample's dataset with one row, so that the check has nothing to say about the data itself.
void giveRows(report::Report& report)
{
    static report::MemoryRowSource rows = [] {
        report::MemoryRowSource made({QStringLiteral("TrkPlate")});
        made.appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("أ ب ج 1234")}});
        return made;
    }();
    report.setRowSource(QStringLiteral("frxDBDataset1"), &rows);
}

QString tooltipOf(DesignCanvas* canvas, const report::ReportObject* object)
{
    for (QGraphicsItem* item : canvas->scene()->items()) {
        if (auto* shown = dynamic_cast<ObjectItem*>(item); shown && shown->object() == object) {
            return shown->toolTip();
        }
    }
    return {};
}

} // namespace

TEST_F(DesignerTest, FindingsFollowTheHandsOnTheCanvasAndInTheStatusBar)
{
    giveRows(*m_report);
    m_window->checkNow();
    const QStringList markedBefore = canvas()->markedObjects();
    ASSERT_FALSE(markedBefore.contains(QStringLiteral("mmPlate")));
    const auto* label = m_window->findChild<QLabel*>(QStringLiteral("findingsLabel"));
    ASSERT_NE(label, nullptr);
    const QString countBefore = label->text();

    struct Case {
        const char* name;
        const char* object;
        std::function<void()> edit;
        const char* words;
    };
    const Case cases[] = {
        {"a memo nudged onto its neighbour", "mmPlate",
         [&] {
             canvas()->setSelectedNames({QStringLiteral("mmPlate")});
             canvas()->moveSelection(0, -40);
         },
         "mmTitle"},
        {"a memo widened past the sheet", "mmTitle",
         [&] {
             canvas()->setSelectedNames({QStringLiteral("mmTitle")});
             canvas()->resizeSelection(900, 0);
         },
         "beyond the right edge"},
    };
    for (const bool values : {false, true}) {
        if (values) {
            auto sample = std::make_shared<report::MemoryRowSource>(QStringList{QStringLiteral("TrkPlate")});
            sample->appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("ABC 123")}});
            canvas()->setValues(std::make_unique<CanvasValues>(*m_report, SampleRows{{QStringLiteral("frxDBDataset1"), sample}}));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (values ? ", data view" : ", expressions"));
            const QString name = QString::fromLatin1(c.object);
            c.edit();
            // Nothing is asked for: the check runs by itself a moment after the change.
            ASSERT_TRUE(QTest::qWaitFor([&] { return canvas()->markedObjects().contains(name); }, 5000))
                << canvas()->markedObjects().join(QLatin1Char(' ')).toStdString();
            const QString tip = tooltipOf(canvas(), object(name));
            EXPECT_TRUE(tip.contains(name) && tip.contains(QLatin1String(c.words))) << tip.toStdString();
            EXPECT_NE(label->text(), countBefore);
            m_window->document()->undoStack()->undo();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas()->markedObjects().contains(name); }, 5000));
            EXPECT_EQ(label->text(), countBefore);
        }
    }

    // Saved with a finding: written all the same, and the status bar says what it was saved with.
    cases[0].edit();
    m_dialogs.answers = {m_folder + QStringLiteral("/with-findings.tkt")};
    m_messages.messages.clear();
    ASSERT_TRUE(m_window->files()->save());
    EXPECT_TRUE(m_messages.messages.isEmpty());
    EXPECT_TRUE(m_window->statusBar()->currentMessage().contains(QStringLiteral("saved")))
        << m_window->statusBar()->currentMessage().toStdString();
}

} // namespace designertest
