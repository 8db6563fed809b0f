#include "benchdatabase.h"

#include "common/installation.h"

#include "data/firebirddatamodule.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

void execOrDie(QSqlQuery& q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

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

void fillWeighings(data::TFirebirdDataModule& m, int weighings)
{
    QSqlDatabase db = floorDatabase(m.DBConnection.params().value(QStringLiteral("Database")));
    db.transaction();
    QSqlQuery ref(db);
    const char* refs[] = {"INSERT INTO tblCompanies (NAME) VALUES ('Company %1')",
                          "INSERT INTO tblDrivers (NAME) VALUES ('Driver %1')",
                          "INSERT INTO tblTrucks (TRKPLATE) VALUES ('Plate %1')",
                          "INSERT INTO tblProducts (NAME) VALUES ('Product %1')",
                          "INSERT INTO tblWarehouses (NAME) VALUES ('Store %1')",
                          "INSERT INTO tblPCs (SCALENAME) VALUES ('Scale %1')",
                          "INSERT INTO tblTruckType (TRUCKTYPE) VALUES ('Type %1')",
                          "INSERT INTO MaterialDiscountClass (CLASSNAME) VALUES ('Class %1')",
                          "INSERT INTO tblUsers (FULLNAME, USERNAME, PWD) VALUES ('User %1', 'u%1', 'x')",
                          "INSERT INTO tblCustomField1 (FIELDVALUE) VALUES ('Value %1')",
                          "INSERT INTO tblCustomField2 (FIELDVALUE) VALUES ('Value %1')"};
    for (const char* r : refs) {
        for (int i = 1; i <= 50; ++i) {
            ref.exec(QString::fromUtf8(r).arg(i));
        }
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO tblWeights (WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, SECONDWEIGHTDATETIME, "
        "NETWEIGHT, UNIT, PRICE, PRODUCTUNITPRICE, PRODUCTTOTALPRICE, FIRSTWEIGHTRECORDED, RECORDSAVETYPE, TRKID, "
        "DRVID, "
        "CMPID, PRDID, WHSID, USRID, PCID, CF1ID, CF2ID, NOTES, MDCID, TTID) "
        "VALUES (?, ?, ?, ?, ?, ?, 'kg', ?, ?, ?, 'Y', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime base(QDate(2024, 1, 1), QTime(6, 0));
    for (int i = 0; i < weighings; ++i) {
        const double first = 12000 + i % 5000;
        const double second = 30000 + (i * 7) % 9000;
        const QDateTime t = base.addSecs(i * 60);
        const int ref1 = 1 + i % 50;
        q.addBindValue(t);
        q.addBindValue(first);
        q.addBindValue(t);
        q.addBindValue(second);
        q.addBindValue(t.addSecs(900));
        q.addBindValue(i % 3 == 0 ? first - second : second - first);
        q.addBindValue(i % 4 == 0 ? QVariant() : QVariant(10.0 + i % 7));
        q.addBindValue(2.5);
        q.addBindValue(2.5 * (second - first));
        q.addBindValue(i % 3);
        for (int k = 0; k < 7; ++k) {
            q.addBindValue(ref1);
        }
        q.addBindValue(ref1);
        q.addBindValue(ref1);
        q.addBindValue(QStringLiteral("weighing %1").arg(i));
        q.addBindValue(ref1);
        q.addBindValue(ref1);
        execOrDie(q);
    }
    db.commit();
}


bool createFilledDatabase(const QString& path, int weighings)
{
    {
        data::TFirebirdDataModule creator;
        if (!creator.CreateDatabaseFile(path)) {
            return false;
        }
    }
    data::TFirebirdDataModule m;
    m.DBConnection.params().setValue(QStringLiteral("Database"), path);
    m.DBConnection.open();
    std::printf("filling %d weighings...\n", weighings);
    fillWeighings(m, weighings);
    m.DBConnection.close();
    return true;
}
