#pragma once
// The designer's multi-line text fields (the in-place editor, the script, the memo text dialog).
// Qt 6.4's text control reads the first format of the data it pastes without looking whether there
// is one, and crashes on data that holds nothing: an empty clipboard under Ctrl+V, or X11's empty
// selection under a middle click. These fields take no such data.

#include <QMimeData>
#include <QPlainTextEdit>

namespace reportdesigner {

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
