// The memo text editor dialog.

#include "platform/reportdesigner/dialogs/memotextdialog.h"

#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace designertest {

using namespace reportdesigner;

TEST(MemoTextEditor, InsertsTheChosenExpressionAtTheCursor)
{
    MemoTextDialog dialog(QStringLiteral("Net: "),
                          {QStringLiteral("[frxDBDataset1.\"NetWeight\"]"), QStringLiteral("[vOwnerName]")});
    // The cursor goes to the end first, so the expected "Net: [..]" shows the expression is
    // inserted at the cursor, after the existing text, rather than replacing it.
    dialog.editor()->moveCursor(QTextCursor::End);
    QListWidgetItem* item = dialog.expressionList()->item(0);
    // Emitting the double-click signal directly runs the dialog's insertion without a mouse event.
    emit dialog.expressionList()->itemDoubleClicked(item);
    EXPECT_EQ(dialog.text(), QStringLiteral("Net: [frxDBDataset1.\"NetWeight\"]"));
    EXPECT_EQ(dialog.layoutDirection(), Qt::LeftToRight);
}

} // namespace designertest
