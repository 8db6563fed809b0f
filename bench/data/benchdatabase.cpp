/*
 * Builds a benchmark database in two steps. createFilledDatabase creates the file with one module
 * and lets that module go out of scope, then opens the file through a second module. It then calls
 * fillWeighings, which inserts the reference rows first and the weighings after them. The
 * weighings put the values 1 to 50 in their id columns. Any sql::DatabaseError raised while
 * opening or filling is caught in createFilledDatabase, reported on stderr, and turned into false.
 */
#include "benchdatabase.h"

#include "data/firebirddatamodule.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlconnection.h"
#include "platform/sql/statement.h"

#include <QDateTime>

#include <cstdio>
#include <iterator>

void fillWeighings(data::TFirebirdDataModule& m, int weighings)
{
    sql::SqlConnection& connection = m.DBConnection;
    connection.startTransaction();
    const char* refs[] = {"INSERT INTO tblCompanies (NAME) VALUES (?)",
                          "INSERT INTO tblDrivers (NAME) VALUES (?)",
                          "INSERT INTO tblTrucks (TRKPLATE) VALUES (?)",
                          "INSERT INTO tblProducts (NAME) VALUES (?)",
                          "INSERT INTO tblWarehouses (NAME) VALUES (?)",
                          "INSERT INTO tblPCs (SCALENAME) VALUES (?)",
                          "INSERT INTO tblTruckType (TRUCKTYPE) VALUES (?)",
                          "INSERT INTO MaterialDiscountClass (CLASSNAME) VALUES (?)",
                          "INSERT INTO tblCustomField1 (FIELDVALUE) VALUES (?)",
                          "INSERT INTO tblCustomField2 (FIELDVALUE) VALUES (?)"};
    // Parallel to refs by index (ten entries each), so row i of table r is named, for example,
    // "Company 7". Both custom field tables get "Value N".
    const char* names[] = {"Company", "Driver", "Plate", "Product", "Store",
                           "Scale",   "Type",   "Class", "Value",   "Value"};
    for (size_t r = 0; r < std::size(refs); ++r) {
        sql::Statement ref(connection, QString::fromLatin1(refs[r]));
        for (int i = 1; i <= 50; ++i) {
            ref.execute({QStringLiteral("%1 %2").arg(QLatin1String(names[r])).arg(i)}, false);
        }
    }
    {
        sql::Statement user(connection,
                            QStringLiteral("INSERT INTO tblUsers (FULLNAME, USERNAME, PWD) VALUES (?, ?, 'x')"));
        for (int i = 1; i <= 50; ++i) {
            user.execute({QStringLiteral("User %1").arg(i), QStringLiteral("u%1").arg(i)}, false);
        }
    }
    // One statement prepared once: the rows are what the benchmarks measure on, not their writing.
    sql::Statement insert(
        connection,
        QStringLiteral(
            "INSERT INTO tblWeights (WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, SECONDWEIGHT, "
            "SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, PRICE, PRODUCTUNITPRICE, PRODUCTTOTALPRICE, FIRSTWEIGHTRECORDED, "
            "RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, USRID, PCID, CF1ID, CF2ID, NOTES, MDCID, TTID) "
            "VALUES (?, ?, ?, ?, ?, ?, 'kg', ?, ?, ?, 'Y', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime base(QDate(2024, 1, 1), QTime(6, 0));
    for (int i = 0; i < weighings; ++i) {
        // For i = 6000 this gives a first weight of 13000 and a second of 30000 + 42000 % 9000 =
        // 36000.
        const double first = 12000 + i % 5000;
        const double second = 30000 + (i * 7) % 9000;
        // Weighings are one minute apart, and each second weighing comes 900 s (15 minutes) after
        // its first.
        const QDateTime t = base.addSecs(i * 60);
        // Cycles through 1..50 (i = 123 gives 24), so every id refers to one of the reference
        // values written above.
        const int ref1 = 1 + i % 50;
        // The net weight is negative on every third row, and the price is null on every fourth row
        // and otherwise between 10 and 16.
        QVariantList values{t,
                            first,
                            t,
                            second,
                            t.addSecs(900),
                            i % 3 == 0 ? first - second : second - first,
                            i % 4 == 0 ? QVariant() : QVariant(10.0 + i % 7),
                            2.5,
                            2.5 * (second - first),
                            i % 3};
        // These bind TRKID through CF2ID in the column order. NOTES, MDCID and TTID follow.
        for (int k = 0; k < 9; ++k) {
            values << ref1;
        }
        values << QStringLiteral("weighing %1").arg(i) << ref1 << ref1;
        insert.execute(values, false);
    }
    connection.commit();
}

bool createFilledDatabase(const QString& path, int weighings)
{
    {
        // Scoped so that the creating module is destroyed before the second module opens the file.
        data::TFirebirdDataModule creator;
        if (!creator.CreateDatabaseFile(path)) {
            return false;
        }
    }
    data::TFirebirdDataModule m;
    m.DBConnection.params().setValue(QStringLiteral("Database"), path);
    std::printf("filling %d weighings...\n", weighings);
    try {
        m.DBConnection.open();
        fillWeighings(m, weighings);
    } catch (const sql::DatabaseError& error) {
        std::fprintf(stderr, "filling the benchmark database failed: %s\n", qPrintable(error.message()));
        return false;
    }
    m.DBConnection.close();
    return true;
}
