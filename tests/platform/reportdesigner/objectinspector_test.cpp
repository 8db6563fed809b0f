// The property inspector on the designer's selection: shared properties, unique names, page
// settings and undo.

#include "designerfixture.h"

#include "platform/reportdesigner/objectinspector.h"

#include <QLineEdit>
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

} // namespace designertest
