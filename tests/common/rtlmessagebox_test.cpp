// The right-to-left message box: its layout from the right, captions, default and cancel buttons.

#include "common/help.h"
#include "common/widgets/rtlmessagebox.h"
#include "support/recordingpresenter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace common;

namespace {

// The box's buttons from right to left, by object name.
QStringList namesFromTheRight(const TMessageForm& box)
{
    QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    // Sorting by x in descending order lists the buttons as they are read from the right, so the
    // first name belongs to the rightmost button.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() > b->x(); });
    QStringList names;
    for (auto* b : buttons) {
        names << b->objectName();
    }
    return names;
}

QString nameOf(const QPushButton* button)
{
    // A missing default or cancel button becomes the text (none), so the table can compare it like
    // any other name.
    return button ? button->objectName() : QStringLiteral("(none)");
}

} // namespace

TEST(RtlMessageBoxTest, ButtonsDefaultAndCancelTable)
{
    struct Case {
        const char* name;
        ButtonSet buttons;
        QStringList fromTheRight;
        QString defaultButton;
        QString cancelButton;
    };
    // The buttons are laid out from the right in the order of the set. The cancel button is OK
    // when OK is alone, and No when Yes/No has no Cancel. Abort-retry-ignore has no cancel button
    // at all.
    const Case cases[] = {
        {"OK alone", {Button::OK}, {QStringLiteral("OK")}, QStringLiteral("OK"), QStringLiteral("OK")},
        {"Yes No",
         {Button::Yes, Button::No},
         {QStringLiteral("Yes"), QStringLiteral("No")},
         QStringLiteral("Yes"),
         QStringLiteral("No")},
        {"Abort Retry Ignore",
         {Button::Abort, Button::Retry, Button::Ignore},
         {QStringLiteral("Abort"), QStringLiteral("Retry"), QStringLiteral("Ignore")},
         QStringLiteral("Retry"),
         QStringLiteral("(none)")},
        {"Yes No Cancel",
         {Button::Yes, Button::No, Button::Cancel},
         {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")},
         QStringLiteral("Yes"),
         QStringLiteral("Cancel")},
        {"no buttons", {}, {}, QStringLiteral("(none)"), QStringLiteral("(none)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TMessageForm> box(
            CreateRtlMessageDialog(QStringLiteral("رسالة"), MessageKind::Confirmation, c.buttons));
        EXPECT_EQ(namesFromTheRight(*box), c.fromTheRight);
        EXPECT_EQ(nameOf(box->defaultButton()), c.defaultButton);
        EXPECT_EQ(nameOf(box->cancelButton()), c.cancelButton);
    }
}

TEST(RtlMessageBoxTest, CaptionsTitlesAndIcons)
{
    // The four buttons make the box show Arabic captions while the object names stay as the button
    // names, which the lookups below use.
    std::unique_ptr<TMessageForm> box(CreateRtlMessageDialog(QStringLiteral("نص"), MessageKind::Error,
                                                             {Button::Yes, Button::No, Button::OK, Button::Cancel}));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("خطأ"));
    // A picture of the box, kept beside the test programs for people to look at.
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    box->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/rtl-message-box.png"));
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("OK"))->text(), QStringLiteral("موافق"));
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("Cancel"))->text(), QStringLiteral("إلغاء الأمر"));
    EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft);
    QLabel* image = box->findChild<QLabel*>(QStringLiteral("Image"));
    QLabel* text = box->findChild<QLabel*>(QStringLiteral("Message"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(text, nullptr);
    // Icon at the right, the text ending 15 pixels left of it.
    EXPECT_EQ(image->x(), box->width() - 50);
    EXPECT_EQ(text->x() + text->width(), image->x() - 15);

    // A Custom box takes the application's display name as its title and has no icon. Its text is
    // therefore centred, within one pixel to allow for rounding the half.
    QApplication::setApplicationDisplayName(QStringLiteral("Morvenda"));
    std::unique_ptr<TMessageForm> custom(
        CreateRtlMessageDialog(QStringLiteral("نص"), MessageKind::Custom, {Button::OK}));
    EXPECT_EQ(custom->windowTitle(), QStringLiteral("Morvenda"));
    EXPECT_EQ(custom->findChild<QLabel*>(QStringLiteral("Image")), nullptr);
    QLabel* centred = custom->findChild<QLabel*>(QStringLiteral("Message"));
    EXPECT_NEAR(centred->x(), (custom->width() - centred->width()) / 2.0, 1.0);
}

TEST(RtlMessageBoxTest, LongMessagesWrapAtHalfTheScreen)
{
    // Each of the 400 x characters becomes a five-character word ending in a blank, so the text is
    // 400 words and 2000 characters long. Held to half the primary screen's width, it must wrap to
    // more than three lines.
    const QString longText = QString(400, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("كلمة "));
    std::unique_ptr<TMessageForm> box(CreateRtlMessageDialog(longText, MessageKind::Information, {Button::OK}));
    QLabel* text = box->findChild<QLabel*>(QStringLiteral("Message"));
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    EXPECT_LE(text->width(), half);
    EXPECT_GT(text->height(), 3 * text->fontMetrics().height());
}

TEST(RtlMessageBoxTest, ResultsOfClicksAndEscape)
{
    struct Case {
        const char* name;
        ButtonSet buttons;
        const char* press; // a button to click, or "Escape"
        int result;
    };
    // Escape answers through the cancel button. Without Cancel that is No, so a Yes/No box gives
    // mrNo; with Cancel it gives mrCancel.
    const Case cases[] = {
        {"click OK", {Button::OK}, "OK", mrOk},
        {"Escape without Cancel answers No", {Button::Yes, Button::No}, "Escape", mrNo},
        {"Escape with Cancel", {Button::Yes, Button::No, Button::Cancel}, "Escape", mrCancel},
        {"click Ignore", {Button::Abort, Button::Retry, Button::Ignore}, "Ignore", mrIgnore},
        {"click NoToAll", {Button::YesToAll, Button::NoToAll}, "NoToAll", mrNoToAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A zero-delay timer fires once RtlMessageDlg's modal loop is running, so the box it finds
        // is the active modal widget. The call blocks until the click or key in the lambda answers
        // it.
        QTimer::singleShot(0, [&] {
            auto* box = dynamic_cast<TMessageForm*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (QByteArray(c.press) == "Escape") {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->findChild<QPushButton*>(QString::fromLatin1(c.press))->click();
            }
        });
        EXPECT_EQ(RtlMessageDlg(QStringLiteral("سؤال"), MessageKind::Confirmation, c.buttons), c.result) << c.press;
    }
}

TEST(RtlMessageBoxTest, TheDispatcherUsesItOnlyWithTheSwitchOn)
{
    // The dispatcher uses the presenter set here only while UseRtlMessageBox is true. The first
    // call goes to the recorder, and its count of 1 proves that.
    RtlBoxPresenter rtl;
    setRtlMessagePresenter(&rtl);
    testsupport::RecordingPresenter stock;
    EXPECT_EQ(AppMessageDlg(QStringLiteral("x"), MessageKind::Information, {Button::OK}), mrOk);
    EXPECT_EQ(stock.messages.size(), 1); // switch off: the stock presenter

    UseRtlMessageBox = true;
    QTimer::singleShot(0, [] {
        auto* box = dynamic_cast<TMessageForm*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->findChild<QPushButton*>(QStringLiteral("No"))->click();
    });
    // This opens a real box, and its No click returns mrNo. The recorder's count staying at 1
    // afterwards shows that it never saw this message.
    EXPECT_EQ(AppMessageDlg(QStringLiteral("y"), MessageKind::Confirmation, {Button::Yes, Button::No}), mrNo);
    // The switch and the presenter are reset, so later tests get the stock path again.
    UseRtlMessageBox = false;
    setRtlMessagePresenter(nullptr);
    EXPECT_EQ(stock.messages.size(), 1);
}

// With no help file of its own, the box opens the manual in helpFolder(). A nonzero context is
// added as the anchor #context-N, so 42 gives manual.html#context-42. A help file that does not
// exist opens nothing. The opener set here replaces the real one, records each URL and reports
// success.
TEST(RtlMessageBoxTest, HelpOpensTheHelpFileAtTheContextAndKeepsTheBoxOpen)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/morvenda-help-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    const QString ownFile = folder + QStringLiteral("/weighing.html");
    {
        // The inner scope closes the file before any box uses it, so it exists on disk with its
        // contents.
        QFile file(ownFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    const QString manual = helpFolder() + QStringLiteral("/manual.html");
    // The test depends on the build copying the manual to the place where helpFolder() points.
    ASSERT_TRUE(QFileInfo::exists(manual)) << "the build places the installation's manual where the program looks";
    struct Case {
        const char* name;
        QString helpFile;
        int context;
        QUrl opened; // empty: nothing is opened
    };
    const Case cases[] = {
        {"no help file: the installation's manual", {}, 0, QUrl::fromLocalFile(manual)},
        {"the box's help context as the page's anchor", {}, 42,
         QUrl(QUrl::fromLocalFile(manual).toString() + QStringLiteral("#context-42"))},
        {"a help file of its own", ownFile, 0, QUrl::fromLocalFile(ownFile)},
        {"a help file that is not there", folder + QStringLiteral("/missing.html"), 0, QUrl()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TMessageForm> box(
            CreateRtlMessageDialog(QStringLiteral("رسالة"), MessageKind::Information, {Button::OK, Button::Help}));
        box->setHelpFile(c.helpFile);
        box->setHelpContext(c.context);
        QList<QUrl> opened;
        box->setUrlOpener([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        bool finished = false;
        // The finished signal must never fire, because Help leaves the box open and gives no
        // result.
        QObject::connect(box.get(), &QDialog::finished, [&] { finished = true; });
        box->findChild<QPushButton*>(QStringLiteral("Help"))->click();
        EXPECT_EQ(opened, c.opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{c.opened});
        EXPECT_FALSE(finished) << "Help does not answer the box";
    }
    // The temporary folder is named after the process id, so that it does not clash with other
    // runs, and it is removed at the end.
    QDir(folder).removeRecursively();
}

TEST(RtlMessageBoxTest, TheShownBoxUsesTheHelpFileItIsGiven)
{
    QUrl shown;
    QTimer::singleShot(0, [&] {
        auto* box = dynamic_cast<TMessageForm*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->helpUrl();
        box->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    // The help context 7 and the file path given to RtlMessageDlgPos must reach the shown box,
    // which combines them into a local-file URL with the anchor #context-7.
    EXPECT_EQ(RtlMessageDlgPos(QStringLiteral("رسالة"), MessageKind::Information, {Button::OK, Button::Help}, 7, -1,
                               -1, QStringLiteral("/opt/kestrova/help/tickets.html")),
              mrOk);
    EXPECT_EQ(shown, QUrl(QStringLiteral("file:///opt/kestrova/help/tickets.html#context-7")));
}
