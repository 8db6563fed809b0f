#pragma once
// The report script's editor. The script is stored with the template, never run; the text goes
// into the report when the editor loses the focus (one undo step) and before every save.

#include "platform/reportdesigner/plaintextedit.h"

namespace reportdesigner {

class ScriptEditor : public PlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget* parent = nullptr) : PlainTextEdit(parent)
    {
        setObjectName(QStringLiteral("scriptEditor"));
        setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        setFont(font);
    }

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        emit editingFinished();
    }
};

} // namespace reportdesigner
