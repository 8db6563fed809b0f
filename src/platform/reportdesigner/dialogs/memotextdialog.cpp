/*
 * Edits a memo's plain text in a dialog beside a list of expressions. Double-clicking a list item
 * inserts that item's expression at the editor's cursor and gives the focus back to the editor.
 * Each row shows the expression in its left-to-right form but keeps the expression itself under
 * Qt::UserRole, so insertion never uses the displayed form. The caller reads the edited result
 * through text(), usually after the dialog is accepted.
 */
#include "platform/reportdesigner/dialogs/memotextdialog.h"

#include "common/help.h"
#include "common/textutil.h"

#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/plaintextedit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace reportdesigner {

MemoTextDialog::MemoTextDialog(const QString& text, const QStringList& expressions, QWidget* parent)
    : QDialog(parent), m_editor(new PlainTextEdit), m_list(new QListWidget)
{
    setProperty(common::kHelpSectionProperty, QString::fromLatin1(common::helpsection::kEditText));
    setObjectName(QStringLiteral("memoTextDialog"));
    setWindowTitle(texts::memoEditorCaption());
    m_editor->setPlainText(text);
    // Expressions read left to right in either language: in a right-to-left list the brackets and
    // quotes at their ends would otherwise take the list's direction ("["frxDBDataset1."TBLID]").
    for (const QString& expression : expressions) {
        auto* item = new QListWidgetItem(common::leftToRight(expression), m_list);
        // The row's text may differ from the expression after leftToRight, so the expression kept
        // here is the one that gets inserted.
        item->setData(Qt::UserRole, expression);
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { insertExpression(item->data(Qt::UserRole).toString()); });

    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel(texts::memoEditorFields()));
    sideLayout->addWidget(m_list);
    auto* splitter = new QSplitter;
    splitter->addWidget(m_editor);
    splitter->addWidget(side);
    // Extra width is shared three to two: resizing 100 pixels wider gives the editor 60 and the
    // list 40.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    layout->addWidget(buttons);
    resize(640, 360);
}

QString MemoTextDialog::text() const
{
    return m_editor->toPlainText();
}

void MemoTextDialog::setTextDirection(Qt::LayoutDirection direction)
{
    // Only the editor takes this direction; the expression list keeps its left-to-right rows.
    reportdesigner::setTextDirection(m_editor, direction);
}

void MemoTextDialog::insertExpression(const QString& expression)
{
    m_editor->insertPlainText(expression);
    // The double-click left the focus in the list, so typing goes on at the cursor only after the
    // focus is moved back here.
    m_editor->setFocus();
}

} // namespace reportdesigner
