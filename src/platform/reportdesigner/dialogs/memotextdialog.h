#pragma once
// The memo text editor: the text with the report's fields and variables beside it, inserted at the
// cursor as expressions by a double-click.

#include <QDialog>

class QListWidget;
class QPlainTextEdit;

namespace reportdesigner {

class MemoTextDialog : public QDialog {
    Q_OBJECT
public:
    // expressions: what the list offers, e.g. [frxDBDataset1."TrkPlate"] and [vOwnerName].
    MemoTextDialog(const QString& text, const QStringList& expressions, QWidget* parent = nullptr);

    QString text() const;
    // The direction the text is written in (the memo's), whatever the interface's.
    void setTextDirection(Qt::LayoutDirection direction);
    void insertExpression(const QString& expression);
    QPlainTextEdit* editor() const { return m_editor; }
    QListWidget* expressionList() const { return m_list; }

private:
    QPlainTextEdit* m_editor;
    QListWidget* m_list;
};

} // namespace reportdesigner
