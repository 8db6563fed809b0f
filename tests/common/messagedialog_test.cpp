// The message dispatcher and its presenters.

#include "common/error.h"
#include "common/messagedialog.h"
#include "support/recordingpresenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace common;

// The dispatcher must return whatever the presenter answers. The recorder answers mrNo here, so
// returning mrYes or the first button's result would fail. The buttons are checked one by one, so
// OK, which was not asked for, must not appear in the recorded set.
TEST(MessageDialogTest, DispatcherHandsEverythingToThePresenterAndReturnsItsResult)
{
    // The recorder receives every message shown while it is alive, and its answer field sets what
    // each call returns.
    testsupport::RecordingPresenter recorder;
    recorder.answer = mrNo;
    EXPECT_EQ(AppMessageDlg(QStringLiteral("سؤال"), MessageKind::Confirmation, {Button::Yes, Button::No}), mrNo);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("سؤال"));
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Confirmation);
    EXPECT_TRUE(recorder.messages[0].buttons.contains(Button::Yes));
    EXPECT_TRUE(recorder.messages[0].buttons.contains(Button::No));
    EXPECT_FALSE(recorder.messages[0].buttons.contains(Button::OK));
}

// An Error and a std::runtime_error both reach the presenter as plain text with the Error kind.
// Comparing the raw bits of the button set means any extra button beside OK fails the check.
TEST(MessageDialogTest, ShowErrorMessageShowsTheTextWithOneOkButton)
{
    testsupport::RecordingPresenter recorder;
    ShowErrorMessage(Error(QStringLiteral("x")));
    ShowErrorMessage(std::runtime_error("y"));
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("x"));
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].buttons.bits(), ButtonSet({Button::OK}).bits());
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("y"));
}

TEST(MessageDialogTest, ButtonNumbersAndResults)
{
    // The result column holds the modal result of each button, and it does not follow the bit
    // order. For example, Close sits at bit 11, so its set is 1 << 11 = 2048, while its result is
    // 8; Help gives 0 and All gives 12.
    struct Case {
        const char* name;
        Button button;
        int bit;
        int result;
    };
    const Case cases[] = {
        {"Yes", Button::Yes, 0, 6},
        {"No", Button::No, 1, 7},
        {"OK", Button::OK, 2, 1},
        {"Cancel", Button::Cancel, 3, 2},
        {"Abort", Button::Abort, 4, 3},
        {"Retry", Button::Retry, 5, 4},
        {"Ignore", Button::Ignore, 6, 5},
        {"All", Button::All, 7, 12},
        {"NoToAll", Button::NoToAll, 8, 13},
        {"YesToAll", Button::YesToAll, 9, 14},
        {"Help", Button::Help, 10, 0},
        {"Close", Button::Close, 11, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ButtonSet({c.button}).bits(), 1 << c.bit);
        EXPECT_EQ(modalResultOf(c.button), c.result);
    }
}

TEST(MessageDialogTest, DefaultButtonRule)
{
    struct Case {
        const char* name;
        ButtonSet buttons;
        bool has;
        Button expected;
    };
    // The cases give the order of preference. OK wins over Yes, Yes wins over No, and Retry is the
    // default of abort-retry-ignore. A box with only Cancel, or with no button, has no default, so
    // defaultButton returns false.
    const Case cases[] = {
        {"OK alone", {Button::OK}, true, Button::OK},
        {"OK before Yes", {Button::Yes, Button::No, Button::OK}, true, Button::OK},
        {"Yes before No", {Button::Yes, Button::No}, true, Button::Yes},
        {"Retry of abort-retry-ignore", {Button::Abort, Button::Retry, Button::Ignore}, true, Button::Retry},
        {"Cancel alone has none", {Button::Cancel}, false, Button::OK},
        {"no buttons", {}, false, Button::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // b is read only when a default exists, so this test does not check what defaultButton
        // does to it otherwise.
        Button b = Button::OK;
        EXPECT_EQ(defaultButton(c.buttons, &b), c.has);
        if (c.has) {
            EXPECT_EQ(b, c.expected);
        }
    }
}

// With the variable set, nothing is shown. The kind and the text are printed to standard error as
// one line, and the default button's result is returned: Yes for a Yes/No question, so mrYes.
TEST(MessageDialogTest, NonInteractiveModeAnswersTheDefaultButtonOnStandardError)
{
    qputenv("MORVENDA_NONINTERACTIVE", "1");
    testing::internal::CaptureStderr();
    const int result =
        AppMessageDlg(QStringLiteral("هل تريد المتابعة؟"), MessageKind::Confirmation, {Button::Yes, Button::No});
    const std::string printed = testing::internal::GetCapturedStderr();
    // The variable is removed right after the call, so later tests in the same program go through
    // the presenter again.
    qunsetenv("MORVENDA_NONINTERACTIVE");
    EXPECT_EQ(result, mrYes);
    EXPECT_EQ(printed, "confirmation: هل تريد المتابعة؟\n");
}
