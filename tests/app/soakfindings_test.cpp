// What the soak run's random hands brought down or got wrong, each replayed as the few steps that
// did it, on a designer window under the widget test main.

#include "platform/report/model/memoryrowsource.h"
#include "platform/reportdesigner/canvas/samplevalues.h"
#include "platform/reportdesigner/designerfixture.h"
#include "platform/reportdesigner/dialogs/memotextdialog.h"
#include "platform/reportdesigner/dialogs/scripteditor.h"
#include "platform/reportdesigner/inspector/objectinspector.h"

#include "common/messagedialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable failures for places on the sheet.
inline void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << '(' << rect.left() << ", " << rect.top() << ", " << rect.width() << " x " << rect.height() << ')';
}
QT_END_NAMESPACE

namespace {

using namespace designertest;
using namespace reportdesigner;

class SoakFindingsTest : public DesignerTest {};

// Shows each message the way a box does: in an event loop of its own until the person answers
// (here at once), so that whatever was queued meanwhile runs while the message is up.
class ModalPresenter final : public common::MessagePresenter {
public:
    ModalPresenter() { common::setMessagePresenter(this); }
    ~ModalPresenter() override { common::setMessagePresenter(nullptr); }
    int present(const QString& message, common::MessageKind, common::ButtonSet, int) override
    {
        messages.append(message);
        QEventLoop box;
        QTimer::singleShot(10, &box, &QEventLoop::quit);
        box.exec();
        return common::mrOk;
    }
    bool isInteractive() const override { return true; }

    QStringList messages;
};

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

// A value typed into the inspector and refused when the field loses the focus (a click elsewhere):
// the refusal is on screen while the field is still leaving; the inspector is rebuilt after, not
// under the field's feet.
TEST_F(SoakFindingsTest, AValueRefusedAsItsFieldLosesTheFocusLeavesTheInspectorWhole)
{
    ModalPresenter boxes;
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    canvas()->setSelectedNames({QStringLiteral("mmPlate")});
    settle();
    QPointer<QLineEdit> name = m_window->inspector()->findChild<QLineEdit*>(QStringLiteral("property_name"));
    ASSERT_FALSE(name.isNull());
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("mmTitle"));
    // The click on the sheet takes the focus first.
    canvas()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(boxes.messages.size(), 1) << "the name in use was not refused";
    settle();
    EXPECT_NE(object(QStringLiteral("mmPlate")), nullptr);
    EXPECT_NE(object(QStringLiteral("mmTitle")), nullptr);
    // The inspector shows the object again as it is.
    auto* shown = m_window->inspector()->findChild<QLineEdit*>(QStringLiteral("property_name"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("mmPlate"));
    EXPECT_TRUE(canvas()->hasFocus());
}

// Values the template reader refuses, typed into the inspector, are refused there too. Had the
// document kept one, undoing the next step would have loaded it again, failed, and ended the program
// with the template gone (and its recovery copy would not have loaded either).
TEST_F(SoakFindingsTest, AValueTheReaderWouldRefuseIsRefusedAndUndoKeepsWorking)
{
    struct Case {
        const char* name;
        QStringList selection;
        std::function<void()> type;
    };
    const Case cases[] = {
        {"paper narrower than its margins",
         {},
         [&] {
             auto* width = m_window->inspector()->findChild<QDoubleSpinBox*>(QStringLiteral("property_paperWidth"));
             ASSERT_NE(width, nullptr);
             width->setValue(10);
             emit width->editingFinished();
         }},
        // As the text of copied objects pasted into the name field.
        {"a name longer than the reader reads",
         {QStringLiteral("mmPlate")},
         [&] {
             auto* name = m_window->inspector()->findChild<QLineEdit*>(QStringLiteral("property_name"));
             ASSERT_NE(name, nullptr);
             name->setText(QStringLiteral("mm") + QString(300, QLatin1Char('x')));
             emit name->editingFinished();
         }},
    };
    QUndoStack* undo = m_window->document()->undoStack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.messages.clear();
        canvas()->setSelectedNames(c.selection);
        settle();
        const QByteArray before = m_report->saveToData();
        c.type();
        settle();
        ASSERT_EQ(m_messages.messages.size(), 1) << "the value was kept";
        EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Error);
        EXPECT_EQ(m_report->saveToData(), before);

        // The next step undoes and redoes as ever, and every state reads back.
        canvas()->clearSelection();
        settle();
        ASSERT_TRUE(m_window->inspector()->setValue(QStringLiteral("topMargin"), double(5 + undo->count())));
        for (int i = 0; i < 2; ++i) {
            EXPECT_NO_THROW(undo->undo());
            EXPECT_NO_THROW(undo->redo());
        }
        report::Report copy;
        EXPECT_NO_THROW(copy.loadFromData(m_report->saveToData()));
    }
}

// The in-place editor left for a field of the inspector (a click there): the text is kept and the
// field keeps the keyboard. The editor used to take the focus back for the sheet from inside the
// focus change, so that the keys typed next went to the sheet (Delete deleted the memo).
TEST_F(SoakFindingsTest, LeavingTheInPlaceEditorForAnotherFieldLeavesTheKeyboardThere)
{
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("mmPlate")));
    ASSERT_TRUE(canvas()->isEditingText());
    QPlainTextEdit* editor = canvas()->textEditor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Plate"));
    settle();
    auto* field = m_window->inspector()->findChild<QLineEdit*>(QStringLiteral("property_name"));
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(canvas()->isEditingText());
    EXPECT_EQ(static_cast<report::MemoView*>(object(QStringLiteral("mmPlate")))->text(), QStringLiteral("Plate"));
    EXPECT_TRUE(field->hasFocus()) << "the keyboard went to "
                                   << (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->objectName().toStdString()
                                           : std::string("nothing"));
    // Ctrl+Enter in the editor still hands the keyboard back to the sheet.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("mmPlate")));
    ASSERT_TRUE(canvas()->isEditingText());
    canvas()->textEditor()->setFocus();
    QTest::keyClick(canvas()->textEditor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(canvas()->hasFocus());
}

// Values for the sheet's values view, which draws each view where its value prints.
class SampleValues final : public SampleDataProvider {
public:
    SampleRows rows(CanvasContent, int) override
    {
        auto source = std::make_shared<report::MemoryRowSource>(QStringList{QStringLiteral("TrkPlate")});
        source->appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("12345 أ ب")}});
        return {{QStringLiteral("frxDBDataset1"), source}};
    }
};

// A change of the template while a view is being dragged or resized (the button still down, or its
// release gone astray): an undo, or a deletion, by the other hand. The gesture is left and the
// template is as the change made it; the canvas used to put the dragged items back over objects the
// change had taken.
TEST_F(SoakFindingsTest, AChangeWhileAViewIsDraggedLeavesTheDrag)
{
    SampleValues values;
    m_window->setSampleDataProvider(&values);
    ASSERT_TRUE(m_window->showContent(CanvasContent::DemoValues));
    struct Case {
        const char* name;
        bool resize; // by the bottom right handle, else moved by its middle
        const char* action;
        bool plateKept;
    };
    // The deletion last: it takes the view the others drag.
    const Case cases[] = {{"undo while moving", false, "actionUndo", true},
                          {"undo while resizing", true, "actionUndo", true},
                          {"delete while moving", false, "actionDelete", false}};
    const auto rectOf = [this](const QString& name) {
        const report::ReportObject* o = object(name);
        return QRectF(o->left(), o->top(), o->width(), o->height());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A step to undo: the view a grid step to the right.
        const QRectF before = rectOf(QStringLiteral("mmPlate"));
        canvas()->setSelectedNames({QStringLiteral("mmPlate")});
        canvas()->moveSelection(8, 0);
        settle();

        const QRect shown = canvas()->viewportRectOf(object(QStringLiteral("mmPlate")));
        const QPoint from = c.resize ? shown.bottomRight() : shown.center();
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport(), from + QPoint(20, 10));
        QTest::mouseMove(viewport(), from + QPoint(60, 20));
        m_window->action(QLatin1StringView(c.action))->trigger();
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, from + QPoint(60, 20));
        settle();

        ASSERT_EQ(object(QStringLiteral("mmPlate")) != nullptr, c.plateKept);
        if (c.plateKept) {
            // As the undo left it: neither the step nor the gesture.
            EXPECT_EQ(rectOf(QStringLiteral("mmPlate")), before);
        }
    }
}

} // namespace
