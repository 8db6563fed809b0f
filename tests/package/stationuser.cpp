// A station user's side of the shared-folder test: saves a template in the station's template folder
// or reads one back, with the folders exactly as the programs find them.
//   morvenda-test-station-user save NAME TEXT   writes NAME.tkt holding TEXT
//   morvenda-test-station-user read NAME        prints the text of NAME.tkt

#include "common/folders.h"
#include "platform/report/model/report.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    try {
        if (arguments.size() == 4 && arguments.at(1) == QStringLiteral("save")) {
            report::Report report;
            report.setVariable(QStringLiteral("Owner"), arguments.at(3));
            report.saveToFile(common::GetTicketTemplatesFolder() + arguments.at(2) + QStringLiteral(".tkt"));
            return 0;
        }
        if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("read")) {
            report::Report report;
            report.loadFromFile(common::GetTicketTemplatesFolder() + arguments.at(2) + QStringLiteral(".tkt"));
            std::printf("%s\n", report.variables().value(QStringLiteral("Owner")).toUtf8().constData());
            return 0;
        }
        std::fputs("usage: morvenda-test-station-user (save NAME TEXT | read NAME)\n", stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
