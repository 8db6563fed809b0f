#pragma once
// The designer's multi-line text fields (the in-place editor, the script, the memo text dialog).
// Qt 6.4's text control reads the first format of the data it pastes without looking whether there
// is one, and crashes on data that holds nothing: an empty clipboard under Ctrl+V, or X11's empty
// selection under a middle click. These fields take no such data.

#include "platform/report/model/memoview.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace reportdesigner {

// The direction a memo's text is edited in is the one it prints in: right to left when the memo
// says so, or when it leaves it to its text and the text starts with a right-to-left letter.
inline Qt::LayoutDirection editingDirection(const report::MemoView& memo)
{
    switch (memo.direction()) {
    case report::MemoView::Direction::RightToLeft:
        return Qt::RightToLeft;
    case report::MemoView::Direction::LeftToRight:
        return Qt::LeftToRight;
    case report::MemoView::Direction::Auto:
        break;
    }
    return memo.text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// Lays a text field's paragraphs out in a direction (the widget's own direction only mirrors its
// frame and scroll bars): lines start at the right-hand edge right to left. The plain text layout
// takes its alignment as it stands, so the start's side is named outright.
inline void setTextDirection(QPlainTextEdit* editor, Qt::LayoutDirection direction)
{
    editor->setLayoutDirection(direction);
    QTextOption option = editor->document()->defaultTextOption();
    option.setTextDirection(direction);
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    editor->document()->setDefaultTextOption(option);
}

class PlainTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source && !source->formats().isEmpty()) {
            QPlainTextEdit::insertFromMimeData(source);
        }
    }
};

} // namespace reportdesigner
