// The floor of the designer start-up benchmark: start, open the installation's database, show an
// empty main window, end.

#include "common/installation.h"
#include "data/firebirddatamodule.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    common::LoadInstallationSettings();
    data::TFirebirdDataModule module;
    module.ConnectToDataBase();
    if (!module.is_table_exists(QStringLiteral("tblBackupFields"))) {
        return 1;
    }
    QMainWindow window;
    window.resize(1200, 800);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    return app.exec();
}
