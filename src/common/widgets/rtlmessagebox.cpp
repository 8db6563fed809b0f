/*
 * Builds a right-to-left message dialog by hand, without layouts. Sizes are derived from the
 * font's average character size, and the text is word-wrapped at half the screen width. The icon,
 * label and buttons are then placed at fixed positions from the right edge. Each button ends the
 * dialog with its modal result through done(), except Help, which opens the help file. Enter and
 * Escape act through default and cancel buttons that are chosen by fixed preference lists.
 * RtlMessageDlgPos creates, positions and runs the dialog modally, then deletes it.
 */
#include "common/widgets/rtlmessagebox.h"

#include "common/help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace common {

namespace {

// a * b / c rounded to the nearest integer.
int mulDiv(int a, int b, int c)
{
    // Computed in double so a*b cannot overflow; lround rounds halves away from zero: mulDiv(8, 7,
    // 4) = 14.
    return int(std::lround(double(a) * b / c));
}

// name becomes the button's object name, caption its shown text.
struct ButtonInfo {
    const char* name;
    const char* caption;
};

// Names and captions by button number; the results are those of the dispatcher.
constexpr ButtonInfo kButtons[] = {
    {"Yes", "نعم"},      {"No", "لا"},        {"OK", "موافق"}, {"Cancel", "إلغاء الأمر"}, {"Abort", "انهاء"},
    {"Retry", "محاولة"}, {"Ignore", "تجاوز"}, {"All", "الكل"}, {"NoToAll", "لا للكل"},    {"YesToAll", "نعم للكل"},
    {"Help", "تعليمات"}, {"Close", "إغلاق"},
};

QString titleOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("تحذير");
    case MessageKind::Error:
        return QStringLiteral("خطأ");
    case MessageKind::Information:
        return QStringLiteral("معلومات");
    case MessageKind::Confirmation:
        return QStringLiteral("موافقة");
    case MessageKind::Custom:
        break;
    }
    // Custom boxes take the application's display name as title.
    return QApplication::applicationDisplayName();
}

// Returns false for Custom and leaves icon untouched; the box is then laid out without an icon.
bool iconOf(MessageKind kind, QStyle::StandardPixmap* icon)
{
    switch (kind) {
    case MessageKind::Warning:
        *icon = QStyle::SP_MessageBoxWarning;
        return true;
    case MessageKind::Error:
        *icon = QStyle::SP_MessageBoxCritical;
        return true;
    case MessageKind::Information:
        *icon = QStyle::SP_MessageBoxInformation;
        return true;
    case MessageKind::Confirmation:
        *icon = QStyle::SP_MessageBoxQuestion;
        return true;
    case MessageKind::Custom:
        break;
    }
    return false;
}

// Returns the first button of order that is in made, or null: in a Yes/No box, OK is absent and
// Yes is found.
QPushButton* firstPresent(const QList<QPair<Button, QPushButton*>>& made, std::initializer_list<Button> order)
{
    // The rule names one button per step; a named button that is not in the box ends the search.
    for (Button b : order) {
        for (const auto& [button, widget] : made) {
            if (button == b) {
                return widget;
            }
        }
    }
    return nullptr;
}

} // namespace

// Help is opened through m_openUrl, which starts as QDesktopServices::openUrl.
TMessageForm::TMessageForm(QWidget* parent)
    : QDialog(parent), m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    // Its help is its own help file at its context, which F1 opens as the Help button does.
    setProperty(kOwnHelpKeyProperty, true);
}

QUrl TMessageForm::helpUrl() const
{
    return common::helpUrl(m_helpFile, m_helpContext);
}

void TMessageForm::showHelp()
{
    const QUrl url = helpUrl();
    // A missing manual would leave the desktop's opener with nothing to show and the user with no sign.
    if ((url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) || !m_openUrl(url)) {
        // The beep also sounds when the opener reports failure.
        QApplication::beep();
    }
}

void TMessageForm::keyPressEvent(QKeyEvent* event)
{
    // Only plain F1; with a modifier the key goes on to QDialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp();
        event->accept();
        return;
    }
    // Handled before QDialog, whose Escape would reject with 0 instead of a button's result.
    if (event->key() == Qt::Key_Escape) {
        // Escape answers with the cancel button, and does nothing in a box without one.
        if (m_cancel) {
            m_cancel->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TMessageForm* CreateRtlMessageDialog(const QString& message, MessageKind kind, ButtonSet buttons)
{
    // The active window may be null; the caller owns the box.
    auto* box = new TMessageForm(QApplication::activeWindow());
    box->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    box->setLayoutDirection(Qt::RightToLeft);
    box->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);

    // Average character size of the box's font.
    const QFontMetrics metrics(box->font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Average width over 52 letters, truncated: an advance of 364 px gives x = 7.
    const int x = metrics.horizontalAdvance(alphabet) / 52;
    const int y = metrics.height();
    // Horizontal sizes are quarters of x, vertical ones eighths of y. With x = 7 and y = 16:
    // margins 14 and 16, spacings 18 and 20, buttons 88 by 28, 7 apart.
    const int horizontalMargin = mulDiv(8, x, 4);
    const int verticalMargin = mulDiv(8, y, 8);
    const int horizontalSpacing = mulDiv(10, x, 4);
    const int verticalSpacing = mulDiv(10, y, 8);
    const int buttonWidth = mulDiv(50, x, 4);
    const int buttonHeight = mulDiv(14, y, 8);
    const int buttonSpacing = mulDiv(4, x, 4);

    // 1024 by 768 is used when there is no primary screen.
    const QRect screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    // With height 0 and word wrap, the rectangle returned gives the height the text needs at half
    // the screen width.
    const QRect textRect =
        metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, message);
    // The rectangle starts at 0 and right() is inclusive, so right()+1 is the width.
    const int textWidth = textRect.right() + 1;
    const int textHeight = textRect.bottom() + 1;

    QStyle::StandardPixmap icon{};
    const bool hasIcon = iconOf(kind, &icon);
    int blockWidth = textWidth;
    int blockHeight = textHeight;
    if (hasIcon) {
        // Room for the 32-pixel icon and the spacing beside it.
        blockWidth += 32 + horizontalSpacing;
        blockHeight = std::max(blockHeight, 32);
    }
    const int count = buttons.count();
    // Two buttons of 88 with spacing 7 give 183.
    const int groupWidth = count == 0 ? 0 : buttonWidth * count + buttonSpacing * (count - 1);
    const int clientWidth = std::max(blockWidth, groupWidth) + 2 * horizontalMargin;
    // Text block, one row of buttons, the spacing between them and a margin above and below.
    const int clientHeight = blockHeight + buttonHeight + verticalSpacing + 2 * verticalMargin;
    box->setFixedSize(clientWidth, clientHeight);
    // The frame is the window system's; the box's own size stands for its outer size here.
    const int outerWidth = clientWidth;
    // Centred on the primary screen; RtlMessageDlgPos may move it afterwards.
    box->move(screen.width() / 2 - outerWidth / 2, screen.height() / 2 - clientHeight / 2);
    box->setWindowTitle(titleOf(kind));

    // Without an icon the label is centred horizontally.
    int labelOffset = (outerWidth - textWidth) / 2;
    if (hasIcon) {
        auto* image = new QLabel(box);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(box->style()->standardIcon(icon, nullptr, box).pixmap(32, 32));
        // Child geometry does not mirror with the layout direction, so the icon is placed from the
        // right edge by hand.
        image->setGeometry(outerWidth - 50, verticalMargin, 32, 32);
        labelOffset = 65;
    }
    auto* label = new QLabel(message, box);
    label->setObjectName(QStringLiteral("Message"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label's right edge sits labelOffset from the box's right edge.
    label->setGeometry(outerWidth - textWidth - labelOffset, verticalMargin, textWidth, textHeight);

    // Buttons in number order, placed from the right.
    QList<QPair<Button, QPushButton*>> made;
    // Left edge of the rightmost button, so that the group is centred: width 300 and group 183
    // give 300 - 58 - 88 = 154.
    int left = clientWidth - (clientWidth - groupWidth) / 2 - buttonWidth;
    for (int i = 0; i < 12; ++i) {
        const auto b = static_cast<Button>(i);
        if (!buttons.contains(b)) {
            continue;
        }
        auto* button = new QPushButton(QString::fromUtf8(kButtons[i].caption), box);
        button->setObjectName(QString::fromLatin1(kButtons[i].name));
        // Focus never makes a button the default; only m_default answers Enter.
        button->setAutoDefault(false);
        button->setGeometry(left, blockHeight + verticalMargin + verticalSpacing, buttonWidth, buttonHeight);
        left -= buttonWidth + buttonSpacing;
        const int result = modalResultOf(b);
        if (b == Button::Help) {
            // Help leaves the box open.
            QObject::connect(button, &QPushButton::clicked, box, &TMessageForm::showHelp);
        } else {
            // exec() returns the result given to done().
            QObject::connect(button, &QPushButton::clicked, box, [box, result] { box->done(result); });
        }
        made.append({b, button});
    }
    // Enter presses the first present of OK, Yes, Retry.
    box->m_default = firstPresent(made, {Button::OK, Button::Yes, Button::Retry});
    if (box->m_default) {
        box->m_default->setDefault(true);
    }
    // Escape presses Cancel, else No, else OK; in an Abort/Retry/Ignore box none exists and Escape
    // does nothing.
    box->m_cancel = firstPresent(made, {Button::Cancel, Button::No, Button::OK});
    return box;
}

int RtlMessageDlgPos(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext, int x, int y,
                     const QString& helpFile)
{
    // The dialog and its child widgets are deleted when exec() has returned.
    std::unique_ptr<TMessageForm> box(CreateRtlMessageDialog(message, kind, buttons));
    box->setHelpContext(helpContext);
    box->setHelpFile(helpFile);
    // A negative coordinate keeps the centred position on that axis.
    if (x >= 0) {
        box->move(x, box->y());
    }
    if (y >= 0) {
        box->move(box->x(), y);
    }
    return box->exec();
}

int RtlMessageDlg(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext)
{
    // -1 on both axes keeps the box centred on the screen.
    return RtlMessageDlgPos(message, kind, buttons, helpContext, -1, -1);
}

} // namespace common
