// The in-memory tables against floors measured in the same run, on a throw-away embedded database:
//  1. opening cdsDailyReportReadOnly over 100,000 weighings with its look-ups, calculated fields and
//     totals active, against iterating the same statement with a bare Qt SQL query reading every
//     column (target ratio <= 1.5), and the memory the loaded rows take (target <= 200 MB);
//  2. applying 10,000 updated rows against executing the same prepared UPDATE statements directly
//     in one transaction (target ratio <= 1.5).
// The floor of the second is given the provider's own advantage too: one prepared statement per
// distinct statement text.
// Prints the best of a few runs and the ratios; exits non-zero when a target is missed.
// `--quick`: 1,000 weighings and 200 updated rows, one run each, targets not checked.

#include "benchdatabase.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/sqlquery.h"
#include "quickmode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kWeighings = 100000;
constexpr int kUpdated = 10000;
constexpr int kRuns = 3;

double bestMs(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The floor's connection: Qt SQL's own Firebird driver on the file at path, opened once. It shares
// the process's embedded engine with the module's connection; nothing outside the process opens
// the file while it is open.
QSqlDatabase floorDatabase(const QString& path)
{
    const QString name = QStringLiteral("floor");
    if (QSqlDatabase::contains(name)) {
        return QSqlDatabase::database(name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("sysdba"));
    db.setPassword(common::factoryDefaultPassword());
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        std::fprintf(stderr, "floor connection failed: %s\n", qPrintable(db.lastError().text()));
        std::exit(2);
    }
    return db;
}

// Runs a prepared statement of the floor; a failure ends the benchmark with its reason.
void execOrDie(QSqlQuery& q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = bench::takeQuickOption(argc, argv);
    const int weighings = quick ? 1000 : kWeighings;
    const int updated = quick ? 200 : kUpdated;
    const int runs = quick ? 1 : kRuns;
    qputenv("MORVENDA_NONINTERACTIVE", "1");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.fdb");
    if (!createFilledDatabase(path, weighings)) {
        return 2;
    }
    data::TFirebirdDataModule m;
    m.DBConnection.params().setValue(QStringLiteral("Database"), path);
    m.DBConnection.open();

    // Every look-up source that reads from an in-memory table is open, as on the report screen.
    for (const char* name :
         {"cdsDrivers", "cdsTrucks", "cdsTruckTypes", "cdsProducts", "cdsWarehouses", "cdsMaterialDiscountClass",
          "cdsIpcTable", "cdsUsers", "cdsCustomField1", "cdsCustomField2"}) {
        m.clientDataSet(QString::fromLatin1(name)).open();
    }
    for (int i = 3; i <= 16; ++i) {
        m.clientDataSet(QStringLiteral("cdsCustomField%1").arg(i)).open();
    }

    // 1. Opening the read-only daily report.
    sql::ClientDataSet& report = m.clientDataSet(QStringLiteral("cdsDailyReportReadOnly"));
    const QString statement = m.query(QStringLiteral("qrDailyReportReadOnly")).sql();
    const double floorOpen = bestMs(runs, [&] {
        QSqlQuery q(floorDatabase(path));
        q.setForwardOnly(true);
        q.exec(statement);
        const int n = q.record().count();
        qint64 rows = 0;
        while (q.next()) {
            for (int c = 0; c < n; ++c) {
                (void)q.value(c);
            }
            ++rows;
        }
        if (rows != weighings) {
            std::fprintf(stderr, "the floor read %lld rows of %d\n", static_cast<long long>(rows), weighings);
            std::exit(2);
        }
    });
    long rssGrowth = 0;
    const double open = bestMs(runs, [&] {
        report.close();
        const long before = rssKb();
        report.open();
        rssGrowth = std::max(rssGrowth, rssKb() - before); // the first open shows it: later ones reuse the memory
        (void)report.fieldByName(QStringLiteral("sumprice")).value();
    });
    // Reading every field of every row (look-ups and calculated fields are computed when read).
    const double readAll = bestMs(1, [&] {
        for (report.first(); !report.eof(); report.next()) {
            for (int f = 0; f < report.fieldCount(); ++f) {
                (void)report.field(f).displayText();
            }
        }
    });
    const double memoryMb = double(rssGrowth) / 1024.0;

    // 2. Applying 10,000 updated rows.
    sql::ClientDataSet& payments = m.clientDataSet(QStringLiteral("cdsPaymentsData"));
    m.query(QStringLiteral("qrPaymentsData"))
        .setSql(QStringLiteral("Select * from tblWeights where TBLID <= %1").arg(updated));
    payments.open();
    // The floor runs the statement the provider builds for such a row: the changed column set, the
    // row found by every non-blob column's original value, prepared once.
    const QSqlRecord rec = [&] {
        QSqlQuery q(floorDatabase(path));
        q.exec(QStringLiteral("Select * from tblWeights where TBLID <= %1").arg(updated));
        return q.record();
    }();
    int round = 0;
    double floorStatements = 1e300;
    double applyOnly = 1e300;
    for (int r = 0; r < runs; ++r) {
        // Floor: the same statements, prepared once, executed directly in one transaction.
        ++round;
        QSqlDatabase db = floorDatabase(path);
        std::vector<QVariantList> originals;
        {
            QSqlQuery read(db);
            read.setForwardOnly(true);
            read.exec(QStringLiteral("Select * from tblWeights where TBLID <= %1").arg(updated));
            while (read.next()) {
                QVariantList row;
                for (int c = 0; c < rec.count(); ++c) {
                    row << read.value(c);
                }
                originals.push_back(row);
            }
        }
        QElapsedTimer tf;
        tf.start();
        db.transaction();
        {
            QHash<QString, QSqlQuery> prepared;
            for (const QVariantList& row : originals) {
                QStringList where;
                QVariantList binds{QStringLiteral("floor %1").arg(round)};
                for (int c = 0; c < rec.count(); ++c) {
                    const QString col = QLatin1Char('"') + rec.fieldName(c).toUpper() + QLatin1Char('"');
                    if (row[c].isNull()) {
                        where << col + QStringLiteral(" IS NULL");
                    } else if (row[c].typeId() == QMetaType::QDateTime) {
                        where << QStringLiteral("(%1 > ? AND %1 < ?)").arg(col);
                        binds << row[c].toDateTime().addMSecs(-1) << row[c].toDateTime().addMSecs(1);
                    } else {
                        where << col + QStringLiteral(" = ?");
                        binds << row[c];
                    }
                }
                const QString text = QStringLiteral("UPDATE \"TBLWEIGHTS\" SET \"NOTES\" = ? WHERE ") +
                                     where.join(QStringLiteral(" AND "));
                auto it = prepared.find(text);
                if (it == prepared.end()) {
                    it = prepared.insert(text, QSqlQuery(db));
                    it->prepare(text);
                }
                QSqlQuery& q = *it;
                for (int b = 0; b < binds.size(); ++b) {
                    q.bindValue(b, binds[b]);
                }
                execOrDie(q);
            }
        }
        db.commit();
        floorStatements = std::min(floorStatements, double(tf.nsecsElapsed()) / 1e6);

        // The dataset: the rows edited and posted beforehand, then the apply timed.
        ++round;
        payments.refresh();
        for (payments.first(); !payments.eof(); payments.next()) {
            payments.edit();
            payments.fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("dataset %1").arg(round));
            payments.post();
        }
        QElapsedTimer ta;
        ta.start();
        const int errors = payments.applyUpdates(0);
        applyOnly = std::min(applyOnly, double(ta.nsecsElapsed()) / 1e6);
        if (errors != 0) {
            std::fprintf(stderr, "apply failed: %s\n", qPrintable(payments.lastApplyError()));
            return 2;
        }
    }

    const double openRatio = open / floorOpen;
    const double applyRatio = applyOnly / floorStatements;
    std::printf("open cdsDailyReportReadOnly (%d rows): %.0f ms, floor %.0f ms, ratio %.2f (target <= 1.5)\n",
                weighings, open, floorOpen, openRatio);
    std::printf("  then reading the display text of all %d fields of every row: %.0f ms\n", report.fieldCount(),
                readAll);
    std::printf("  memory of the loaded rows: %.1f MB (target <= 200)\n", memoryMb);
    std::printf("apply %d updated rows: %.0f ms, floor %.0f ms, ratio %.2f (target <= 1.5)\n", updated, applyOnly,
                floorStatements, applyRatio);
    const bool ok = openRatio <= 1.5 && memoryMb <= 200 && applyRatio <= 1.5;
    if (quick) {
        return bench::exitCode(quick, ok);
    }
    std::printf("%s\n", ok ? "all targets met" : "a target was missed");
    return ok ? 0 : 1;
}
