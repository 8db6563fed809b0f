// Ticket rendering:
//  1. `morvenda-cli render --builtin single --demo --pdf` as a whole process against the floor of
//     `morvenda-cli inspect --builtin single` (start, load the template, exit), on a demo database;
//  2. 1,000 stored weighings rendered one by one into PDF data: tickets per second and the share of
//     the time spent outside the engine's preparation and output (reading and formatting the
//     weighing, filling the ticket record, the QR payload);
//  3. a weighing whose printed fields are filled to their column widths in Arabic, with all 16 custom
//     fields, against an ordinary stored ticket: what long values cost (wrapping, cutting to whole
//     lines, the longest QR prefix that fits).
// Exits non-zero when a target is missed. `--quick`: one run of each, 10 stored weighings, the
// targets not checked.

#include "ticket/storedweighing.h"
#include "common/messagedialog.h"
#include "data/firebirddatamodule.h"
#include "platform/report/output/exporter.h"
#include "platform/sql/sqlquery.h"
#include "quickmode.h"
#include "ticket/ticketforms.h"
#include "ticket/ticketpreparation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double runMs(const QStringList& args)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(QStringLiteral(MORVENDA_BIN_DIR "/morvenda-cli"), args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "morvenda-cli %s failed: %s\n", qPrintable(args.join(QLatin1Char(' '))),
                     p.readAllStandardError().constData());
        std::exit(2);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void exec(data::TFirebirdDataModule& module, const QString& statement)
{
    sql::SqlQuery q(module.DBConnection);
    q.setSql(statement);
    q.execSql();
}

// Arabic words filling exactly `length` characters.
QString arabicText(int length)
{
    static const QStringList words = {QStringLiteral("حمولة"), QStringLiteral("رمل"), QStringLiteral("مغسول"),
                                      QStringLiteral("شاحنة"), QStringLiteral("الميزان"), QStringLiteral("الرياض")};
    QString text;
    for (int i = 0; text.size() < length; ++i) {
        text += words.at(i % words.size()) + QLatin1Char(' ');
    }
    text.truncate(length - 1);
    return text + QChar(0x0628);
}

// The full-width weighing under ticket number `number`, its references added beside the others.
void insertFullWidthWeighing(data::TFirebirdDataModule& module, int number)
{
    const auto run = [&](const QString& statement, const QVariantMap& params) {
        sql::SqlQuery q(module.DBConnection);
        q.setSql(statement);
        for (auto it = params.begin(); it != params.end(); ++it) {
            q.setParam(it.key(), it.value());
        }
        q.execSql();
    };
    run(QStringLiteral("insert into tblCompanies (NAME, ADDRESS, PHONE, FAX, VATNUMBER, CODE) "
                       "values (:name, :address, :phone, :phone, :phone, :address)"),
        {{QStringLiteral("name"), arabicText(100)},
         {QStringLiteral("address"), arabicText(500)},
         {QStringLiteral("phone"), QStringLiteral("+966 11 234 5678 / +966 50 123 4567 / +966 55 9876")}});
    run(QStringLiteral("insert into tblDrivers (NAME) values (:name)"), {{QStringLiteral("name"), arabicText(100)}});
    run(QStringLiteral("insert into tblTrucks (TRKPLATE) values (:name)"), {{QStringLiteral("name"), arabicText(50)}});
    run(QStringLiteral("insert into tblProducts (NAME) values (:name)"), {{QStringLiteral("name"), arabicText(500)}});
    run(QStringLiteral("insert into tblWarehouses (NAME) values (:name)"), {{QStringLiteral("name"), arabicText(50)}});
    QString columns;
    QString values;
    for (int i = 1; i <= 16; ++i) {
        run(QStringLiteral("insert into tblCustomField%1 (FIELDVALUE) values (:value)").arg(i),
            {{QStringLiteral("value"), arabicText(50)}});
        columns += QStringLiteral(", CF%1ID").arg(i);
        values += QStringLiteral(", 1");
    }
    run(QStringLiteral("insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, "
                       "SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, "
                       "NOTES, TRUCKNOTES%1) values (:n, current_timestamp, 14250, current_timestamp, 42870, "
                       "current_timestamp, 28620, 2, 2, 2, 2, 2, 1, :notes, :notes%2)")
            .arg(columns, values),
        {{QStringLiteral("n"), number}, {QStringLiteral("notes"), arabicText(500)}});
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.path() + QStringLiteral("/etc-xdg")));
    qputenv("MORVENDA_COMMON_DOCUMENTS", QFile::encodeName(dir.path() + QStringLiteral("/docs")));
    common::StderrPresenter quiet;
    common::setMessagePresenter(&quiet);
    const int runs = quick ? 1 : argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const int tickets = quick ? 10 : argc > 2 ? std::max(10, std::atoi(argv[2])) : 1000;

    // --- 1. whole process: render the demo ticket against inspect ---
    // First without a database (three custom fields named on the command line), so that both
    // processes do the same start-up; then on the demo database, where the render also opens the
    // database to read the custom-field count and titles.
    const QStringList renderArgs = {QStringLiteral("render"),          QStringLiteral("--builtin"),
                                    QStringLiteral("single"),          QStringLiteral("--demo"),
                                    QStringLiteral("--custom-fields"), QStringLiteral("3"),
                                    QStringLiteral("--pdf"),           dir.path() + QStringLiteral("/demo.pdf")};
    const QStringList inspectArgs = {QStringLiteral("inspect"), QStringLiteral("--builtin"), QStringLiteral("single")};
    std::vector<double> render, inspect, renderDb, inspectDb;
    for (int i = 0; i < runs; ++i) {
        inspect.push_back(runMs(inspectArgs));
        render.push_back(runMs(renderArgs));
    }
    runMs({QStringLiteral("create-database"), QStringLiteral("--demo")});
    for (int i = 0; i < runs; ++i) {
        inspectDb.push_back(runMs(inspectArgs + QStringList{QStringLiteral("--custom-fields"), QStringLiteral("3")}));
        renderDb.push_back(runMs(renderArgs.mid(0, 4) + renderArgs.mid(6)));
    }
    const double processRatio = median(render) / median(inspect);

    // --- 2. a database of stored weighings, rendered one by one ---
    const QString path = dir.path() + QStringLiteral("/tickets.fdb");
    data::TFirebirdDataModule module;
    if (!module.CreateDatabaseFile(path)) {
        return 2;
    }
    module.DBConnection.params().setValue(QStringLiteral("Database"), path);
    module.DBConnection.open();
    module.DBConnection.startTransaction();
    exec(module,
         QStringLiteral(
             "insert into tblCompanies (NAME, ADDRESS, PHONE) values ('شركة الرمال الذهبية', 'الرياض', '0112345678')"));
    exec(module, QStringLiteral("insert into tblDrivers (NAME) values ('أحمد محمد العلي')"));
    exec(module, QStringLiteral("insert into tblTrucks (TRKPLATE) values ('أ ب ج 1234')"));
    exec(module, QStringLiteral("insert into tblProducts (NAME) values ('رمل مغسول')"));
    exec(module, QStringLiteral("insert into tblWarehouses (NAME) values ('المستودع الرئيسي')"));
    exec(module, QStringLiteral("insert into tblUsers (FULLNAME, USERNAME, PWD) values ('مدير النظام', 'admin', 'x')"));
    {
        sql::SqlQuery insert(module.DBConnection);
        insert.setSql(QStringLiteral(
            "insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, "
            "SECONDWEIGHTDATETIME, NETWEIGHT, PRICE, PRODUCTUNITPRICE, PRODUCTTOTALPRICE, TRKID, DRVID, CMPID, PRDID, "
            "WHSID, USRID, USRID_FIRST, USRID_SECOND, NOTES) values (:n, current_timestamp, :w1, current_timestamp, "
            ":w2, "
            "current_timestamp, :nw, 50, 35.5, :tp, 1, 1, 1, 1, 1, 1, 1, 1, :notes)"));
        for (int n = 1; n <= tickets; ++n) {
            insert.setParam(QStringLiteral("n"), n);
            insert.setParam(QStringLiteral("w1"), 14000 + n);
            insert.setParam(QStringLiteral("w2"), 42000 + n);
            insert.setParam(QStringLiteral("nw"), 28000);
            insert.setParam(QStringLiteral("tp"), 28000 * 35.5);
            insert.setParam(QStringLiteral("notes"), QStringLiteral("حمولة رقم %1").arg(n));
            insert.execSql();
        }
    }
    const int fullWidth = tickets + 1;
    insertFullWidthWeighing(module, fullWidth);
    module.DBConnection.commit();

    ticket::TRepWeightTicketSample1 form(&module);
    const auto renderTicket = [&](int n) {
        const ticket::StoredWeighing weighing = ticket::readWeighing(module, n);
        form.prepareSnapshotsTable(QList<QImage>());
        ticket::PrepareTicket(form, weighing.values);
        return report::Exporter::pdfData(form.frxReport1.prepared()).size();
    };
    const auto renderDemo = [&] {
        ticket::PrepareTicket(form, ticket::DemoTicket{3});
        return report::Exporter::pdfData(form.frxReport1.prepared()).size();
    };
    std::vector<double> demoMs, ordinaryMs, fullWidthMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        renderDemo();
        demoMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        for (const int n : {1, fullWidth}) {
            timer.restart();
            renderTicket(n);
            (n == 1 ? ordinaryMs : fullWidthMs).push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }

    double total = 0, engine = 0;
    qint64 bytes = 0;
    for (int n = 1; n <= tickets; ++n) {
        QElapsedTimer all;
        all.start();
        const ticket::StoredWeighing weighing = ticket::readWeighing(module, n);
        form.prepareSnapshotsTable(QList<QImage>());
        // Up to the payload; the preparation that prints it is timed on its own below.
        ticket::PrepareTicket(form, weighing.values, ticket::TicketStage::Payload);
        QElapsedTimer inEngine;
        inEngine.start();
        form.frxReport1.prepare();
        const double prepareMs = double(inEngine.nsecsElapsed()) / 1e6;
        inEngine.restart();
        bytes += report::Exporter::pdfData(form.frxReport1.prepared()).size();
        const double exportMs = double(inEngine.nsecsElapsed()) / 1e6;
        total += double(all.nsecsElapsed()) / 1e6;
        // PrepareReport prepares the same template once more before the payload exists: the same work.
        engine += 2 * prepareMs + exportMs;
    }
    const double perSecond = tickets / (total / 1000);
    const double outside = (total - engine) / total;

    std::printf("render --demo --pdf: %.1f ms, floor inspect: %.1f ms, ratio %.2f (target <= 2)\n", median(render),
                median(inspect), processRatio);
    std::printf("on the demo database: render --demo --pdf %.1f ms, inspect --custom-fields 3 %.1f ms (both open the "
                "database), ratio %.2f\n",
                median(renderDb), median(inspectDb), median(renderDb) / median(inspectDb));
    std::printf("%d stored tickets to PDF: %.1f tickets/s (%.2f ms each, %.1f KB PDF each), outside the engine %.1f%% "
                "(target < 30%%)\n",
                tickets, perSecond, total / tickets, double(bytes) / tickets / 1024, outside * 100);
    std::printf("full-width weighing (16 custom fields, Arabic at column widths) to PDF: %.2f ms; the demo ticket "
                "%.2f ms (ratio %.2f); an ordinary stored ticket %.2f ms (ratio %.2f)\n",
                median(fullWidthMs), median(demoMs), median(fullWidthMs) / median(demoMs), median(ordinaryMs),
                median(fullWidthMs) / median(ordinaryMs));
    return bench::exitCode(quick, processRatio <= 2 && outside < 0.30);
}
