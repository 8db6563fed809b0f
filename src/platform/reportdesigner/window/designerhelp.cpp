#include "platform/reportdesigner/window/designerhelp.h"
#include "common/textutil.h"

#include "platform/reportdesigner/designertexts.h"

#include "common/messagedialog.h"
#include "common/version.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace reportdesigner {

void openManual(const QString& manual)
{
    if (manual.isEmpty() || !QFileInfo(manual).isFile()) {
        common::AppMessageDlg(
            texts::noManual().arg(common::leftToRight(manual.isEmpty() ? QStringLiteral("-") : manual)),
            common::MessageKind::Information, {common::Button::OK});
        return;
    }
    const QString path = QFileInfo(manual).absoluteFilePath();
    const QUrl url = QUrl::fromLocalFile(path);
    const auto sayWhere = [path] {
        common::AppMessageDlg(texts::noManualOpener().arg(common::leftToRight(QDir::toNativeSeparators(path))),
                              common::MessageKind::Information, {common::Button::OK});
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
    process->setArguments({url.toString()});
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
