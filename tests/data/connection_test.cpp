// The database module's connection: parameters, connect, schema check, last key, close.

#include "common/cipher.h"
#include "common/installation.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlquery.h"
#include "platform/sql/statement.h"
#include "platform/sql/transaction.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "support/testserver.h"

#include <gtest/gtest.h>

#include <optional>

using namespace data;

namespace {

// Copies the installation-wide settings when constructed and assigns the copy back when destroyed,
// so a test's changes to common::installationSettings() do not reach later tests or later loop
// cases.
class SettingsScope {
public:
    SettingsScope() : m_saved(common::installationSettings()) {}
    ~SettingsScope() { common::installationSettings() = m_saved; }

private:
    common::InstallationSettings m_saved;
};

QString schemaDatabase()
{
    return testsupport::sharedSchemaDatabase(QStringLiteral("connection.fdb"));
}

} // namespace

// A fresh module already holds these default parameters, and each lookup succeeds whatever the
// case of the name.
TEST(ConnectionTest, ParametersAreNamedWithoutRegardToCase)
{
    TFirebirdDataModule module;
    auto& p = module.DBConnection.params();
    EXPECT_EQ(p.value(QStringLiteral("user_name")), QStringLiteral("sysdba"));
    EXPECT_EQ(p.value(QStringLiteral("SQLDIALECT")), QStringLiteral("3"));
    EXPECT_EQ(p.value(QStringLiteral("IsolationLevel")), QStringLiteral("ReadCommitted"));
    EXPECT_EQ(p.value(QStringLiteral("ServerCharSet")), QStringLiteral("utf8"));
    EXPECT_EQ(p.value(QStringLiteral("vendorlib")), QStringLiteral("libfbclient.so.2"));
    // Setting "password" and reading "Password" reach one entry; the string list holds a single
    // "...assword=" line, so no second entry was added.
    p.setValue(QStringLiteral("password"), QStringLiteral("abc"));
    EXPECT_EQ(p.value(QStringLiteral("Password")), QStringLiteral("abc"));
    EXPECT_EQ(p.toStringList().filter(QStringLiteral("assword=")).size(), 1);
}

TEST(ConnectionTest, DatabaseStringFromTheSettings)
{
    // When local is true, expected is unused and the Database parameter must be the local database
    // file.
    struct Case {
        const char* name;
        const char* type;
        const char* server;
        const char* port;
        const char* database;
        bool local;
        const char* expected;
    };
    const Case cases[] = {
        {"default local", "s", "srv", "3050", "/d/k.fdb", true, nullptr},
        {"server", "cs", "srv", "3050", "/d/k.fdb", false, "srv/3050:/d/k.fdb"},
        {"upper case", "CS", "10.0.0.5", "3051", "kestrova", false, "10.0.0.5/3051:kestrova"},
        {"mixed case", "Cs", "h", "1", "n", false, "h/1:n"},
        {"empty port", "cs", "srv", "", "/d/k.fdb", false, "srv/:/d/k.fdb"},
        {"space between letters", "c s", "srv", "3050", "x", true, nullptr},
        {"the word server", "server", "srv", "3050", "x", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside the loop, so every case starts from the saved settings.
        SettingsScope scope;
        auto& s = common::installationSettings();
        s.databaseType = QString::fromLatin1(c.type);
        s.databaseServer = QString::fromLatin1(c.server);
        s.databasePort = QString::fromLatin1(c.port);
        s.databaseName = QString::fromLatin1(c.database);
        // No stored password, so these cases test the database string alone.
        s.serverPasswordCipher.clear();
        TFirebirdDataModule module;
        // Builds the connection parameters from the settings just set.
        module.SetDatabaseParams();
        const QString database = module.DBConnection.params().value(QStringLiteral("Database"));
        if (c.local) {
            EXPECT_EQ(database, TFirebirdDataModule::localDatabaseFile()) << c.name;
            // Whatever the home directory, the local file ends with this fixed path.
            EXPECT_TRUE(database.endsWith(QStringLiteral("/Dalvoren/Kestrova/Kestrova.dbf"))) << c.name;
        } else {
            EXPECT_EQ(database, QString::fromLatin1(c.expected)) << c.name;
        }
    }
}

TEST(ConnectionTest, ServerPasswordIsTheDecryptedSetting)
{
    SettingsScope scope;
    auto& s = common::installationSettings();
    s.databaseType = QStringLiteral("cs");
    // The setting holds EncryptText's output while the Password parameter must be the plain text,
    // so SetDatabaseParams decrypts it.
    s.serverPasswordCipher = common::EncryptText(QStringLiteral("s3cret-pw"));
    TFirebirdDataModule module;
    module.SetDatabaseParams();
    EXPECT_EQ(module.DBConnection.params().value(QStringLiteral("Password")), QStringLiteral("s3cret-pw"));
}

TEST(ConnectionTest, MissingFileRaisesWithTheDatabaseReasonButNoPassword)
{
    TFirebirdDataModule module;
    module.DBConnection.params().setValue(QStringLiteral("Database"),
                                          testsupport::testRoot() + QStringLiteral("/no/such/file.fdb"));
    module.DBConnection.params().setValue(QStringLiteral("Password"), QStringLiteral("pw-not-to-show"));
    // Opening a file that does not exist must throw; the error carries the database's own reason
    // yet its message must not contain the password.
    try {
        module.DBConnection.open();
        FAIL() << "connected to a missing file";
    } catch (const sql::DatabaseError& e) {
        EXPECT_FALSE(e.databaseText().isEmpty());
        EXPECT_FALSE(e.message().contains(QStringLiteral("pw-not-to-show")));
    }
    // A failed open leaves the connection disconnected.
    EXPECT_FALSE(module.DBConnection.isConnected());
}

TEST(ConnectionTest, TableExistsWhateverTheCaseOfTheName)
{
    auto module = testsupport::connectModule(schemaDatabase());
    struct Case {
        const char* name;
        bool expected;
    };
    // Every case variant of an existing name is found; a name one letter short is not.
    const Case cases[] = {{"tblBackupFields", true}, {"tblbackupfields", true}, {"TBLBACKUPFIELDS", true},
                          {"tblUsers", true},        {"tblNothing", false},     {"tblBackupField", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(module->is_table_exists(QString::fromLatin1(c.name)), c.expected) << c.name;
    }
}

TEST(ConnectionTest, TableExistsRaisesWhenNotConnected)
{
    TFirebirdDataModule module;
    // Without a connection the check throws a common::Error instead of returning false.
    EXPECT_THROW(module.is_table_exists(QStringLiteral("tblUsers")), common::Error);
}

TEST(ConnectionTest, LastInsertedIdFollowsTheConnectionsLastInsert)
{
    auto module = testsupport::connectModule(schemaDatabase());
    // No insert has happened on this connection yet, so the last key reads 0.
    EXPECT_EQ(module->GetLastInsertedID(), 0); // nothing inserted on this connection yet
    int previous = 0;
    // Each insert must yield a larger key than the one before, and that key must select the very
    // row inserted, by its name.
    for (int i = 0; i < 3; ++i) {
        sql::SqlQuery insert(module->DBConnection);
        insert.setSql(QStringLiteral("insert into tblDrivers (NAME) values (:name)"));
        insert.setParam(QStringLiteral("name"), QStringLiteral("سائق %1").arg(i));
        insert.execSql();
        const int id = module->GetLastInsertedID();
        EXPECT_GT(id, previous);
        sql::SqlQuery check(module->DBConnection);
        check.setSql(QStringLiteral("select NAME from tblDrivers where DRVID = :id"));
        check.setParam(QStringLiteral("id"), id);
        check.open();
        ASSERT_FALSE(check.eof());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("سائق %1").arg(i));
        previous = id;
    }
    // A second connection has its own last key.
    auto other = testsupport::connectModule(schemaDatabase());
    // Rows inserted through module do not show here: the last key belongs to each connection.
    EXPECT_EQ(other->GetLastInsertedID(), 0);
}

TEST(ConnectionTest, CloseDatabaseClosesTheConnection)
{
    testsupport::RecordingPresenter presenter;
    auto module = testsupport::connectModule(schemaDatabase());
    ASSERT_TRUE(module->DBConnection.isConnected());
    // CloseDatabase returns true and disconnects; a second call on a closed connection still
    // returns true and records no message.
    EXPECT_TRUE(module->CloseDatabase());
    EXPECT_FALSE(module->DBConnection.isConnected());
    EXPECT_TRUE(module->CloseDatabase()); // closing twice is harmless
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST(ConnectionTest, ServerConnectionWithTheCsSettings)
{
    // Server cases need the test server; without it the test is skipped, not failed.
    if (!testsupport::haveTestServer()) {
        GTEST_SKIP() << "no test server (run through ./test.sh)";
    }
    SettingsScope scope;
    const QString name = testsupport::serverDataDir() + QStringLiteral("/connection-server.fdb");
    {
        // Create the database through the server, as the server's own user owns its files.
        common::installationSettings().installationType = 1;
        // The server password is set before CreateDatabaseFile, which receives a string in the
        // same host/port:path form as a cs database string.
        common::installationSettings().serverPasswordCipher = common::EncryptText(testsupport::serverPassword());
        testsupport::RecordingPresenter presenter;
        TFirebirdDataModule creator;
        // On failure the first recorded message, if any, is printed.
        ASSERT_TRUE(creator.CreateDatabaseFile(QStringLiteral("127.0.0.1/%1:%2").arg(testsupport::serverPort(), name)))
            << (presenter.messages.isEmpty() ? std::string() : presenter.messages.first().text.toStdString());
    }
    // With type "cs" and the server's address, port and file, ConnectToDataBase builds the server
    // form of the database string.
    auto& s = common::installationSettings();
    s.databaseType = QStringLiteral("cs");
    s.databaseServer = testsupport::serverAddress();
    s.databasePort = testsupport::serverPort();
    s.databaseName = name;
    TFirebirdDataModule module;
    ASSERT_TRUE(module.ConnectToDataBase());
    // The new server database has the schema, found here through a lower-case name.
    EXPECT_TRUE(module.is_table_exists(QStringLiteral("tblbackupfields")));
    // A database created through the server also gets its 36-character sign.
    EXPECT_EQ(module.databaseUniqueSign().size(), 36);
    EXPECT_TRUE(module.CloseDatabase());

    // A wrong password is refused, and the refusal does not show it.
    s.serverPasswordCipher = common::EncryptText(QStringLiteral("wrong-password-42"));
    // The wrong password is refused with a common::Error whose message must not contain that
    // password.
    TFirebirdDataModule refused;
    try {
        refused.ConnectToDataBase();
        FAIL() << "connected with a wrong password";
    } catch (const common::Error& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("wrong-password-42")));
    }
}

namespace {

// A module connected to a fresh schema database, embedded or through the test server, with the
// role of the connection parameters created in it and granted to the connection's user.
std::unique_ptr<TFirebirdDataModule> connectedModule(bool server)
{
    // Server branch: the server database is created once and kept in the static, so later calls in
    // the same process reuse it instead of creating it again.
    if (server) {
        const testsupport::ServerInstance instance = testsupport::runServer();
        static QString created;
        if (created.isEmpty()) {
            created = testsupport::createServerDatabase(instance, QStringLiteral("connection-params.fdb"));
            auto owner = testsupport::connectServerModule(instance, created);
            // Creates the role named in the connection parameters and grants it to the
            // connection's user, so connections can attach with that role.
            testsupport::execSql(*owner, QStringLiteral("CREATE ROLE RoleName"));
            testsupport::execSql(*owner, QStringLiteral("GRANT RoleName TO SYSDBA"));
        }
        return testsupport::connectServerModule(instance, created);
    }
    // Embedded branch: the same two statements are passed to the shared database helper.
    return testsupport::connectModule(
        testsupport::sharedSchemaDatabase(QStringLiteral("connection-params.fdb"),
                                          {QStringLiteral("CREATE ROLE RoleName"), QStringLiteral("GRANT RoleName TO SYSDBA")}));
}

// Parameter false runs a test embedded and true through the test server; SetUp skips the server
// run when no server is there.
class ConnectionParametersTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && !testsupport::haveTestServer()) {
            GTEST_SKIP() << "no test server (run through ./test.sh)";
        }
    }
};

// Names each instance by its parameter, so results read ".../Embedded" and ".../Server".
std::string whereName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Server" : "Embedded";
}

} // namespace

// What the database itself reports about the module's own connection, in a statement's own
// transaction and in an explicit one.
TEST_P(ConnectionParametersTest, TheDatabaseSeesEveryParameterOfTheConnection)
{
    auto module = connectedModule(GetParam());
    sql::SqlConnection& c = module->DBConnection;
    // Reads the current transaction's row in MON$TRANSACTIONS: isolation mode, lock timeout and
    // read-only flag.
    const QString ownTransaction =
        QStringLiteral("select MON$ISOLATION_MODE, MON$LOCK_TIMEOUT, MON$READ_ONLY from "
                       "MON$TRANSACTIONS where MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    // Each case's first row is compared with its expected values column by column.
    const struct {
        const char* name;
        QString statement;
        QVariantList expected;
    } cases[] = {
        {"isolation level", QStringLiteral("select RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') from RDB$DATABASE"),
         {QStringLiteral("READ COMMITTED")}},
        // 2: read committed with record versions; -1: waits on a lock without a time limit; read-only
        // in the statement's own transaction, which only reads (set apart in the loop below).
        {"transaction as monitored", ownTransaction, {2, -1, 0}},
        {"character set and role",
         QStringLiteral("select a.MON$ROLE, c.RDB$CHARACTER_SET_NAME from MON$ATTACHMENTS a join RDB$CHARACTER_SETS c "
                        "on c.RDB$CHARACTER_SET_ID = a.MON$CHARACTER_SET_ID where a.MON$ATTACHMENT_ID = "
                        "CURRENT_CONNECTION"),
         {QStringLiteral("ROLENAME"), QStringLiteral("UTF8")}},
        // Dialect 3 divides integers as integers and reads double quotes as names.
        {"dialect", QStringLiteral("select 7 / 2, \"MON$SQL_DIALECT\" from MON$DATABASE"), {3, 3}},
    };
    // Collects the first row's fields; text is trimmed because padded CHAR columns such as the
    // role and character set names come back with trailing blanks. An empty result gives an empty
    // list, which fails the size check.
    auto row = [&](const QString& statement) {
        sql::SqlQuery q(c);
        q.setSql(statement);
        q.open();
        QVariantList values;
        for (int i = 0; !q.eof() && i < q.fieldCount(); ++i) {
            const QVariant v = q.value(i);
            values << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
        return values;
    };
    // Each case runs twice: first in the statement's own transaction, then inside an explicit
    // Transaction held in t for the rest of that iteration.
    for (const bool explicitTransaction : {false, true}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (explicitTransaction ? ", explicit transaction" : ", own transaction"));
            std::optional<sql::Transaction> t;
            if (explicitTransaction) {
                t.emplace(c);
            }
            const QVariantList got = row(k.statement);
            QVariantList expected = k.expected;
            // Only the monitored-transaction case without an explicit transaction changes: its
            // read-only flag is 1 instead of 0.
            if (k.statement == ownTransaction && !explicitTransaction) {
                expected[2] = 1; // a statement that only reads starts a read-only transaction of its own
            }
            ASSERT_EQ(got.size(), expected.size());
            for (qsizetype i = 0; i < got.size(); ++i) {
                // Compared as strings, so a number the database returns in any numeric type
                // matches, e.g. 2 against 2, and "7 / 2" in dialect 3 yields 3.
                EXPECT_EQ(got[i].toString(), expected[i].toString()) << "column " << i;
            }
        }
    }
    // No transaction of the connection outlives its work: committed means ended, not retained.
    {
        // An explicit transaction that runs an update touching no row and is committed.
        sql::Transaction t(c);
        testsupport::execSql(c, QStringLiteral("update tblConfig set CONFIGVALUE = CONFIGVALUE where 1 = 0"));
        t.commit();
    }
    // Afterwards only one transaction of this connection is listed, the one running this count, so
    // the committed one has ended instead of being retained.
    EXPECT_EQ(testsupport::scalar(c, QStringLiteral("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = "
                                                    "CURRENT_CONNECTION"))
                  .toInt(),
              1); // the one reading
}

// A statement's own transaction is read-only exactly when the statement only reads: a plain SELECT,
// however it is introduced; SELECT ... WITH LOCK and the rest may write.
TEST_P(ConnectionParametersTest, OnlyAStatementThatOnlyReadsRunsReadOnly)
{
    auto module = connectedModule(GetParam());
    sql::SqlConnection& c = module->DBConnection;
    // A real LOCK_TEST row gives the WITH LOCK case a row to lock.
    testsupport::execSql(c, QStringLiteral("delete from tblConfig where CONFIGPARAM = 'LOCK_TEST'"));
    testsupport::execSql(c, QStringLiteral("insert into tblConfig (CONFIGPARAM, CONFIGVALUE) values ('LOCK_TEST', 'x')"));
    // This subquery yields 1 when the statement's own transaction is read-only.
    const QString readOnly =
        QStringLiteral("(select MON$READ_ONLY from MON$TRANSACTIONS where MON$TRANSACTION_ID = CURRENT_TRANSACTION)");
    // Leading comments, blanks and mixed case still make a plain SELECT and give 1; SELECT ...
    // WITH LOCK, an execute block and a statement starting with a common table expression give 0.
    const struct {
        const char* name;
        QString statement;
        int expected;
    } cases[] = {
        {"select", QStringLiteral("select %1 from RDB$DATABASE").arg(readOnly), 1},
        {"after a comment and blanks", QStringLiteral("  /* which */\n-- one\n  SeLeCt %1 from RDB$DATABASE").arg(readOnly), 1},
        {"select with lock",
         QStringLiteral("select %1 from tblConfig where CONFIGPARAM = 'LOCK_TEST' with lock").arg(readOnly), 0},
        {"selectable block",
         QStringLiteral("execute block returns (R smallint) as begin R = %1; suspend; end").arg(readOnly), 0},
        {"common table expression",
         QStringLiteral("with t as (select %1 as R from RDB$DATABASE) select R from t").arg(readOnly), 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(testsupport::scalar(c, k.statement).toInt(), k.expected);
    }
    // A block its caller declares free of changes runs read-only, and may still take generator values.
    sql::Statement block(c,
                         QStringLiteral("execute block returns (R smallint, G bigint) as begin R = %1; "
                                        "G = gen_id(gen_tblWeights_id, 1); suspend; end")
                             .arg(readOnly),
                         true);
    // The block was built with true as its last argument; it still runs read-only (R is 1) while
    // gen_id returns a positive generator value.
    block.open({});
    ASSERT_TRUE(block.fetch());
    EXPECT_EQ(block.value(0).toInt(), 1);
    EXPECT_GT(block.value(1).toLongLong(), 0);
    block.close();
}

// A transaction that began before another station changed a row still updates that row: read
// committed sees the change where a snapshot would fail with an update conflict.
TEST_P(ConnectionParametersTest, AnUpdateAfterAnotherStationsCommitProceeds)
{
    // Two connections stand for two stations on the same database.
    auto first = connectedModule(GetParam());
    auto second = connectedModule(GetParam());
    testsupport::execSql(*first, QStringLiteral("delete from tblConfig where CONFIGPARAM = 'STATION_TEST'"));
    testsupport::execSql(*first,
                         QStringLiteral("insert into tblConfig (CONFIGPARAM, CONFIGVALUE) values ('STATION_TEST', '0')"));
    // The transaction on first begins and reads before second changes the row.
    sql::Transaction t(first->DBConnection);
    (void)testsupport::scalar(first->DBConnection, QStringLiteral("select count(*) from tblConfig"));
    // The change by second is committed in its own transaction before first updates.
    testsupport::execSql(*second,
                         QStringLiteral("update tblConfig set CONFIGVALUE = '1' where CONFIGPARAM = 'STATION_TEST'"));
    // Under read committed, first's update reads the committed "1" and appends "2" without an
    // update conflict.
    EXPECT_NO_THROW(testsupport::execSql(
        first->DBConnection,
        QStringLiteral("update tblConfig set CONFIGVALUE = CONFIGVALUE || '2' where CONFIGPARAM = 'STATION_TEST'")));
    t.commit();
    // After first commits, second reads "12", the value built on its own committed change.
    EXPECT_EQ(testsupport::scalar(*second,
                                  QStringLiteral("select CONFIGVALUE from tblConfig where CONFIGPARAM = 'STATION_TEST'"))
                  .toString(),
              QStringLiteral("12"));
}

// Runs every ConnectionParametersTest twice, with false (embedded) and true (server), named by
// whereName.
INSTANTIATE_TEST_SUITE_P(, ConnectionParametersTest, ::testing::Values(false, true), whereName);
