// The document under the designer: undo steps and what the host changed outside them.

#include "designerfixture.h"

#include <QUndoStack>

namespace designertest {

TEST_F(DesignerTest, ChangesTheHostMadeBeforeAnEditSurviveItsUndo)
{
    m_report->setVariable(QStringLiteral("vCaption1"), QStringLiteral("'Field 1'"));
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    canvas()->moveSelection(8, 0);
    m_window->document()->undoStack()->undo();
    EXPECT_TRUE(m_report->variables().contains(QStringLiteral("vCaption1")));
    EXPECT_DOUBLE_EQ(object(QStringLiteral("mmTitle"))->left(), 16);
}

} // namespace designertest
