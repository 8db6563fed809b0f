#include "common/widgets/messageboxpresenter.h"

#include "common/help.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace common {

namespace {

QMessageBox::StandardButton standardButton(Button b)
{
    switch (b) {
    case Button::Yes:
        return QMessageBox::Yes;
    case Button::No:
        return QMessageBox::No;
    case Button::OK:
        return QMessageBox::Ok;
    case Button::Cancel:
        return QMessageBox::Cancel;
    case Button::Abort:
        return QMessageBox::Abort;
    case Button::Retry:
        return QMessageBox::Retry;
    case Button::Ignore:
        return QMessageBox::Ignore;
    case Button::All:
        return QMessageBox::YesToAll; // replaced below by a plain "All" button
    case Button::NoToAll:
        return QMessageBox::NoToAll;
    case Button::YesToAll:
        return QMessageBox::YesToAll;
    case Button::Help:
        return QMessageBox::Help;
    case Button::Close:
        return QMessageBox::Close;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Custom:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// The sentence and the cause, split at the first line break (CR LF as the messages have it, or LF).
QPair<QString, QString> sentenceAndCause(const QString& message)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    const QRegularExpressionMatch found = lineBreak.match(message);
    if (!found.hasMatch()) {
        return {message, {}};
    }
    QString cause = message.mid(found.capturedEnd());
    cause.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (cause.startsWith(QLatin1Char('\n'))) {
        cause.remove(0, 1);
    }
    return {message.left(found.capturedStart()), cause};
}

// Each line reads in its own direction and lines up the way the box reads: an English cause under an
// Arabic sentence keeps its full stop on the right and starts at the right edge, an English sentence
// in an Arabic box its full stop at its end. The mark in front sets the line's direction for the
// label, the isolate keeps the line's own order inside.
QString isolatedLines(const QString& text, Qt::LayoutDirection direction)
{
    const QChar mark(direction == Qt::RightToLeft ? 0x200F : 0x200E);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (!line.isEmpty()) {
            line = QString(mark) + QChar(0x2068) + line + QChar(0x2069);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

std::unique_ptr<QMessageBox> buildMessageBox(const QString& message, MessageKind kind, ButtonSet buttons,
                                             QHash<QAbstractButton*, int>* results)
{
    const auto [sentence, cause] = sentenceAndCause(message);
    auto box = std::make_unique<QMessageBox>(iconOf(kind), QApplication::applicationDisplayName(), QString());
    // A message may quote outside text (a file name, a database's words): never markup.
    box->setTextFormat(Qt::PlainText);
    // A path or a database's words in a message are often what the user needs to copy.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Icon, text and buttons mirror with the interface; the labels' leading alignment then sits at
    // the right.
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    box->setLayoutDirection(direction);
    box->setText(isolatedLines(sentence, direction));
    if (!cause.isEmpty()) {
        box->setInformativeText(isolatedLines(cause, direction));
    }
    for (int i = 0; i < 12; ++i) {
        const auto b = static_cast<Button>(i);
        if (!buttons.contains(b)) {
            continue;
        }
        QAbstractButton* added = nullptr;
        if (b == Button::All) {
            added = box->addButton(QMessageBox::tr("All"), QMessageBox::AcceptRole);
        } else {
            added = box->addButton(standardButton(b));
        }
        results->insert(added, modalResultOf(b));
    }
    Button def{};
    if (defaultButton(buttons, &def)) {
        box->setDefaultButton(qobject_cast<QPushButton*>(box->button(standardButton(def))));
    }
    return box;
}

int MessageBoxPresenter::present(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext)
{
    QHash<QAbstractButton*, int> results;
    const std::unique_ptr<QMessageBox> box = buildMessageBox(message, kind, buttons, &results);
    // F1 in the box opens the manual where it speaks of this message (the help key of the program
    // reads the property).
    const QString section = helpSection(helpContext);
    box->setProperty(kHelpSectionProperty, section.isEmpty() ? QString::fromLatin1(helpsection::kMessages) : section);
    box->exec();
    return results.value(box->clickedButton(), mrCancel);
}

} // namespace common
