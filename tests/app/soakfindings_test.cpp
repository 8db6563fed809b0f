// What the soak run's random hands brought down, each replayed as the few steps that did it, on a
// designer window under the widget test main.

#include "platform/reportdesigner/dialogs/memotextdialog.h"
#include "platform/reportdesigner/dialogs/scripteditor.h"
#include "platform/reportdesigner/designerfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

using namespace designertest;
using namespace reportdesigner;

class SoakFindingsTest : public DesignerTest {};

// Ctrl+V into a text field while the clipboard holds nothing (a fresh desktop session) must leave
// the text as it was; with text on the clipboard it pastes. Every multi-line text field of the
// designer, each as a person reaches it.
TEST_F(SoakFindingsTest, PastingAnEmptyClipboardIntoATextFieldChangesNothing)
{
    struct Case {
        const char* name;
        std::function<QPlainTextEdit*()> open;
    };
    std::unique_ptr<MemoTextDialog> dialog;
    const Case cases[] = {
        {"in-place editor",
         [&]() -> QPlainTextEdit* {
             QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("mmPlate")));
             return canvas()->textEditor();
         }},
        {"script editor",
         [&]() -> QPlainTextEdit* {
             m_window->findChild<QDockWidget*>(QStringLiteral("scriptDock"))->raise();
             auto* editor = m_window->findChild<ScriptEditor*>(QStringLiteral("scriptEditor"));
             editor->setPlainText(QStringLiteral("// script"));
             editor->setFocus();
             return editor;
         }},
        {"memo text dialog",
         [&]() -> QPlainTextEdit* {
             dialog = std::make_unique<MemoTextDialog>(QStringLiteral("Plate"), QStringList(), m_window);
             dialog->show();
             dialog->editor()->setFocus();
             return dialog->editor();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What a desktop's clipboard gives when nobody has put anything on it: data without formats.
        QApplication::clipboard()->setMimeData(new QMimeData);
        QPlainTextEdit* editor = c.open();
        ASSERT_NE(editor, nullptr);
        const QString before = editor->toPlainText();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->toPlainText(), before);

        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("pasted"));
    }
    canvas()->commitTextEdit();
    EXPECT_EQ(static_cast<report::MemoView*>(object(QStringLiteral("mmPlate")))->text(), QStringLiteral("pasted"));
}

} // namespace
