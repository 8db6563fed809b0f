/*
 * Carries out the designer window's clipboard, dialog and page commands by calling on the window's
 * canvas, document, data tree and inspector. Copying turns the canvas selection into template
 * bytes on the clipboard, and pasting and duplicating hand such bytes back to the canvas's
 * pasteTemplate with an offset. Report edits run inside DesignDocument::change with a step text,
 * and only after their dialog is accepted, so a cancelled dialog changes nothing. Its only state
 * of its own is the folder of the last image read, which is where the next image choice starts.
 */
#include "platform/reportdesigner/window/editcommands.h"
#include "common/textutil.h"

#include "platform/report/model/imagedata.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/dialogs/memotextdialog.h"
#include "platform/reportdesigner/dialogs/previewdialog.h"
#include "platform/reportdesigner/dialogs/reportdatadialog.h"
#include "platform/reportdesigner/dialogs/variablesdialog.h"
#include "platform/reportdesigner/localedigits.h"
#include "platform/reportdesigner/plaintextedit.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/document/editoperations.h"
#include "platform/reportdesigner/inspector/datatree.h"
#include "platform/reportdesigner/inspector/objectinspector.h"
#include "platform/reportdesigner/window/designerhelp.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "platform/reportdesigner/window/filedialogprovider.h"

#include "common/help.h"
#include "common/messagedialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeData>

namespace reportdesigner {

using namespace report;

// Both accessors dereference the window's current document on every call without a null check, so
// they require a document to be present; nothing is cached between calls.
Report& EditCommands::report() const
{
    return *m_window.document()->report();
}

DesignDocument& EditCommands::document() const
{
    return *m_window.document();
}

void EditCommands::copy()
{
    // With an empty result the clipboard is left exactly as it was.
    const QByteArray data = m_window.canvas()->selectionAsTemplate();
    if (data.isEmpty()) {
        return;
    }
    // setMimeData hands ownership of the QMimeData to the clipboard, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kTemplateMimeType), data);
    // The same bytes as plain text let other programs see the template, and let pasteAt fall back
    // to text when the custom format is missing.
    mime->setText(QString::fromUtf8(data));
    QApplication::clipboard()->setMimeData(mime);
}

void EditCommands::cut()
{
    // Copy must run before the deletion, because it reads the very selection that deleteSelection
    // removes.
    copy();
    m_window.canvas()->deleteSelection();
}

void EditCommands::paste()
{
    // From a key or the menu: where the pointer is, when it is over the page.
    std::optional<QPointF> at;
    // QCursor::pos is in global screen coordinates; it is mapped into the viewport first, and into
    // scene coordinates only when it falls inside the viewport's rectangle.
    const QPoint pointer = m_window.canvas()->viewport()->mapFromGlobal(QCursor::pos());
    // A pointer outside the viewport, for example on a menu, leaves the point empty, so pasteAt
    // uses the one-grid-step offset.
    if (m_window.canvas()->viewport()->rect().contains(pointer)) {
        at = m_window.canvas()->mapToScene(pointer);
    }
    pasteAt(at);
}

void EditCommands::pasteAt(std::optional<QPointF> sheetPos)
{
    // With no clipboard data there is nothing to paste.
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime) {
        return;
    }
    // The custom format takes priority; trimmed plain text is the fallback, so a template pasted
    // as text from an editor works too.
    QByteArray data = mime->data(QLatin1String(kTemplateMimeType));
    if (data.isEmpty()) {
        data = mime->text().trimmed().toUtf8();
    }
    if (data.isEmpty()) {
        return;
    }
    // topLeft can stay empty even when the data parses, and then the default offset is used.
    std::optional<QPointF> topLeft;
    try {
        // Check first, so that text that is no template is reported without an undo step.
        topLeft = templateTopLeft(data);
    } catch (const std::exception&) {
        common::AppMessageDlg(texts::clipboardHasNoObjects(), common::MessageKind::Information, {common::Button::OK},
                              common::hcEditing);
        return;
    }
    // Never exactly on the objects copied, where it would look as if nothing happened.
    const double step = m_window.canvas()->gridStep();
    // The default offset is one grid step right and down; with a grid of 8 it is (8, 8).
    QPointF offset(step, step);
    const ReportPage* shown = m_window.canvas()->page();
    // Only a point inside the shown page's sheet counts. For example, a pointer at (120, 80) and a
    // copied top left at (40, 30) give an offset of (80, 50), which puts the corner under the
    // pointer.
    if (sheetPos && topLeft && shown &&
        QRectF(0, 0, shown->sheetWidth(), shown->sheetHeight()).contains(*sheetPos)) {
        offset = *sheetPos - *topLeft;
    }
    m_window.canvas()->pasteTemplate(data, offset);
}

void EditCommands::duplicate()
{
    // Duplicating skips the clipboard, so its contents stay untouched, and the copy always lands
    // one grid step right and down.
    const QByteArray data = m_window.canvas()->selectionAsTemplate();
    if (!data.isEmpty()) {
        const double step = m_window.canvas()->gridStep();
        m_window.canvas()->pasteTemplate(data, QPointF(step, step));
    }
}

void EditCommands::editMemoText()
{
    // value(0) gives null on an empty selection and the cast gives null for any other kind of
    // object, so only a memo that is the first selected object is edited.
    auto* memo = dynamic_cast<MemoView*>(m_window.canvas()->selection().value(0));
    if (!memo) {
        return;
    }
    // The insertable expressions are each data set field as [set."field"] and each variable as
    // [name]; for example, a set Orders with a field Total gives [Orders."Total"].
    QStringList expressions;
    for (const QString& dataSet : report().dataSetNames()) {
        for (const QString& field : m_window.dataTree()->fieldsOf(dataSet)) {
            expressions.append(QStringLiteral("[%1.\"%2\"]").arg(dataSet, field));
        }
    }
    for (const QString& name : report().variables().names()) {
        expressions.append(QLatin1Char('[') + name + QLatin1Char(']'));
    }
    MemoTextDialog dialog(memo->text(), expressions, &m_window);
    dialog.setTextDirection(editingDirection(*memo));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Name and text are captured before the change, and the memo is found again by name inside it
    // rather than through the pointer taken before the dialog ran; a name that no longer resolves
    // to a memo changes nothing.
    const QString name = memo->name();
    const QString text = dialog.text();
    document().change(texts::stepEditText(), [&] {
        if (auto* target = dynamic_cast<MemoView*>(report().findObject(name))) {
            target->setText(text);
        }
    });
    // Selects the memo again by name once the change has run.
    m_window.canvas()->setSelectedNames({name});
}

void EditCommands::previewReport()
{
    // Both preparing and fetching the result sit inside the try, so a failure in either shows the
    // error and no preview opens.
    PreparedReport prepared;
    try {
        report().prepare();
        prepared = report().prepared();
    } catch (const std::exception& error) {
        common::ShowErrorMessage(texts::cannotPreview().arg(common::isolated(common::errorText(error))), common::hcPreview);
        return;
    }
    PreviewDialog dialog(prepared, &m_window);
    dialog.exec();
}

void EditCommands::editVariables()
{
    // The report's variables are written only through applyTo, inside the change and after OK, so
    // a cancelled dialog leaves them as they were.
    VariablesDialog dialog(report().variables(), &m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    document().change(texts::withoutAccelerator(texts::cmdVariables()), [&] { dialog.applyTo(report().variables()); });
}

void EditCommands::editReportData()
{
    // The candidates are the report's data sets, followed by each set the data tree knows that the
    // report does not use yet, with no duplicates.
    QStringList candidates = report().dataSetNames();
    const auto& known = m_window.dataTree()->knownFields();
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (!candidates.contains(it.key())) {
            candidates.append(it.key());
        }
    }
    ReportDataDialog dialog(candidates, report().dataSetNames(), &m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QStringList chosen = dialog.chosen();
    // The chosen list replaces the report's data set names as a whole.
    document().change(texts::withoutAccelerator(texts::cmdReportData()), [&] { report().setDataSetNames(chosen); });
}

void EditCommands::addReportPage()
{
    document().change(texts::withoutAccelerator(texts::cmdAddPage()), [&] { addPage(report(), m_window.settings()); });
    // The last index is taken after the change, so it counts the page just added.
    m_window.canvas()->setPageIndex(int(report().reportPages().size()) - 1);
}

void EditCommands::deleteReportPage()
{
    ReportPage* shown = m_window.canvas()->page();
    // No shown page, or a report with fewer than two pages, leaves everything alone, so at least
    // one page always remains.
    if (!shown || report().reportPages().size() < 2) {
        return;
    }
    document().change(texts::withoutAccelerator(texts::cmdDeletePage()), [&] { report().removeObject(shown); });
}

void EditCommands::chooseGridStep()
{
    bool ok = false;
    const HelpSectionScope help(&m_window, common::helpsection::kGrid);
    // The range is 1 to 96 with one decimal, starting from the current step; a cancelled input
    // leaves ok false and the grid as it was.
    const double step = QInputDialog::getDouble(&m_window, texts::gridStepCaption(), shownDigits(texts::gridStepLabel()),
                                                m_window.canvas()->gridStep(), 1, 96, 1, &ok);
    if (ok) {
        m_window.canvas()->setGridStep(step);
    }
}

void EditCommands::chooseImage(const QString& key)
{
    // Starts in the folder of the last image read successfully, or in the home folder the first
    // time.
    const QString folder = m_imageDir.isEmpty() ? QDir::homePath() : m_imageDir;
    QString path;
    {
        // The braces end the help scope as soon as the file dialog returns, before any error
        // message below.
        const HelpSectionScope help(&m_window, common::helpsection::kPictures);
        path =
            m_window.fileDialogs()->openFileName(&m_window, texts::chooseImageCaption(), folder, texts::imageFilter());
    }
    if (path.isEmpty()) {
        return;
    }
    QByteArray bytes;
    // A file that cannot be read shows its error and keeps neither the folder nor any value.
    try {
        bytes = report::readImageFile(path);
    } catch (const std::exception& error) {
        common::ShowErrorMessage(common::errorText(error), common::hcPictures);
        return;
    }
    // The folder is remembered only after a successful read.
    m_imageDir = QFileInfo(path).absolutePath();
    m_window.inspector()->setValue(key, bytes);
}

} // namespace reportdesigner
