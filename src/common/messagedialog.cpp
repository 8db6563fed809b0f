/*
 * Routes every message to one presenter chosen per call. The choice is the installed presenter, or
 * the right-to-left one while UseRtlMessageBox is set and one is installed. Standard error takes
 * over when no presenter is installed, or when an interactive one meets MORVENDA_NONINTERACTIVE=1.
 * The standard error presenter answers at once with the result of the default button. Presenters
 * are held as raw pointers that the installer keeps alive.
 */
#include "common/messagedialog.h"

#include "common/error.h"

#include <cstdio>

namespace common {

bool UseRtlMessageBox = false;

namespace {
// Not owned: an installed presenter must outlive its use or be replaced with nullptr first.
MessagePresenter* g_presenter = nullptr;
MessagePresenter* g_rtlPresenter = nullptr;

bool nonInteractive()
{
    // Only exactly "1" counts; any other value, or an unset variable, keeps interactive presenters
    // in use. Read again for each message.
    return qEnvironmentVariable("MORVENDA_NONINTERACTIVE") == QStringLiteral("1");
}
} // namespace

MessagePresenter::~MessagePresenter() = default;

int ButtonSet::count() const
{
    int n = 0;
    // Counts the bits of the twelve defined buttons; bits above 11 are ignored.
    for (int i = 0; i < 12; ++i) {
        n += (m_bits >> i) & 1;
    }
    return n;
}

int modalResultOf(Button b)
{
    // Indexed by the Button value, so its order must follow that enum; Help maps to mrNone.
    static constexpr int results[] = {mrYes,    mrNo,  mrOk,      mrCancel,   mrAbort, mrRetry,
                                      mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone,  mrClose};
    return results[static_cast<int>(b)];
}

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Confirmation:
        return QStringLiteral("confirmation");
    case MessageKind::Custom:
        return QStringLiteral("custom");
    }
    // Reached only for a value outside the enum, which the switch does not cover.
    return QStringLiteral("custom");
}

bool defaultButton(ButtonSet buttons, Button* out)
{
    // Priority order. Example: {Yes, No, Retry} picks Yes; {Cancel, Ignore} picks none.
    for (Button b : {Button::OK, Button::Yes, Button::Retry}) {
        if (buttons.contains(b)) {
            *out = b;
            return true;
        }
    }
    return false;
}

int StderrPresenter::present(const QString& message, MessageKind kind, ButtonSet buttons, int)
{
    // Written as UTF-8 in one call and flushed at once, so the line appears before the program
    // goes on.
    const QByteArray line = (kindName(kind) + QStringLiteral(": ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    Button b{};
    if (defaultButton(buttons, &b)) {
        return modalResultOf(b);
    }
    // No default button: the box could only be closed, which answers Cancel.
    return mrCancel;
}

void setMessagePresenter(MessagePresenter* presenter)
{
    g_presenter = presenter;
}

void setRtlMessagePresenter(MessagePresenter* presenter)
{
    g_rtlPresenter = presenter;
}

int AppMessageDlg(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext)
{
    // Lives for the whole process, so the fallback pointer never dangles.
    static StderrPresenter stderrPresenter;
    MessagePresenter* presenter = g_presenter;
    if (UseRtlMessageBox && g_rtlPresenter) {
        presenter = g_rtlPresenter;
    }
    // Unattended runs never block on a box, whatever presenter a program installed.
    if (presenter == nullptr || (presenter->isInteractive() && nonInteractive())) {
        presenter = &stderrPresenter;
    }
    return presenter->present(message, kind, buttons, helpContext);
}

QString errorText(const std::exception& error)
{
    // An own error gives its QString directly, without a round trip through the UTF-8 copy behind
    // what().
    if (const auto* own = dynamic_cast<const Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

int ShowErrorMessage(const std::exception& error)
{
    return ShowErrorMessage(errorText(error));
}

int ShowErrorMessage(const QString& message, int helpContext)
{
    return AppMessageDlg(message, MessageKind::Error, {Button::OK}, helpContext);
}

} // namespace common
