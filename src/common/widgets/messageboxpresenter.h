#pragma once
// The stock message box of the programs with a user interface. A message is a sentence, and
// after its first line break, the cause: the box shows the cause on its own line below the
// sentence. The box is laid out in the direction of the interface (right to left in Arabic), whatever
// the letters of one message are: a path or a name must not turn an Arabic box round.

#include "common/messagedialog.h"

#include <QHash>

#include <memory>

class QAbstractButton;
class QMessageBox;

namespace common {

// The box for one message, not shown yet; results receives the modal result of each button.
std::unique_ptr<QMessageBox> buildMessageBox(const QString& message, MessageKind kind, ButtonSet buttons,
                                             QHash<QAbstractButton*, int>* results);

class MessageBoxPresenter final : public MessagePresenter {
public:
    int present(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext) override;
};

} // namespace common
