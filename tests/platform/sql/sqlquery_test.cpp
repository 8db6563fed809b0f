// Statements on a connection: values go in and come back as the database keeps them, read over a
// second connection.

#include "data/firebirddatamodule.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlconnection.h"
#include "platform/sql/sqlquery.h"
#include "support/testdatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace sql;

namespace {

// Every test starts with tValues empty. Writes go through m_writer, and m_reader reads back what
// was committed.
class SqlQueryTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::execSql(*m_writer, QStringLiteral("DELETE FROM tValues")); }

    static QString database()
    {
        return testsupport::sharedSchemaDatabase(
            QStringLiteral("sqlquery.fdb"),
            {QStringLiteral("CREATE TABLE tValues (ID INTEGER, C CHAR(1), V VARCHAR(10), TS TIMESTAMP, "
                            "N NUMERIC(15,2), B BLOB SUB_TYPE TEXT)")});
    }

    std::unique_ptr<data::TFirebirdDataModule> m_writer{testsupport::connectModule(database())};
    std::unique_ptr<data::TFirebirdDataModule> m_reader{testsupport::connectModule(database())};
};

// Builds `letters` characters that cycle through 20 code points starting at U+0628. arabic(10)
// fills V's VARCHAR(10) exactly, and arabic(11) is one letter too long.
QString arabic(int letters)
{
    QString text;
    for (int i = 0; i < letters; ++i) {
        text += QChar(0x0628 + i % 20);
    }
    return text;
}

TEST_F(SqlQueryTest, AValueComesBackAsStored)
{
    const struct {
        const char* name;
        const char* column;
        QVariant value;
        QVariant expected;
    } cases[] = {
        // A CHAR holds its declared characters, not the bytes the engine pads it to.
        {"one character in a CHAR(1)", "C", QStringLiteral("Y"), QStringLiteral("Y")},
        {"an Arabic letter in a CHAR(1)", "C", QStringLiteral("ب"), QStringLiteral("ب")},
        {"Arabic text at the full column width", "V", arabic(10), arabic(10)},
        {"a time to the millisecond", "TS", QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 123)),
         QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 123))},
        {"a price with cents", "N", 1234.56, 1234.56},
        {"a price given as text", "N", QStringLiteral("17.25"), 17.25},
        {"Arabic text in a text blob", "B", arabic(300), arabic(300).toUtf8()},
        {"no value", "V", QVariant(), QVariant()},
    };
    // Each case inserts its own row, with IDs counting up from 1, so the read-back finds only that
    // case's value.
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        SqlQuery insert(m_writer->DBConnection);
        insert.setSql(QStringLiteral("insert into tValues (ID, %1) values (:id, :v)").arg(QLatin1String(c.column)));
        insert.setParam(QStringLiteral("id"), id);
        insert.setParam(QStringLiteral("v"), c.value);
        EXPECT_EQ(insert.execSql(), 1);
        const QVariant stored = testsupport::scalar(
            m_reader->DBConnection, QStringLiteral("select %1 from tValues where ID = %2").arg(QLatin1String(c.column)).arg(id));
        // NULL is checked on its own first, so a NULL result never reaches the value comparison.
        EXPECT_EQ(stored.isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            EXPECT_EQ(stored, c.expected) << stored.toString().toStdString();
        }
    }
}

TEST_F(SqlQueryTest, ANullParameterIsNull)
{
    const struct {
        const char* name;
        QVariant value;
        int matches;
    } cases[] = {{"null", QVariant(), 1}, {"a number", 5, 0}, {"an empty text", QString(), 1}, {"a text", QStringLiteral("x"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqlQuery q(m_reader->DBConnection);
        // RDB$DATABASE has exactly one row, so the count is 1 when the parameter is NULL and 0
        // otherwise.
        q.setSql(QStringLiteral("select count(*) from RDB$DATABASE where :p IS NULL"));
        q.setParam(QStringLiteral("p"), c.value);
        q.open();
        EXPECT_EQ(q.value(0).toInt(), c.matches);
    }
}

// A text longer than its column is refused with the database's reason; nothing is cut and stored.
TEST_F(SqlQueryTest, ATextLongerThanItsColumnIsRefusedNotCut)
{
    SqlQuery insert(m_writer->DBConnection);
    insert.setSql(QStringLiteral("insert into tValues (ID, V) values (1, :v)"));
    insert.setParam(QStringLiteral("v"), arabic(11));
    try {
        insert.execSql();
        ADD_FAILURE() << "an eleven-letter text went into ten letters";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.databaseText().contains(QStringLiteral("truncation"))) << e.message().toStdString();
    }
    // The table is still empty, so no cut-down copy of the text was stored.
    EXPECT_EQ(testsupport::scalar(m_reader->DBConnection, QStringLiteral("select count(*) from tValues")).toInt(), 0);
}

} // namespace
