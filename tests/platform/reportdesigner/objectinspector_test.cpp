// The property inspector on the designer's selection: shared properties, unique names, page
// settings and undo.

#include "designerfixture.h"

#include "platform/reportdesigner/inspector/objectinspector.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QUndoStack>

namespace designertest {

using namespace reportdesigner;
using report::MemoView;

TEST_F(DesignerTest, InspectorEditsTheSelectionKeepsNamesUniqueAndUndoes)
{
    ObjectInspector* inspector = m_window->inspector();
    canvas()->setSelectedNames({QStringLiteral("mmTitle"), QStringLiteral("mmPlate")});
    settle();
    EXPECT_EQ(inspector->rowOf(QStringLiteral("name")), -1);
    EXPECT_GE(inspector->rowOf(QStringLiteral("bold")), 0);
    EXPECT_EQ(inspector->rowOf(QStringLiteral("errorLevel")), -1);
    EXPECT_TRUE(inspector->setValue(QStringLiteral("bold"), true));
    for (const char* name : {"mmTitle", "mmPlate"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(static_cast<MemoView*>(object(QString::fromLatin1(name)))->fontStyle() & MemoView::Bold) << name;
    }

    // Through the editor the user types into.
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    settle();
    auto* nameEdit = inspector->findChild<QLineEdit*>(QStringLiteral("property_name"));
    ASSERT_NE(nameEdit, nullptr);
    nameEdit->setText(QStringLiteral("mmTruckPlate"));
    emit nameEdit->editingFinished();
    settle();
    EXPECT_NE(object(QStringLiteral("mmTruckPlate")), nullptr);
    EXPECT_EQ(canvas()->selectedNames(), QStringList{QStringLiteral("mmTruckPlate")});

    // A name in use is refused with a message, case aside.
    EXPECT_FALSE(inspector->setValue(QStringLiteral("name"), QStringLiteral("MMTITLE")));
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Error);
    EXPECT_NE(object(QStringLiteral("mmTruckPlate")), nullptr);

    // With nothing selected the page's paper and margins are edited.
    canvas()->clearSelection();
    settle();
    EXPECT_TRUE(inspector->setValue(QStringLiteral("leftMargin"), 15.0));
    EXPECT_DOUBLE_EQ(m_report->reportPages().front()->leftMarginMm(), 15);

    QUndoStack* undo = m_window->document()->undoStack();
    EXPECT_EQ(undo->count(), 3);
    undo->undo();
    undo->undo();
    EXPECT_NE(object(QStringLiteral("mmPlate")), nullptr);
    EXPECT_DOUBLE_EQ(m_report->reportPages().front()->leftMarginMm(), 10);
}

// Several objects whose values differ: the editor says "(mixed)" instead of the first object's
// value, and a value typed there goes to all of them in one undo step.
TEST_F(DesignerTest, DifferingValuesOfASelectionReadMixedAndATypedValueGoesToAll)
{
    ObjectInspector* inspector = m_window->inspector();
    static_cast<MemoView*>(object(QStringLiteral("mmPlate")))->setTag(7);
    m_window->document()->resync();
    canvas()->setSelectedNames({QStringLiteral("mmTitle"), QStringLiteral("mmPlate")});
    settle();
    struct Case {
        const char* key;
        bool mixed;
    };
    // mmTitle at (16, 16) 200 wide, mmPlate at (16, 64) 160 wide, both 24 high.
    for (const Case& c : {Case{"left", false}, Case{"top", true}, Case{"width", true}, Case{"height", false}}) {
        SCOPED_TRACE(c.key);
        auto* spin = inspector->findChild<QDoubleSpinBox*>(QStringLiteral("property_") + QLatin1StringView(c.key));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->text() == QStringLiteral("(mixed)"), c.mixed) << spin->text().toStdString();
    }
    auto* tag = inspector->findChild<QSpinBox*>(QStringLiteral("property_tag"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text(), QStringLiteral("(mixed)"));

    // Leaving the field untouched changes nothing; a typed value goes to both, as one step.
    QUndoStack* undo = m_window->document()->undoStack();
    const int steps = undo->count();
    auto* top = inspector->findChild<QDoubleSpinBox*>(QStringLiteral("property_top"));
    emit top->editingFinished();
    settle();
    EXPECT_EQ(undo->count(), steps);
    top = inspector->findChild<QDoubleSpinBox*>(QStringLiteral("property_top"));
    top->setValue(30); // millimetres, the inspector's unit here
    emit top->editingFinished();
    settle();
    EXPECT_EQ(undo->count(), steps + 1);
    EXPECT_DOUBLE_EQ(object(QStringLiteral("mmTitle"))->top(), object(QStringLiteral("mmPlate"))->top());
    EXPECT_NEAR(object(QStringLiteral("mmTitle"))->top(), 30 * report::kUnitsPerMm, 1e-6);
    top = inspector->findChild<QDoubleSpinBox*>(QStringLiteral("property_top"));
    EXPECT_NE(top->text(), QStringLiteral("(mixed)"));
    undo->undo();
    EXPECT_DOUBLE_EQ(object(QStringLiteral("mmTitle"))->top(), 16);
    EXPECT_DOUBLE_EQ(object(QStringLiteral("mmPlate"))->top(), 64);
}

} // namespace designertest
