// A fixed image for a picture, chosen in the inspector through the designer's file dialogs: embedded
// in one undo step, shown on the canvas, printed, and refused with a clear message when the file is
// no image.

#include "designerfixture.h"
#include "common/textutil.h"

#include "platform/report/model/memoryrowsource.h"
#include "platform/report/model/pictureview.h"
#include "platform/reportdesigner/inspector/objectinspector.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

namespace designertest {

namespace {

// Builds a solid red image of the given size and returns its PNG encoding, held in memory only.
// The tests write these bytes to a file for the dialog to return, then compare them byte for byte
// with what the picture stores. The 40 by 20 size is what the inspector's caption and the PDF
// image listing are checked against.
QByteArray redPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counts the strongly red pixels in area, with both edges included, since QRect's bottom() and
// right() are the last row and column inside it. The tolerances let through pixels that scaling
// has slightly blended. Each comparison adds 1 or 0 to the count.
int redPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    return count;
}

// Adds a picture named Logo to the MasterData1 band and selects it, so every test starts with the
// inspector showing the picture's rows.
class PictureImageTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // The insertion goes through one document change, so it is one undo step. This is why the
        // stack counts 2 once an image has been chosen.
        m_window->document()->change(QStringLiteral("Insert"), [&] {
            auto* band = object(QStringLiteral("MasterData1"));
            auto* logo = band->addChild(std::make_unique<report::PictureView>(QStringLiteral("Logo")));
            logo->setGeometry(240, 16, 120, 120);
        });
        // Marking the stack clean makes the inserted picture the unmodified baseline. The
        // cancelling test's isModified() check relies on this.
        m_window->document()->undoStack()->setClean();
        canvas()->setSelectedNames({QStringLiteral("Logo")});
        settle();
    }

    report::PictureView* logo() const { return static_cast<report::PictureView*>(object(QStringLiteral("Logo"))); }
    reportdesigner::ObjectInspector* inspector() const
    {
        return m_window->findChild<reportdesigner::ObjectInspector*>();
    }
    QToolButton* imageEditor() const
    {
        // The grid's current editor: replaced ones linger until the event loop deletes them.
        inspector()->refreshNow();
        // rowOf() gives -1 when the selection has no image row, which turns into a null editor
        // here rather than a lookup of row -1.
        const int row = inspector()->rowOf(QStringLiteral("image"));
        return row < 0 ? nullptr : qobject_cast<QToolButton*>(inspector()->cellWidget(row, 1));
    }
    // Writes bytes to a file in the test folder and returns its full path, ready to be handed out
    // as a dialog answer. A failed open is recorded as a test failure but does not stop the test.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        QFile out(m_folder + QLatin1Char('/') + name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    // A click on the button's own part, not its menu arrow.
    static void click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
};

} // namespace

TEST_F(PictureImageTest, AnImageChosenThroughTheFileDialogIsEmbeddedShownAndPrinted)
{
    const QByteArray logoBytes = redPng(40, 20);
    QToolButton* editor = imageEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("(none)"));

    // The one queued answer is the path the open dialog returns when the click asks for a file.
    m_dialogs.answers = {file(QStringLiteral("logo.png"), logoBytes)};
    click(editor);
    // Exactly one dialog was shown, an open dialog and not a save dialog, and its filter offers
    // PNG files.
    ASSERT_EQ(m_dialogs.calls.size(), 1);
    EXPECT_FALSE(m_dialogs.calls[0].save);
    EXPECT_TRUE(m_dialogs.calls[0].filter.contains(QStringLiteral("*.png"))) << m_dialogs.calls[0].filter.toStdString();
    EXPECT_TRUE(m_messages.messages.isEmpty());
    EXPECT_EQ(logo()->imageData(), logoBytes);
    EXPECT_EQ(m_window->document()->undoStack()->count(), 2) << "one step for the image";
    // Direction marks are stripped before comparing, so the caption compares as plain text.
    EXPECT_EQ(common::withoutDirectionMarks(imageEditor()->text()), QStringLiteral("PNG, 40 × 20 px"));

    // The canvas shows it, kept in proportion by default.
    settle();
    inspector()->scrollToItem(inspector()->item(inspector()->rowOf(QStringLiteral("image")), 0));
    keepScreenshot(QStringLiteral("picture-image"));
    const QImage shot = viewport()->grab().toImage();
    // The object's rectangle is clipped to the grabbed image so that redPixels never reads outside
    // it.
    const QRect area = canvas()->viewportRectOf(logo()) & shot.rect();
    // Worked case: a 40 × 20 image kept in proportion inside the 120 × 120 object fills 120 × 60,
    // which is half the area. Half clears the one-third threshold with room to spare for the
    // edges.
    EXPECT_GT(redPixels(shot, area), area.width() * area.height() / 3);

    // Printed: the PDF holds the image itself.
    report::MemoryRowSource ticket({QStringLiteral("TrkPlate")});
    ticket.appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("12345")}});
    // The one-row source is registered under the dataset name the report uses, so preparing the
    // report has a row to print.
    m_report->setRowSource(QStringLiteral("frxDBDataset1"), &ticket);
    m_report->prepare();
    const QString pdf = m_folder + QStringLiteral("/logo.pdf");
    m_report->exportPdf(pdf);
    QProcess images;
    // "pdfimages -list" prints one line per embedded image with its type, width and height. The
    // expression looks for an "image" entry 40 wide and 20 high, meaning the original pixels were
    // embedded rather than a scaled rendering.
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(images.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("\\bimage\\s+40\\s+20\\s"))));

    // Undo takes it out again; the menu's Remove does the same as a step of its own.
    m_window->document()->undoStack()->undo();
    EXPECT_TRUE(logo()->imageData().isEmpty());
    // Redo puts the image back so that the menu's Remove action is enabled and has something to
    // take out.
    m_window->document()->undoStack()->redo();
    QAction* remove = imageEditor()->menu()->findChild<QAction*>(QStringLiteral("removeImage"));
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_TRUE(logo()->imageData().isEmpty());
}

TEST_F(PictureImageTest, AFileThatIsNoImageIsRefusedAndCancellingChangesNothing)
{
    // One answer per click. The first is a file named like a PNG whose bytes are plain text, so
    // the extension alone must not get it accepted. The second answer serves the second click.
    m_dialogs.answers = {file(QStringLiteral("notes.png"), "words, not pixels"), QString()};
    click(imageEditor());
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_EQ(m_messages.messages.first().kind, common::MessageKind::Error);
    EXPECT_TRUE(m_messages.messages.first().text.contains(QStringLiteral("notes.png")));
    EXPECT_TRUE(m_messages.messages.first().text.contains(QStringLiteral("not an image")));

    click(imageEditor()); // cancelled
    // Both clicks reached the dialog. Because SetUp marked the stack clean, neither a refused file
    // nor a cancel leaves the document modified.
    EXPECT_EQ(m_dialogs.calls.size(), 2);
    EXPECT_TRUE(logo()->imageData().isEmpty());
    EXPECT_FALSE(m_window->document()->isModified());
}

TEST_F(PictureImageTest, TheSizingChoiceSetsHowTheImageFillsItsObject)
{
    struct Case {
        const char* name;
        int choice;
        report::PictureView::Sizing sizing;
    };
    const Case cases[] = {
        {"Stretch", 0, report::PictureView::Sizing::Stretch},
        {"Keep aspect ratio", 1, report::PictureView::Sizing::KeepAspect},
        {"Centre", 2, report::PictureView::Sizing::Center},
        {"Original size", 3, report::PictureView::Sizing::Original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refreshes first, so that cellWidget() returns the grid's current combo and not one that
        // an earlier choice replaced.
        inspector()->refreshNow();
        auto* combo = qobject_cast<QComboBox*>(inspector()->cellWidget(inspector()->rowOf(QStringLiteral("sizing")), 1));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(c.choice);
        // setCurrentIndex() alone does not emit activated(), which Qt reserves for user choices.
        // The signal is emitted by hand, as a user's pick would.
        emit combo->activated(c.choice);
        EXPECT_EQ(logo()->sizing(), c.sizing);
        // Also pins the order of the combo's entries, which is what maps each index to its sizing.
        EXPECT_EQ(combo->itemText(c.choice), QString::fromLatin1(c.name));
    }
}

} // namespace designertest
