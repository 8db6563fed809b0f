// One weighbridge station as a process of its own, for the load and fault tests and the load
// benchmark: its own database module and connection, working only through the module's operations.
//
//   data_station record STATION COUNT [take|max]
//                                       records COUNT weighings (new ticket number, first weighing
//                                       inserted, second weighing applied); prints "ticket N" for each.
//                                       The number is taken for the station (take, the default) or
//                                       read as the stored maximum plus one (max), as a program does
//                                       that numbers without taking
//   data_station report STOPFILE        runs the daily report and the summary until STOPFILE exists;
//                                       prints "reports N"
//   data_station archive YEAR           archives the weighings under YEAR; prints "archived"
//
// The database string comes from MORVENDA_STATION_DATABASE and the password from
// MORVENDA_STATION_PASSWORD (never the command line). Every message the module shows is printed as
// "message: <kind>: <text>" with its line breaks escaped, one a line.

#include "common/messagedialog.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace {

QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

void say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class PrintingPresenter : public common::MessagePresenter {
public:
    int present(const QString& text, common::MessageKind kind, common::ButtonSet, int) override
    {
        say(QStringLiteral("message: %1: %2").arg(common::kindName(kind), escaped(text)));
        return common::mrOk;
    }
    bool isInteractive() const override { return false; }
};

void fail(const QString& where, const common::Error& e)
{
    say(QStringLiteral("error: %1: %2").arg(where, escaped(e.message())));
}

// One weighing from first weight to net weight, as the weighing screen records it. The station takes
// its number, so no other station is given it; should the database still refuse the number (a
// program that numbers by the maximum stored it first), the station takes a new one.
bool recordWeighing(data::TFirebirdDataModule& m, int station, int index, bool take)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int ticket = 0;
        try {
            ticket = take ? m.TakeNewWeightTicketNumber() : int(m.GetNewWeightTicketNumber());
            sql::ClientDataSet* ds = m.GetWeightsDataSet(true, ticket);
            ds->append();
            const QDateTime now = QDateTime::currentDateTime();
            ds->fieldByName(QStringLiteral("TICKETNUMBER")).setValue(ticket);
            ds->fieldByName(QStringLiteral("WEIGHTDATETIME")).setValue(now);
            ds->fieldByName(QStringLiteral("FIRSTWEIGHT")).setValue(10000.0 + station * 1000 + index);
            ds->fieldByName(QStringLiteral("FIRSTWEIGHTDATETIME")).setValue(now);
            ds->fieldByName(QStringLiteral("FIRSTWEIGHTRECORDED")).setValue(QStringLiteral("Y"));
            ds->fieldByName(QStringLiteral("UNIT")).setValue(QStringLiteral("kg"));
            ds->fieldByName(QStringLiteral("PCID")).setValue(station);
            ds->fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("station %1 weighing %2").arg(station).arg(index));
            ds->post();
        } catch (const common::Error& e) {
            fail(QStringLiteral("first weighing"), e);
            continue;
        }
        try {
            sql::ClientDataSet* ds = m.GetWeightsDataSet(true, ticket);
            if (ds->isEmpty()) {
                say(QStringLiteral("error: second weighing: ticket %1 is not stored").arg(ticket));
                return false;
            }
            ds->edit();
            const double first = ds->fieldByName(QStringLiteral("FIRSTWEIGHT")).value().toDouble();
            const double second = 40000.0 + station * 1000 + index;
            ds->fieldByName(QStringLiteral("SECONDWEIGHT")).setValue(second);
            ds->fieldByName(QStringLiteral("SECONDWEIGHTDATETIME")).setValue(QDateTime::currentDateTime());
            ds->fieldByName(QStringLiteral("SECONDWEIGHTRECORDED")).setValue(QStringLiteral("Y"));
            ds->fieldByName(QStringLiteral("NETWEIGHT")).setValue(second - first);
            ds->post();
        } catch (const common::Error& e) {
            fail(QStringLiteral("second weighing"), e);
            return false;
        }
        say(QStringLiteral("ticket %1").arg(ticket));
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: data_station record STATION COUNT [take|max] | report STOPFILE | archive YEAR\n", stderr);
        return 2;
    }
    PrintingPresenter presenter;
    common::setMessagePresenter(&presenter);
    data::TFirebirdDataModule m;
    m.DBConnection.params().setValue(QStringLiteral("Database"), qEnvironmentVariable("MORVENDA_STATION_DATABASE"));
    m.DBConnection.params().setValue(QStringLiteral("Password"), qEnvironmentVariable("MORVENDA_STATION_PASSWORD"));
    try {
        m.DBConnection.open();
    } catch (const common::Error& e) {
        fail(QStringLiteral("connect"), e);
        return 1;
    }
    const QString mode = args[1];
    int failures = 0;
    if (mode == QStringLiteral("record") && args.size() >= 4) {
        const int station = args[2].toInt();
        const int count = args[3].toInt();
        const bool take = args.size() < 5 || args[4] != QStringLiteral("max");
        for (int i = 1; i <= count; ++i) {
            failures += recordWeighing(m, station, i, take) ? 0 : 1;
        }
    } else if (mode == QStringLiteral("report")) {
        int runs = 0;
        const QDateTime from(QDate::currentDate().addDays(-1), QTime(0, 0));
        const QDateTime to(QDate::currentDate().addDays(1), QTime(0, 0));
        do {
            try {
                m.GetDailWeightsReportDataSet(false, false, data::TFirebirdDataModule::wrstAll,
                                              data::TFirebirdDataModule::wdtAny, data::TFirebirdDataModule::wctUndefined,
                                              QString(), from, to, -1, -1, -1, -1, -1, -1, -1, -1, {});
                m.searchSummaryReport(from, to, data::TFirebirdDataModule::wdtAny);
                ++runs;
            } catch (const common::Error& e) {
                fail(QStringLiteral("report"), e);
                ++failures;
            }
        } while (!QFile::exists(args[2]));
        say(QStringLiteral("reports %1").arg(runs));
    } else if (mode == QStringLiteral("archive")) {
        if (m.archive_all_weight_records(args[2].toInt())) {
            say(QStringLiteral("archived"));
        } else {
            ++failures;
        }
    } else {
        std::fputs("usage: data_station record STATION COUNT [take|max] | report STOPFILE | archive YEAR\n", stderr);
        return 2;
    }
    m.CloseDatabase();
    return failures == 0 ? 0 : 1;
}
