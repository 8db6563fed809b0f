// Installation-wide settings in tblConfig: writing, reading by the reading rule, the database
// identity of a new database, and two connections writing the same setting.

#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlquery.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using data::TFirebirdDataModule;

namespace {

// Both fixture connections open the file this returns, so a row written through one of them can be
// read back through the other.
QString databasePath()
{
    return testsupport::sharedSchemaDatabase(QStringLiteral("config.fdb"));
}

using testsupport::column;
using testsupport::execSql;

// Fixture whose `module` does the writing and reading under test, while `other`, a separate
// connection to the same file, checks what actually reached the table; `presenter` records any
// message box shown during a test.
class ConfigTest : public ::testing::Test {
protected:
    // SetUp runs after every member is constructed, so the delete goes through an open connection;
    // each test starts from an empty tblConfig, which lets it count rows exactly.
    void SetUp() override { execSql(*other, QStringLiteral("DELETE FROM tblConfig")); }
    testsupport::RecordingPresenter presenter;
    // Members are built in declaration order: presenter, then other, then module.
    std::unique_ptr<TFirebirdDataModule> other = testsupport::connectModule(databasePath());
    std::unique_ptr<TFirebirdDataModule> module = testsupport::connectModule(databasePath());
};

} // namespace

TEST_F(ConfigTest, WriteOverwriteAndEmptyValue)
{
    module->WriteApplicationSetting(QStringLiteral("BACKUP_FIELDS_COUNT"), QStringLiteral("3"));
    // Writing the same name a second time replaces the value instead of adding a row; the check
    // below expects the single value "8".
    module->WriteApplicationSetting(QStringLiteral("BACKUP_FIELDS_COUNT"), QStringLiteral("8"));
    EXPECT_EQ(
        column(*other, QStringLiteral("select CONFIGVALUE from tblConfig where CONFIGPARAM = 'BACKUP_FIELDS_COUNT'")),
        QVariantList({QStringLiteral("8")}));
    int count = 0;
    EXPECT_TRUE(module->readConfigInteger(QStringLiteral("BACKUP_FIELDS_COUNT"), count));
    EXPECT_EQ(count, 8);
    // No pending change is left in the module's dataset, so the write was applied to the database
    // rather than only cached.
    EXPECT_EQ(module->GetConfigTableDataSet()->changeCount(), 0);

    // An empty QString is stored as NULL, not as empty text, and the row itself stays (one row
    // remains).
    module->WriteApplicationSetting(QStringLiteral("BACKUP_FIELDS_COUNT"), QString());
    const QVariantList stored = column(*other, QStringLiteral("select CONFIGVALUE from tblConfig"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].isNull());
    count = 5;
    // A NULL value reads as absent: false is returned and count keeps 5.
    EXPECT_FALSE(module->readConfigInteger(QStringLiteral("BACKUP_FIELDS_COUNT"), count));
    EXPECT_EQ(count, 5) << "absent: the caller keeps its value";
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(ConfigTest, NamesCompareExactlyAndTheFirstRowWins)
{
    module->WriteApplicationSetting(QStringLiteral("DATABASE_SIGN"), QStringLiteral("first"));
    // Names differ only in case, so this adds a second row (count 2), and the sign is read by the
    // exact name, giving "first".
    module->WriteApplicationSetting(QStringLiteral("database_sign"), QStringLiteral("second"));
    EXPECT_EQ(column(*other, QStringLiteral("select count(*) from tblConfig")), QVariantList({2}));
    EXPECT_EQ(module->databaseUniqueSign(), QStringLiteral("first"));

    execSql(*other, QStringLiteral("DELETE FROM tblConfig"));
    execSql(*other, QStringLiteral("INSERT INTO tblConfig (CNFGID, CONFIGPARAM, CONFIGVALUE) VALUES (1, 'X', 'one')"));
    execSql(*other, QStringLiteral("INSERT INTO tblConfig (CNFGID, CONFIGPARAM, CONFIGVALUE) VALUES (2, 'X', 'two')"));
    // The natural order is whatever the table's own statement returns first.
    const QVariantList natural = column(*other, QStringLiteral("select CONFIGVALUE from tblConfig"));
    ASSERT_EQ(natural.size(), 2);
    // The rows above were inserted behind the module's dataset, so it is reloaded before reading.
    module->GetConfigTableDataSet()->refresh();
    QString value;
    EXPECT_TRUE(module->readConfigText(QStringLiteral("X"), value));
    // With two rows of one name, the reading returns the one the table's plain select yields
    // first.
    EXPECT_EQ(value, natural[0].toString());
    module->WriteApplicationSetting(QStringLiteral("X"), QStringLiteral("uno"));
    // The write changes that same first row: if natural[0] is "one" the row with CNFGID 1 must now
    // hold "uno", otherwise the row with CNFGID 2; the next check shows only one row changed.
    EXPECT_EQ(column(*other, QStringLiteral("select CONFIGVALUE from tblConfig where CNFGID = %1")
                                 .arg(natural[0] == QVariant(QStringLiteral("one")) ? 1 : 2)),
              QVariantList({QStringLiteral("uno")}));
    EXPECT_EQ(column(*other, QStringLiteral("select count(*) from tblConfig where CONFIGVALUE = 'uno'")),
              QVariantList({1}));
}

TEST_F(ConfigTest, ReadingRuleConvertsOrShowsTheErrorBox)
{
    // One row per case: text stored (nullptr for NULL), expected return, expected count
    // afterwards, and whether an error box appears.
    const struct {
        const char* stored; // nullptr: NULL
        bool found;
        int value;
        bool box;
    } cases[] = {{"8", true, 8, false}, {"abc", false, 2, true}, {nullptr, false, 2, false}, {"", false, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.stored ? c.stored : "stored NULL"));
        execSql(*other, QStringLiteral("DELETE FROM tblConfig"));
        sql::SqlQuery q(other->DBConnection);
        q.setSql(QStringLiteral("INSERT INTO tblConfig (CONFIGPARAM, CONFIGVALUE) VALUES ('BACKUP_FIELDS_COUNT', :v)"));
        // A null QVariant binds NULL, keeping the NULL case apart from the empty-text case.
        q.setParam(QStringLiteral("v"), c.stored ? QVariant(QString::fromLatin1(c.stored)) : QVariant());
        q.execSql();
        // Closing the module's dataset makes the next read load the row just inserted through
        // other.
        module->GetConfigTableDataSet()->close();
        // Cleared so each case counts only its own messages.
        presenter.messages.clear();
        int count = 2;
        EXPECT_EQ(module->readConfigInteger(QStringLiteral("BACKUP_FIELDS_COUNT"), count), c.found) << c.stored;
        EXPECT_EQ(count, c.value) << c.stored;
        // ASSERT stops the case before messages[0] is read when no message was recorded.
        ASSERT_EQ(presenter.messages.size(), c.box ? 1 : 0) << c.stored;
        if (c.box) {
            EXPECT_EQ(presenter.messages[0].text, QStringLiteral("قيمة غير مقبولة في الحقل ConfigValue"));
            EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Error);
        }
    }
}

TEST_F(ConfigTest, SecondWriterOfTheSameRowFailsAndTheFirstValueSurvives)
{
    module->WriteApplicationSetting(QStringLiteral("BACKUP_FIELDS_COUNT"), QStringLiteral("1"));
    // Both copies are loaded before either writes.
    other->GetConfigTableDataSet()->open();
    module->WriteApplicationSetting(QStringLiteral("BACKUP_FIELDS_COUNT"), QStringLiteral("4"));
    try {
        // Writing from the stale copy must throw DatabaseError with the message checked below.
        other->WriteApplicationSetting(QStringLiteral("BACKUP_FIELDS_COUNT"), QStringLiteral("6"));
        FAIL() << "the stale copy must not overwrite";
    } catch (const sql::DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Must apply updates before refreshing data\n"))) << e.what();
    }
    // The refused change is not discarded: one change stays pending in other's dataset.
    EXPECT_EQ(other->GetConfigTableDataSet()->changeCount(), 1) << "the refused change stays pending";
    // A fresh connection sees only what was committed: the single value "4".
    auto third = testsupport::connectModule(databasePath());
    EXPECT_EQ(column(*third, QStringLiteral("select CONFIGVALUE from tblConfig")), QVariantList({QStringLiteral("4")}));
}

TEST(ConfigNewDatabaseTest, NewDatabaseHasItsSign)
{
    // A newly created database rather than the shared one, so the sign comes from creation alone.
    const QString path = testsupport::createSchemaDatabase(QStringLiteral("signed.fdb"));
    auto module = testsupport::connectModule(path);
    const QString sign = module->databaseUniqueSign();
    // A sign such as 8-4-4-4-12 upper-case hex digits joined by hyphens is 32 + 4 = 36 characters.
    EXPECT_EQ(sign.size(), 36);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(sign)
                    .hasMatch())
        << sign.toStdString();
    // Creation leaves exactly one DATABASE_SIGN row.
    EXPECT_EQ(column(*module, QStringLiteral("select count(*) from tblConfig where CONFIGPARAM = 'DATABASE_SIGN'")),
              QVariantList({1}));
}
