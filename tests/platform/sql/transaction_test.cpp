// The transaction held for a scope: what it leaves behind, read over a second connection.

#include "data/firebirddatamodule.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlconnection.h"
#include "platform/sql/transaction.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sql;

namespace {

// Rows are inserted through conn(), and m_other counts them, so only committed rows are counted.
class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::execSql(*m_other, QStringLiteral("DELETE FROM tblConfig")); }
    SqlConnection& conn() { return m_module->DBConnection; }
    int storedRows() { return testsupport::scalar(*m_other, QStringLiteral("select count(*) from tblConfig")).toInt(); }
    void insertRow() { testsupport::execSql(conn(), QStringLiteral("insert into tblConfig (CONFIGPARAM) values ('x')")); }

    std::unique_ptr<data::TFirebirdDataModule> m_module{
        testsupport::connectModule(testsupport::sharedSchemaDatabase(QStringLiteral("transaction.fdb")))};
    std::unique_ptr<data::TFirebirdDataModule> m_other{
        testsupport::connectModule(testsupport::sharedSchemaDatabase(QStringLiteral("transaction.fdb")))};
};

TEST_F(TransactionTest, KeepsTheWorkOnlyWhenCommitted)
{
    const struct {
        const char* name;
        std::function<void(Transaction&)> end;
        // The number of rows m_other should count after the scope ends.
        int stored;
    } cases[] = {
        {"committed", [](Transaction& t) { t.commit(); }, 1},
        {"rolled back", [](Transaction& t) { t.rollback(); }, 0},
        {"left without a commit", [](Transaction&) {}, 0},
        {"left by a failure", [](Transaction&) { throw DatabaseError(QStringLiteral("refused")); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::execSql(*m_other, QStringLiteral("DELETE FROM tblConfig"));
        try {
            // Leaving this block without commit(), by falling out or by a throw, is expected to
            // roll back the insert. The exception is caught outside the block so the Transaction
            // is already destroyed.
            Transaction transaction(conn());
            EXPECT_TRUE(transaction.ownsTransaction());
            EXPECT_TRUE(conn().inTransaction());
            insertRow();
            c.end(transaction);
        } catch (const DatabaseError&) {
        }
        // Whichever way the scope ended, the connection is left with no open transaction.
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(storedRows(), c.stored);
    }
}

TEST_F(TransactionTest, JoinsTheCallersTransactionAndLeavesItsEndToTheCaller)
{
    Transaction outer(conn());
    {
        // JoinOpen joins the open outer transaction and does not own it, so its commit() leaves
        // that transaction open.
        Transaction inner(conn(), Transaction::Nesting::JoinOpen);
        EXPECT_FALSE(inner.ownsTransaction());
        insertRow();
        inner.commit();
        EXPECT_TRUE(conn().inTransaction());
    }
    EXPECT_TRUE(conn().inTransaction());
    // The outer rollback also discards the row inserted while inner was in scope.
    outer.rollback();
    EXPECT_EQ(storedRows(), 0);
    // Without an open one it starts its own.
    Transaction own(conn(), Transaction::Nesting::JoinOpen);
    EXPECT_TRUE(own.ownsTransaction());
    // A second start while one is open is refused.
    EXPECT_THROW(Transaction{conn()}, DatabaseError);
}

} // namespace
