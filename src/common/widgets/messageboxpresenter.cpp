#include "common/widgets/messageboxpresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

} // namespace

int MessageBoxPresenter::present(const QString& message, MessageKind kind, ButtonSet buttons, int)
{
    QMessageBox box(iconOf(kind), QApplication::applicationDisplayName(), message);
    QHash<QAbstractButton*, int> results;
    for (int i = 0; i < 12; ++i) {
        const auto b = static_cast<Button>(i);
        if (!buttons.contains(b)) {
            continue;
        }
        QAbstractButton* added = nullptr;
        if (b == Button::All) {
            added = box.addButton(QMessageBox::tr("All"), QMessageBox::AcceptRole);
        } else {
            added = box.addButton(standardButton(b));
        }
        results.insert(added, modalResultOf(b));
    }
    Button def{};
    if (defaultButton(buttons, &def)) {
        box.setDefaultButton(qobject_cast<QPushButton*>(box.button(standardButton(def))));
    }
    box.exec();
    return results.value(box.clickedButton(), mrCancel);
}

} // namespace common
