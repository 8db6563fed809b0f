#include "platform/reportdesigner/window/designerhelp.h"
#include "common/textutil.h"

#include "platform/reportdesigner/designertexts.h"

#include "common/help.h"
#include "common/messagedialog.h"
#include "common/version.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace reportdesigner {

namespace {

// Takes F1 in the program's dialogs and boxes, which the designer window's own command does not
// reach while they are modal.
class HelpKey final : public QObject {
public:
    explicit HelpKey(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("helpKey")); }
    QString manual;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* window = widget ? widget->window() : nullptr;
        if (!window || !qobject_cast<QDialog*>(window) || window->property(common::kOwnHelpKeyProperty).toBool()) {
            return false;
        }
        const QWidget* focus = QApplication::focusWidget();
        QString section = helpSectionOf(focus && focus->window() == window ? focus : widget);
        if (section.isEmpty()) {
            section = QString::fromLatin1(common::helpsection::kWindow);
        }
        openManual(manual, section);
        return true;
    }
};

} // namespace

QString helpSectionOf(const QWidget* widget)
{
    // Up through the widgets it lies in and, past a dialog, the window that opened the dialog.
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const QVariant section = at->property(common::kHelpSectionProperty);
        if (section.isValid() && !section.toString().isEmpty()) {
            return section.toString();
        }
    }
    return {};
}

HelpSectionScope::HelpSectionScope(QWidget* window, const char* section) : m_window(window)
{
    if (m_window) {
        m_before = m_window->property(common::kHelpSectionProperty);
        m_window->setProperty(common::kHelpSectionProperty, QString::fromLatin1(section));
    }
}

HelpSectionScope::~HelpSectionScope()
{
    if (m_window) {
        m_window->setProperty(common::kHelpSectionProperty, m_before);
    }
}

void installHelpKey(const QString& manual)
{
    QCoreApplication* application = QCoreApplication::instance();
    auto* helpKey =
        dynamic_cast<HelpKey*>(application->findChild<QObject*>(QStringLiteral("helpKey"), Qt::FindDirectChildrenOnly));
    if (!helpKey) {
        helpKey = new HelpKey(application);
        application->installEventFilter(helpKey);
    }
    helpKey->manual = manual;
}

void openManual(const QString& manual, const QString& section)
{
    if (manual.isEmpty() || !QFileInfo(manual).isFile()) {
        common::AppMessageDlg(
            texts::noManual().arg(common::leftToRight(manual.isEmpty() ? QStringLiteral("-") : manual)),
            common::MessageKind::Information, {common::Button::OK}, common::hcManual);
        return;
    }
    const QString path = QFileInfo(manual).absoluteFilePath();
    QUrl url = QUrl::fromLocalFile(path);
    if (!section.isEmpty()) {
        url.setFragment(section);
    }
    const auto sayWhere = [path] {
        common::AppMessageDlg(texts::noManualOpener().arg(common::leftToRight(QDir::toNativeSeparators(path))),
                              common::MessageKind::Information, {common::Button::OK}, common::hcManual);
    };
    // The desktop's own viewer for the file's kind, through the desktop's opener, which is watched:
    // handed to the toolkit, an opener that fails would leave the user with nothing but a line on
    // standard error.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // The toolkit may still know a way (a handler the application set, a desktop portal).
        if (!QDesktopServices::openUrl(url)) {
            sayWhere();
        }
        return;
    }
    // Outlives the call: the opener may stay as long as the viewer it started, which the designer
    // neither waits for nor ends.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, sayWhere](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            sayWhere();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, sayWhere](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            sayWhere();
        }
        process->deleteLater();
    });
    process->start();
}

void showShortcuts(QWidget* parent, const QMenuBar* menus)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("shortcutsDialog"));
    dialog.setProperty(common::kHelpSectionProperty, QString::fromLatin1(common::helpsection::kKeyboard));
    dialog.setWindowTitle(texts::shortcutsTitle());
    auto* table = new QTableWidget(&dialog);
    table->setObjectName(QStringLiteral("shortcutsTable"));
    table->setColumnCount(2);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // In menu order, as the menus show them.
    for (QMenu* menu : menus->findChildren<QMenu*>()) {
        if (menu->title().isEmpty()) {
            continue; // the menu bar's overflow menu repeats the others
        }
        for (const QAction* act : menu->actions()) {
            if (act->shortcuts().isEmpty() || act->menu()) {
                continue;
            }
            QStringList keys;
            for (const QKeySequence& key : act->shortcuts()) {
                keys.append(key.toString(QKeySequence::NativeText));
            }
            const int row = table->rowCount();
            table->insertRow(row);
            table->setItem(row, 0, new QTableWidgetItem(texts::withoutAccelerator(act->text())));
            // Keys are written left to right in either language ("Ctrl++", not "++Ctrl").
            table->setItem(row, 1, new QTableWidgetItem(common::leftToRight(keys.join(QStringLiteral(", ")))));
        }
    }
    table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog.resize(480, 560);
    dialog.exec();
}

void showAbout()
{
    common::AppMessageDlg(texts::aboutText().arg(common::leftToRight(QLatin1StringView(common::kVersion))),
                          common::MessageKind::Information, {common::Button::OK});
}

} // namespace reportdesigner
