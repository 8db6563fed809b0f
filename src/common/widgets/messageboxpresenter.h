#pragma once
// The stock message box of the programs with a user interface.

#include "common/messagedialog.h"

namespace common {

class MessageBoxPresenter final : public MessagePresenter {
public:
    int present(const QString& message, MessageKind kind, ButtonSet buttons, int helpContext) override;
};

} // namespace common
