#pragma once
// Records every message instead of showing it, and answers with a chosen result.

#include "common/messagedialog.h"

#include <QList>

namespace testsupport {

struct RecordedMessage {
    QString text;
    common::MessageKind kind;
    common::ButtonSet buttons;
};

class RecordingPresenter final : public common::MessagePresenter {
public:
    RecordingPresenter() { common::setMessagePresenter(this); }
    ~RecordingPresenter() override { common::setMessagePresenter(nullptr); }
    int present(const QString& message, common::MessageKind kind, common::ButtonSet buttons, int) override
    {
        messages.append({message, kind, buttons});
        return answer;
    }
    bool isInteractive() const override { return false; }

    QList<RecordedMessage> messages;
    int answer = common::mrOk;
};

} // namespace testsupport
