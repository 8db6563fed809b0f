#include "designer/designerhost.h"

#include "common/help.h"
#include "common/terminationsignals.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/reportdesigner/canvas/canvasitems.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/canvas/ruler.h"
#include "platform/reportdesigner/dialogs/templatecheckpanel.h"
#include "platform/reportdesigner/inspector/objectinspector.h"
#include "platform/reportdesigner/interfacelanguage.h"
#include "platform/reportdesigner/localedigits.h"
#include "platform/reportdesigner/recovery/recoverystore.h"
#include "platform/reportdesigner/window/designerhelp.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "platform/reportdesigner/window/filedialogprovider.h"
#include "platform/reportdesigner/window/templatefiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QSaveFile>
#include <QTableWidget>
#include <QStatusBar>
#include <QScrollBar>
#include <QToolBar>
#include <QTimer>
#include <QToolBar>

namespace designer {

QString ticketFileFilter()
{
    return QStringLiteral("Kestrova Ticket(*.tkt)|*.tkt");
}

QString captionPrefix()
{
    return QStringLiteral("Morvenda - ");
}

QString manualFile()
{
    // The interface is laid out right to left exactly when it speaks Arabic (applyInterfaceLanguage).
    return common::manualFile(QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("ar")
                                                                                    : QStringLiteral("en"));
}

void installHelpKey()
{
    reportdesigner::installHelpKey(manualFile());
}

namespace {
// The designer's per-user preferences (recent files, layout, language).
const QString kPreferencesOrganization = QStringLiteral("Dalvoren");
const QString kPreferencesApplication = QStringLiteral("MorvendaDesigner");
} // namespace

void applyInterfaceLanguage()
{
    reportdesigner::applyLanguage(reportdesigner::storedLanguage(kPreferencesOrganization, kPreferencesApplication));
    reportdesigner::readTypedDigitsInTheLocale(QCoreApplication::instance());
}

reportdesigner::DesignerSettings DesignerComponent::settings() const
{
    using reportdesigner::Restriction;
    reportdesigner::DesignerSettings s;
    s.restrictions = Restriction::DontCreateReport | Restriction::DontPreviewReport | Restriction::DontEditVariables |
                     Restriction::DontEditReportData | Restriction::DontEditInternalDatasets;
    s.defaultFontFamily = QStringLiteral("Arial");
    s.defaultFontHeight = -13;
    s.defaultFontStyle = 0;
    s.defaultTextColor = QColor(Qt::black);
    s.defaultPaperName = QStringLiteral("A4");
    s.defaultLandscape = false;
    s.defaultLeftMargin = s.defaultTopMargin = s.defaultRightMargin = s.defaultBottomMargin = 10;
    s.gradientStart = GradientStart;
    s.gradientEnd = GradientEnd;
    s.templatesExt = TemplatesExt;
    s.fileFilter = ticketFileFilter();
    s.openDir = OpenDir;
    s.saveDir = SaveDir;
    s.captionPrefix = captionPrefix();
    s.manualFile = manualFile();
    s.settingsOrganization = kPreferencesOrganization;
    s.settingsApplication = kPreferencesApplication;
    s.recoveryFolder = reportdesigner::RecoveryStore::defaultFolder();
    s.recoveryTemplate = MultiWeighing ? QStringLiteral("multi") : QStringLiteral("single");
    s.recoveryTemplateTitle = MultiWeighing ? QCoreApplication::translate("designer", "multi-weighing ticket")
                                            : QCoreApplication::translate("designer", "single-weighing ticket");
    // A copy from before copies named their ticket counts as the ticket the designer opens by default.
    s.recoveryTakesUnnamedCopies = !MultiWeighing;
    return s;
}

void closeModalDialogs(const QWidget* keep)
{
    // Menus open on top of one another; each close uncovers the next.
    for (int depth = 0; depth < 16 && QApplication::activePopupWidget(); ++depth) {
        QApplication::activePopupWidget()->close();
    }
    // Only dialogs: a window that is not one (the designer's own, modal while it runs) has its own
    // way to end a session, and closing it like a person would ask about its unsaved changes.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == keep || !widget->isVisible()) {
            continue;
        }
        if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            // Ends the dialog's own event loop as its Cancel would.
            dialog->reject();
        }
    }
}

namespace {

// A termination signal while the designer is open: the unsaved work goes into the recovery copy,
// every dialog in the way is closed (also ones that open while the window winds down), and the
// window closes, so that the launch returns and the database is closed in order.
void endOnTermination(reportdesigner::DesignerWindow& window)
{
    window.files()->endSession();
    closeModalDialogs(&window);
    auto* sweep = new QTimer(&window);
    QObject::connect(sweep, &QTimer::timeout, &window, [&window] { closeModalDialogs(&window); });
    sweep->start(50);
}

const char* directionName(Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? "rtl" : "ltr";
}

QJsonArray rectOf(const QRect& r)
{
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

QRect inWindow(const QWidget& window, const QWidget* widget, const QRect& r)
{
    return QRect(widget->mapTo(&window, r.topLeft()), r.size());
}

// What a person's hands work on, for desktop tests to find and check it: where the sheet's objects,
// the inspector's fields, the insert buttons and the panels lie in the window, what is selected and
// edited in place, the paper, the horizontal ruler's greatest number, what lies beyond the sheet and
// the manual's section of what has the keyboard.
void addWorkState(const reportdesigner::DesignerWindow& window, QJsonObject& state)
{
    reportdesigner::DesignCanvas* canvas = window.canvas();
    QJsonObject objects;
    QJsonArray stack; // views as drawn, the one on top last
    const QWidget* viewport = canvas->viewport();
    for (const QGraphicsItem* item : canvas->scene()->items(Qt::AscendingOrder)) {
        const auto* drawn = dynamic_cast<const reportdesigner::ObjectItem*>(item);
        if (!drawn) {
            continue;
        }
        const report::ReportObject* object = drawn->object();
        const QString kind = object->isBand() ? QStringLiteral("band")
                             : object->isMemo() ? QStringLiteral("memo")
                                                : QStringLiteral("view");
        objects[object->name()] =
            QJsonObject{{QStringLiteral("rect"), rectOf(inWindow(window, viewport, canvas->viewportRectOf(object)))},
                        {QStringLiteral("kind"), kind},
                        {QStringLiteral("parent"), object->parent() ? object->parent()->name() : QString()}};
        if (object->isView()) {
            stack.append(object->name());
        }
    }
    state[QStringLiteral("objects")] = objects;
    state[QStringLiteral("stack")] = stack;
    QJsonArray selected;
    for (const report::ReportObject* object : canvas->selection()) {
        QJsonObject entry{{QStringLiteral("name"), object->name()},
                          {QStringLiteral("left"), object->left()},
                          {QStringLiteral("top"), object->top()},
                          {QStringLiteral("width"), object->width()},
                          {QStringLiteral("height"), object->height()}};
        if (const auto* memo = dynamic_cast<const report::MemoView*>(object)) {
            entry[QStringLiteral("text")] = memo->text();
        }
        // From its right-hand edge, as drawn, to the printable area's right-hand edge.
        if (const report::ReportPage* page = canvas->page()) {
            entry[QStringLiteral("right")] = page->leftMarginMm() * report::kUnitsPerMm + page->contentWidth() -
                                             canvas->sheetRectOf(object).right();
        }
        selected.append(entry);
    }
    state[QStringLiteral("selected")] = selected;
    state[QStringLiteral("editing")] = canvas->isEditingText();
    state[QStringLiteral("editorText")] = canvas->textEditor() ? canvas->textEditor()->toPlainText() : QString();
    state[QStringLiteral("editorDirection")] =
        canvas->textEditor() ? QLatin1String(directionName(canvas->textEditor()->layoutDirection())) : QLatin1String("");
    // The Edit Text dialog, while it is open: the direction its text is written in.
    QString dialogDirection;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QStringLiteral("memoTextDialog")) {
            if (const auto* editor = widget->findChild<QPlainTextEdit*>()) {
                dialogDirection = QLatin1String(directionName(editor->layoutDirection()));
            }
        }
    }
    state[QStringLiteral("textDialogDirection")] = dialogDirection;
    state[QStringLiteral("canvasViewport")] =
        rectOf(inWindow(window, canvas->viewport(), canvas->viewport()->rect()));
    const QScrollBar* vertical = canvas->verticalScrollBar();
    state[QStringLiteral("verticalScrollBar")] =
        vertical->isVisible() ? rectOf(inWindow(window, vertical, vertical->rect())) : QJsonArray();
    if (const report::ReportPage* page = canvas->page()) {
        state[QStringLiteral("paper")] = page->paperName();
    }
    QJsonArray outside;
    for (const QString& name : canvas->outsideSheet()) {
        outside.append(name);
    }
    state[QStringLiteral("outside")] = outside;
    if (const auto* ruler = window.findChild<reportdesigner::Ruler*>(QStringLiteral("horizontalRuler"))) {
        double greatest = 0;
        // The numbered marks: where each lies across the window, the number it reads and its text.
        QJsonArray marks;
        for (const reportdesigner::Ruler::Mark& mark : ruler->marks()) {
            if (!mark.label.isEmpty()) {
                const double value = reportdesigner::readTypedNumber(mark.label, ruler->locale()).value;
                greatest = std::max(greatest, value);
                marks.append(QJsonArray{ruler->mapTo(&window, QPoint(mark.position, 0)).x(), value, mark.label});
            }
        }
        state[QStringLiteral("rulerTo")] = greatest;
        state[QStringLiteral("rulerMarks")] = marks;
    }
    QJsonObject fields;
    const reportdesigner::ObjectInspector* inspector = window.inspector();
    for (int row = 0; row < inspector->rowCount(); ++row) {
        const QWidget* editor = inspector->cellWidget(row, 1);
        if (editor && editor->isVisible() && editor->objectName().startsWith(QStringLiteral("property_"))) {
            fields[editor->objectName().mid(9)] = rectOf(inWindow(window, editor, editor->rect()));
        }
    }
    state[QStringLiteral("inspector")] = fields;
    // The numbers the window shows, as it shows them: the inspector's fields, the zoom box, the
    // status bar and the check's summary.
    QJsonArray numbers;
    for (int row = 0; row < inspector->rowCount(); ++row) {
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(inspector->cellWidget(row, 1))) {
            numbers.append(spin->text());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(inspector->cellWidget(row, 1))) {
            numbers.append(combo->currentText());
        }
    }
    if (const auto* zoom = window.findChild<QComboBox*>(QStringLiteral("zoomBox"))) {
        numbers.append(zoom->currentText());
    }
    for (const QLabel* label : window.statusBar()->findChildren<QLabel*>()) {
        numbers.append(label->text());
    }
    numbers.append(window.checkPanel()->summary());
    state[QStringLiteral("numbers")] = numbers;
    QJsonObject buttons;
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        for (QAction* act : bar->actions()) {
            if (const QWidget* button = bar->widgetForAction(act); button && button->isVisible()) {
                buttons[act->objectName()] = rectOf(inWindow(window, button, button->rect()));
            }
        }
    }
    state[QStringLiteral("buttons")] = buttons;
    QJsonObject docks;
    for (const QDockWidget* dock : window.findChildren<QDockWidget*>()) {
        if (dock->isVisible()) {
            docks[dock->objectName()] = rectOf(inWindow(window, dock, dock->rect()));
        }
    }
    state[QStringLiteral("docks")] = docks;
    // The manual's section F1 opens now, so that a test knows where the keyboard is before it asks.
    state[QStringLiteral("helpSection")] = window.manualSectionOfFocus();
}

// What a person reads in the menu or dialog in front of the window: its title and direction, the
// texts its labels, lists and tables hold (as held, with their direction marks), and a menu's entries
// with their keys; and where the menu bar's menus lie, so that a test can open each with the mouse.
void addShownPopup(const reportdesigner::DesignerWindow& window, QJsonObject& state)
{
    QJsonArray menus;
    for (QAction* act : window.menuBar()->actions()) {
        const QPoint centre = window.menuBar()->mapTo(&window, window.menuBar()->actionGeometry(act).center());
        menus.append(QJsonObject{{QStringLiteral("title"), act->text()},
                                 {QStringLiteral("x"), centre.x()},
                                 {QStringLiteral("y"), centre.y()}});
    }
    state[QStringLiteral("menus")] = menus;
    QWidget* shown = QApplication::activePopupWidget();
    if (!shown) {
        shown = QApplication::activeModalWidget();
    }
    // The designer's own window runs modal itself: only what lies in front of it counts.
    if (!shown || shown == &window) {
        return;
    }
    QJsonObject popup;
    popup[QStringLiteral("kind")] = QLatin1String(shown->metaObject()->className());
    popup[QStringLiteral("title")] = shown->windowTitle();
    popup[QStringLiteral("direction")] = QLatin1String(directionName(shown->layoutDirection()));
    QJsonArray texts;
    if (const auto* menu = qobject_cast<QMenu*>(shown)) {
        popup[QStringLiteral("title")] = menu->title();
        for (QAction* act : menu->actions()) {
            if (!act->isSeparator()) {
                const QPoint centre = window.mapFromGlobal(menu->mapToGlobal(menu->actionGeometry(act).center()));
                texts.append(QJsonObject{{QStringLiteral("text"), act->text()},
                                         {QStringLiteral("keys"), act->shortcut().toString(QKeySequence::NativeText)},
                                         {QStringLiteral("x"), centre.x()},
                                         {QStringLiteral("y"), centre.y()}});
            }
        }
    }
    for (const QLabel* label : shown->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    for (const QListWidget* list : shown->findChildren<QListWidget*>()) {
        for (int row = 0; row < list->count(); ++row) {
            texts.append(list->item(row)->text());
        }
    }
    for (const QTableWidget* table : shown->findChildren<QTableWidget*>()) {
        for (int row = 0; row < table->rowCount(); ++row) {
            QJsonArray cells;
            for (int column = 0; column < table->columnCount(); ++column) {
                cells.append(table->item(row, column) ? table->item(row, column)->text() : QString());
            }
            texts.append(cells);
        }
    }
    popup[QStringLiteral("texts")] = texts;
    state[QStringLiteral("popup")] = popup;
}

// One JSON object: the window's and the canvas's layout direction, whether the rulers count from the
// right, and where the first menu and the inspector lie across the window; then the work state
// above, written again whenever it changes.
void writeShownState(const reportdesigner::DesignerWindow& window, const QString& path)
{
    QJsonObject state;
    state[QStringLiteral("windowDirection")] = QLatin1String(directionName(window.layoutDirection()));
    state[QStringLiteral("canvasDirection")] = QLatin1String(directionName(window.canvas()->layoutDirection()));
    state[QStringLiteral("rulersFromRight")] = window.canvas()->rulersFromRight();
    state[QStringLiteral("windowWidth")] = window.width();
    if (const QList<QAction*> menus = window.menuBar()->actions(); !menus.isEmpty()) {
        state[QStringLiteral("firstMenu")] = menus.constFirst()->text();
        state[QStringLiteral("firstMenuCentre")] =
            window.menuBar()->mapTo(&window, window.menuBar()->actionGeometry(menus.constFirst()).center()).x();
    }
    if (const auto* inspector = window.findChild<QDockWidget*>(QStringLiteral("inspectorDock"))) {
        state[QStringLiteral("inspectorCentre")] = inspector->geometry().center().x();
    }
    addWorkState(window, state);
    addShownPopup(window, state);
    const QByteArray bytes = QJsonDocument(state).toJson(QJsonDocument::Compact);
    QFile file(path);
    if (file.exists() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes) {
        return;
    }
    file.close();
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(bytes);
        out.commit();
    }
}

} // namespace

void designReport(report::Report& report, const DesignerComponent& component, const QList<DataSetFields>& fields,
                  const DesignOptions& options, reportdesigner::SampleDataProvider* sampleData)
{
    reportdesigner::DesignerWindow window(&report, component.settings(), sampleData);
    reportdesigner::SystemFileDialogProvider systemDialogs;
    window.setFileDialogProvider(options.fileDialogs ? options.fileDialogs : &systemDialogs);
    for (const DataSetFields& f : fields) {
        window.setDataSetFields(f.userName, f.fields, f.titles);
    }
    window.setCheckData(options.checkData);
    // The database is attached by now; its engine may have taken the termination signals.
    common::TerminationSignals::reclaim();
    if (const common::TerminationSignals* termination = common::TerminationSignals::instance()) {
        QObject::connect(termination, &common::TerminationSignals::requested, &window,
                         [&window] { endOnTermination(window); });
        if (common::TerminationSignals::received() != 0) {
            return;
        }
    }
    if (options.drive) {
        window.show();
        window.files()->offerRecovery();
        options.drive(window);
        window.close();
        return;
    }
    // Offered from inside the window's own loop, with the window on screen behind the question.
    QTimer::singleShot(0, &window, [&window] { window.files()->offerRecovery(); });
    // Desktop tests read how the window came up (its direction, where its menus and panels lie),
    // and what their hands changed since.
    if (const QString statePath = qEnvironmentVariable("MORVENDA_SHOWN_STATE"); !statePath.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, statePath] { writeShownState(window, statePath); });
        auto* again = new QTimer(&window);
        QObject::connect(again, &QTimer::timeout, &window, [&window, statePath] { writeShownState(window, statePath); });
        again->start(200);
    }
    // Start-up measurements run the real program until its window is on screen, then close it.
    if (qEnvironmentVariable("MORVENDA_CLOSE_WHEN_SHOWN") == QStringLiteral("1")) {
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    }
    window.exec();
}

} // namespace designer
