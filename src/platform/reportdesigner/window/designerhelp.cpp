#include "platform/reportdesigner/window/designerhelp.h"

#include "platform/reportdesigner/designertexts.h"

#include "common/messagedialog.h"
#include "common/version.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace reportdesigner {

void openManual(const QString& manual)
{
    if (manual.isEmpty() || !QFileInfo(manual).isFile()) {
        common::AppMessageDlg(texts::noManual().arg(manual.isEmpty() ? QStringLiteral("-") : manual),
                              common::MessageKind::Information, {common::Button::OK});
        return;
    }
    // The desktop's own viewer for the file's kind; the designer keeps running beside it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath()));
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
            table->setItem(row, 1, new QTableWidgetItem(keys.join(QStringLiteral(", "))));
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
    common::AppMessageDlg(texts::aboutText().arg(QLatin1StringView(common::kVersion)), common::MessageKind::Information,
                          {common::Button::OK});
}

} // namespace reportdesigner
