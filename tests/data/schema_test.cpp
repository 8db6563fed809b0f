// The schema created by the creation script, read back from the database's system tables and
// compared with the expected columns (tests/fixtures/schema/expected_columns.tsv).

#include "data/firebirddatamodule.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlquery.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

using namespace data;

namespace {

// One column as the test compares it: the table, the column name, the type name from typeName, the
// character width, and whether the column refuses nulls.
struct Column {
    QString table;
    QString name;
    QString type;
    // Stays 0 for every type except VARCHAR and CHAR, so the fixture must also give 0 as the width
    // of non-text columns or the comparison fails.
    int width = 0;
    bool notNull = false;
};

// Reads the fixture as tab-separated lines of table, column, type, width and not-null flag, listed
// in the column order each table should have; blank lines and lines starting with '#' are skipped.
QList<Column> expectedColumns()
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/tests/fixtures/schema/expected_columns.tsv"));
    // A file that cannot be opened is reported but does not stop the test: readAll then gives
    // nothing, the list comes back empty, and the table-count assertion in the test fails.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<Column> columns;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        // A line with fewer than five fields is reported with its text; fields after the fifth are
        // ignored.
        EXPECT_GE(f.size(), 5) << line.toStdString();
        // The not-null flag is true only for the exact text "1", and a width that is not a number
        // becomes 0 through toInt; a line ending in "\t50\t1" gives width 50 and notNull true.
        columns.append({f[0], f[1], f[2], f[3].toInt(), f[4] == QStringLiteral("1")});
    }
    return columns;
}

// Turns the numeric field-type code read from the system tables into the name the fixture uses; a
// code not listed comes back as "type N", for example "type 9".
QString typeName(int code)
{
    switch (code) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 16:
        return QStringLiteral("BIGINT");
    case 27:
        return QStringLiteral("DOUBLE");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 12:
        return QStringLiteral("DATE");
    case 37:
        return QStringLiteral("VARCHAR");
    case 14:
        return QStringLiteral("CHAR");
    case 261:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("type %1").arg(code);
    }
}

// Reads the table's columns from the system tables in the order of their declared positions, so
// the list lines up index by index with the fixture's list for that table.
QList<Column> actualColumns(TFirebirdDataModule& module, const QString& table)
{
    sql::SqlQuery q(module.DBConnection);
    // trim strips the padding of the stored column name. Nullability is taken from the column
    // first, then from its domain, and is 0 when neither is set, so only a stored flag of 1 counts
    // as not null.
    q.setSql(QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, "
                            "coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) "
                            "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                            "where rf.RDB$RELATION_NAME = :t order by rf.RDB$FIELD_POSITION"));
    // The name is matched exactly against RDB$RELATION_NAME, so the fixture has to spell each
    // table the way the system table stores it.
    q.setParam(QStringLiteral("t"), table);
    QList<Column> columns;
    for (q.open(); !q.eof(); q.next()) {
        const QString type = typeName(q.value(1).toInt());
        // A width is read only for text columns; for every other type the character length is
        // dropped and 0 is stored, to match the fixture's 0.
        const bool text = type == QStringLiteral("VARCHAR") || type == QStringLiteral("CHAR");
        columns.append({table, q.value(0).toString(), type, text ? q.value(2).toInt() : 0, q.value(3).toInt() == 1});
    }
    return columns;
}

// The database file is created once for the whole suite, and each test gets its own module
// connected to that same file.
class SchemaTest : public ::testing::Test {
protected:
    // Runs once, before the first test; s_path keeps the file's path for every later SetUp.
    static void SetUpTestSuite() { s_path = testsupport::createSchemaDatabase(QStringLiteral("schema.fdb")); }
    // A new module for each test, released by the unique_ptr when the fixture is destroyed after
    // that test.
    void SetUp() override { module = testsupport::connectModule(s_path); }

    void exec(const QString& statement) { testsupport::execSql(*module, statement); }
    QVariant scalar(const QString& statement) { return testsupport::scalar(*module, statement); }

    static QString s_path;
    std::unique_ptr<TFirebirdDataModule> module;
};

QString SchemaTest::s_path;

} // namespace

// Groups the expected columns by table, requires each table's actual column count to match, then
// compares name, type, width and nullability position by position.
TEST_F(SchemaTest, EveryTableAndColumnWithTypeWidthAndNullability)
{
    QMap<QString, QList<Column>> byTable;
    for (const Column& c : expectedColumns()) {
        byTable[c.table].append(c);
    }
    // The fixture must name at least 37 tables, so an empty or unreadable fixture stops the test
    // here instead of passing with nothing compared.
    ASSERT_GE(byTable.size(), 37);
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const QList<Column> actual = actualColumns(*module, it.key());
        // An ASSERT, because the positional indexing below would run past the shorter list if the
        // counts differed.
        ASSERT_EQ(actual.size(), it.value().size()) << it.key().toStdString();
        for (qsizetype i = 0; i < actual.size(); ++i) {
            const Column& e = it.value()[i];
            const Column& a = actual[i];
            // Each failure message names the expected column as TABLE.COLUMN.
            const std::string where = (e.table + QLatin1Char('.') + e.name).toStdString();
            EXPECT_EQ(a.name, e.name) << where << " (column order)";
            EXPECT_EQ(a.type, e.type) << where;
            EXPECT_EQ(a.width, e.width) << where;
            EXPECT_EQ(a.notNull, e.notNull) << where;
        }
    }
}

// Fifty two-byte characters must be stored and read back unchanged, and a fifty-first must be
// refused, which shows the limit counts characters.
TEST_F(SchemaTest, PlateWidthCountsCharactersNotBytes)
{
    const QString fifty(50, QChar(0x0628)); // Arabic letter beh, two bytes in UTF-8
    sql::SqlQuery insert(module->DBConnection);
    insert.setSql(QStringLiteral("insert into tblTrucks (TRKPLATE) values (:p)"));
    insert.setParam(QStringLiteral("p"), fifty);
    insert.execSql();
    sql::SqlQuery read(module->DBConnection);
    read.setSql(QStringLiteral("select TRKPLATE from tblTrucks where TRKID = :id"));
    // GetLastInsertedID gives the key of the insert this module has just made.
    read.setParam(QStringLiteral("id"), module->GetLastInsertedID());
    read.open();
    EXPECT_EQ(read.value(0).toString(), fifty);

    sql::SqlQuery tooLong(module->DBConnection);
    tooLong.setSql(QStringLiteral("insert into tblTrucks (TRKPLATE) values (:p)"));
    tooLong.setParam(QStringLiteral("p"), fifty + QChar(0x0628));
    EXPECT_THROW(tooLong.execSql(), sql::DatabaseError);
}

// Two int minimums joined by '_' make 11 + 1 + 11 = 23 characters, the longest such key, which
// must be stored whole and found again by an exact match.
TEST_F(SchemaTest, ArchiveKeyHoldsTwoIntegersAndAnUnderscore)
{
    exec(QStringLiteral("insert into tblArchWeights (TBLID_AY, ARCHYEAR, TBLID, TICKETNUMBER, RECORDSAVETYPE, "
                        "POSWEIGHTINTWOSTEPS) values ('-2147483648_-2147483648', 2024, 1, 1, 0, 0)"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblArchWeights where TBLID_AY = '-2147483648_-2147483648'"))
                  .toInt(),
              1);
}

// A row inserted with only its time must get 0 in five flag columns and a positive ticket number,
// and a DeletedWeights row must get SYNC 0.
TEST_F(SchemaTest, NotNullFlagsHaveDefaults)
{
    exec(QStringLiteral("insert into tblWeights (WEIGHTDATETIME) values (current_timestamp)"));
    const int tblId = module->GetLastInsertedID();
    sql::SqlQuery q(module->DBConnection);
    q.setSql(QStringLiteral("select POSWEIGHTINTWOSTEPS, SYNC, SUBCOMPLETE, TICKETPAYED, RECORDSAVETYPE, TICKETNUMBER "
                            "from tblWeights where TBLID = :id"));
    q.setParam(QStringLiteral("id"), tblId);
    q.open();
    ASSERT_FALSE(q.eof());
    // Indexes 0 to 4 are the flag columns of the select; index 5, TICKETNUMBER, is checked on its
    // own below.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(q.value(i).toInt(), 0) << i;
    }
    EXPECT_GT(q.value(5).toInt(), 0);

    exec(QStringLiteral("insert into DeletedWeights (TBLID, DELETEDDATE, USRID) values (1, current_timestamp, 1)"));
    EXPECT_EQ(scalar(QStringLiteral("select SYNC from DeletedWeights where DWID = %1").arg(module->GetLastInsertedID()))
                  .toInt(),
              0);
}

TEST_F(SchemaTest, TicketNumbersRestartButWeighingKeysNeverRepeat)
{
    exec(QStringLiteral("insert into tblWeights (WEIGHTDATETIME) values (current_timestamp)"));
    const int firstKey = module->GetLastInsertedID();
    exec(QStringLiteral("delete from tblWeights"));
    // After the generator is reset to 0, the next row's ticket number is expected to restart at 1
    // while its TBLID is still greater than firstKey.
    exec(QStringLiteral("set GENERATOR gen_tblWeights_id TO 0"));
    exec(QStringLiteral("insert into tblWeights (WEIGHTDATETIME) values (current_timestamp)"));
    const int secondKey = module->GetLastInsertedID();
    EXPECT_GT(secondKey, firstKey);
    EXPECT_EQ(scalar(QStringLiteral("select TICKETNUMBER from tblWeights where TBLID = %1").arg(secondKey)).toInt(), 1);
    // No two weighings share a ticket number.
    EXPECT_THROW(exec(QStringLiteral("insert into tblWeights (TICKETNUMBER) values (1)")), sql::DatabaseError);
}

// Looks each generator up by its upper-case stored name; exactly one row must match.
TEST_F(SchemaTest, NamedGeneratorsExist)
{
    for (const char* name : {"GEN_TBLWEIGHTS_ID", "GEN_DELETEDWEIGHTS_ID", "GEN_TBLSTOCKMOVEMENT_ID"}) {
        sql::SqlQuery q(module->DBConnection);
        q.setSql(QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = :g"));
        q.setParam(QStringLiteral("g"), QString::fromLatin1(name));
        q.open();
        EXPECT_EQ(q.value(0).toInt(), 1) << name;
    }
}

// Lower- and mixed-case names in the insert and upper-case names in the select must refer to the
// same table and columns.
TEST_F(SchemaTest, TablesAndColumnsAreNamedWithoutRegardToCase)
{
    exec(QStringLiteral("insert into tblusers (FullName, UserName, Pwd) values ('a', 'b', 'c')"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from TBLUSERS where USERNAME = 'b'")).toInt(), 1);
}
