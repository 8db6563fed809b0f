#pragma once
// The one way a message reaches the user. The dispatcher hands each message to a presenter:
// the stock message box in the programs with a user interface, a recorder in tests, and
// standard error when MORVENDA_NONINTERACTIVE=1 (answered with the default button).

#include <QString>

#include <cstdint>
#include <exception>

namespace common {

enum class MessageKind : int { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

enum class Button : int {
    Yes = 0,
    No = 1,
    OK = 2,
    Cancel = 3,
    Abort = 4,
    Retry = 5,
    Ignore = 6,
    All = 7,
    NoToAll = 8,
    YesToAll = 9,
    Help = 10,
    Close = 11
};

// Standard dialog results.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};

// A set of buttons, bit n for button number n.
class ButtonSet {
public:
    constexpr ButtonSet() = default;
    constexpr ButtonSet(std::initializer_list<Button> buttons)
    {
        for (Button b : buttons) {
            m_bits |= static_cast<std::uint16_t>(1u << static_cast<int>(b));
        }
    }
    constexpr bool contains(Button b) const { return (m_bits >> static_cast<int>(b)) & 1u; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr std::uint16_t bits() const { return m_bits; }
    int count() const;

private:
    std::uint16_t m_bits = 0;
};

int modalResultOf(Button b);
QString kindName(MessageKind kind); // "warning", "error", ...
// The button a box answers Enter with: OK, else Yes, else Retry; none when none of them is present.
bool defaultButton(ButtonSet buttons, Button* out);

class MessagePresenter {
public:
    virtual ~MessagePresenter();
    virtual int present(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext) = 0;
    // A presenter that may block waiting for a person; MORVENDA_NONINTERACTIVE=1 replaces such
    // presenters with standard error. Recorders and standard error itself answer false.
    virtual bool isInteractive() const { return true; }
};

// Prints "<kind>: <text>" to standard error and answers with the default button.
class StderrPresenter final : public MessagePresenter {
public:
    int present(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext) override;
    bool isInteractive() const override { return false; }
};

// Installs the presenter used for the stock dialog (not owned; nullptr restores standard error).
void setMessagePresenter(MessagePresenter* presenter);
// Installs the right-to-left box, used while UseRtlMessageBox is true.
void setRtlMessagePresenter(MessagePresenter* presenter);

// Process-wide switch: false at start and never set by this system.
extern bool UseRtlMessageBox;

int AppMessageDlg(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext = 0);
int ShowErrorMessage(const std::exception& error);
// An error with one OK button; a help context names the manual's section about it (common/help.h).
int ShowErrorMessage(const QString& message, int helpContext = 0);

// Text of any caught exception, as the user sees it.
QString errorText(const std::exception& error);

} // namespace common
