// Users and sign-in: names compared without regard to Latin case, passwords kept only as
// Argon2id hashes, roles kept encrypted, the users table look-ups and the deletion check.

#include "common/cipher.h"
#include "common/error.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"

#include <sodium.h>

#include <gtest/gtest.h>

using data::TFirebirdDataModule;
using testsupport::execSql;
using testsupport::scalar;

namespace {

// Exercises the user operations of the data module against a shared Firebird database file.
// AddUser, LogIn, CheckPassword, ChangePassword, IsUserNameExists, the users table look-ups and
// CanDeleteUser run on one connection, and a second connection prepares rows and reads back what
// was stored. Each test starts from empty user and weighing tables, so keys come from the database
// and are fetched by user name. Failures are seen through the recording presenter's message list,
// which tells a reported error from a silent one, and through the exceptions the operations throw.
QString databasePath()
{
    return testsupport::sharedSchemaDatabase(QStringLiteral("users.fdb"));
}

// Holds two connections to the same file: module is the one under test, and other only sets up
// rows and reads back results, so the checks see what reached the database and not only module's
// own view.
class UsersTest : public ::testing::Test {
protected:
    // The weighing tables are emptied too because CanDeleteUser looks at them; the CanDeleteUser
    // test calls this again between its cases.
    void SetUp() override
    {
        for (const char* table : {"tblUsers", "tblWeights", "tblWeightsCopy", "tblArchWeights"}) {
            execSql(*other, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
    // Compares the name exactly in SQL, so case matters here unlike in LogIn; the name is pasted
    // into the statement, so the names used carry no quote.
    int idOf(const QString& userName)
    {
        return scalar(*other, QStringLiteral("select USRID from tblUsers where USERNAME = '%1'").arg(userName)).toInt();
    }
    // Reads a column as stored, before any decryption the module applies; the column name is
    // pasted in as SQL text.
    QString stored(const QString& column, int id)
    {
        return scalar(*other, QStringLiteral("select %1 from tblUsers where USRID = %2").arg(column).arg(id))
            .toString();
    }

    // Records the messages shown during the test; their count and kind tell reported failures from
    // silent ones.
    testsupport::RecordingPresenter presenter;
    std::unique_ptr<TFirebirdDataModule> other = testsupport::connectModule(databasePath());
    std::unique_ptr<TFirebirdDataModule> module = testsupport::connectModule(databasePath());
};

} // namespace

TEST_F(UsersTest, SignInComparesLatinLettersWithoutCaseAndNeedsTheRightPassword)
{
    // The admin is given roles so a successful sign-in can be checked for the roles coming back
    // decrypted.
    module->AddUser(QStringLiteral("System Admin"), QStringLiteral("Admin"), QStringLiteral("s3cret"),
                    QStringLiteral("weigh,print"));
    // A name whose capital lies outside A-Z, to show where the case-blind matching of the sign-in
    // stops.
    module->AddUser(QStringLiteral("Émile Dumas"), QStringLiteral("Émile"), QStringLiteral("pw"), QString());
    const int adminId = idOf(QStringLiteral("Admin"));

    struct Case {
        const char* name;
        QString userName;
        QString password;
        bool signsIn;
    };
    const Case cases[] = {
        {"upper case", QStringLiteral("ADMIN"), QStringLiteral("s3cret"), true},
        {"lower case", QStringLiteral("admin"), QStringLiteral("s3cret"), true},
        {"as stored", QStringLiteral("Admin"), QStringLiteral("s3cret"), true},
        {"wrong password", QStringLiteral("Admin"), QStringLiteral("S3CRET"), false},
        {"empty password", QStringLiteral("Admin"), QString(), false},
        {"unknown user", QStringLiteral("nobody"), QStringLiteral("s3cret"), false},
        // The database lower-cases É, the sign-in only A to Z, so this name never matches.
        {"capital outside A-Z", QStringLiteral("Émile"), QStringLiteral("pw"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sentinels: on a failed sign-in LogIn must leave every output parameter untouched, so -7
        // and "unchanged" are still there afterwards.
        int id = -7;
        QString fullName = QStringLiteral("unchanged"), roles = QStringLiteral("unchanged"),
                userName = QStringLiteral("unchanged");
        // Every successful case resolves to the same row whatever case was typed, and userName
        // comes back in its stored case, "Admin".
        EXPECT_EQ(module->LogIn(c.userName, c.password, id, fullName, roles, userName), c.signsIn);
        if (c.signsIn) {
            EXPECT_EQ(id, adminId);
            EXPECT_EQ(fullName, QStringLiteral("System Admin"));
            EXPECT_EQ(roles, QStringLiteral("weigh,print"));
            EXPECT_EQ(userName, QStringLiteral("Admin"));
        } else {
            EXPECT_EQ(id, -7);
            EXPECT_EQ(fullName, QStringLiteral("unchanged"));
            EXPECT_EQ(roles, QStringLiteral("unchanged"));
            EXPECT_EQ(userName, QStringLiteral("unchanged"));
        }
    }
    // A wrong password or an unknown user shows no message; LogIn reports only through its return
    // value.
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(UsersTest, PasswordIsStoredAsAnArgon2idHashAndRolesEncrypted)
{
    module->AddUser(QStringLiteral("Clerk"), QStringLiteral("clerk"), QStringLiteral("horse battery"),
                    QStringLiteral("roles:1;2"));
    module->AddUser(QStringLiteral("No Password"), QStringLiteral("open"), QString(), QString());

    const int clerk = idOf(QStringLiteral("clerk"));
    // PWD holds the encoded libsodium string, whose prefix names the algorithm.
    const QString hash = stored(QStringLiteral("PWD"), clerk);
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << qPrintable(hash);
    EXPECT_FALSE(hash.contains(QLatin1String("horse")));
    const QByteArray password = "horse battery";
    // Verified with libsodium directly, so the stored value is a standard crypto_pwhash string
    // usable without the module; 0 means the password matches.
    EXPECT_EQ(crypto_pwhash_str_verify(hash.toLatin1().constData(), password.constData(),
                                       static_cast<unsigned long long>(password.size())),
              0);
    // USERROLES holds cipher text that common::DecryptText turns back into the roles given to
    // AddUser.
    const QString roles = stored(QStringLiteral("USERROLES"), clerk);
    EXPECT_NE(roles, QStringLiteral("roles:1;2"));
    EXPECT_EQ(common::DecryptText(roles), QStringLiteral("roles:1;2"));

    // Even the empty password is kept as a hash, and it signs in as the empty password only.
    const int open = idOf(QStringLiteral("open"));
    EXPECT_TRUE(stored(QStringLiteral("PWD"), open).startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(module->CheckPassword(open, QString()));
    // A single space does not match the empty password, so the input is not trimmed before the
    // check.
    EXPECT_FALSE(module->CheckPassword(open, QStringLiteral(" ")));
}

TEST_F(UsersTest, ARowWithoutAHashNeverSignsIn)
{
    // Rows left by the older program hold cipher text or nothing; neither is a password.
    execSql(*other, QStringLiteral("insert into tblUsers (FULLNAME, USERNAME, PWD) values ('Old', 'old', '')"));
    execSql(*other,
            QStringLiteral("insert into tblUsers (FULLNAME, USERNAME, PWD) values ('Older', 'older', 'q1w2e3==')"));
    int id = 0;
    QString a, b, c;
    // Neither an empty PWD nor a value that is not a hash signs in, even when the typed password
    // equals the stored text.
    EXPECT_FALSE(module->LogIn(QStringLiteral("old"), QString(), id, a, b, c));
    EXPECT_FALSE(module->LogIn(QStringLiteral("older"), QStringLiteral("q1w2e3=="), id, a, b, c));
    EXPECT_FALSE(module->CheckPassword(idOf(QStringLiteral("old")), QString()));
    // These refusals show no message either.
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(UsersTest, ChangePasswordAndCheckPassword)
{
    module->AddUser(QStringLiteral("Clerk"), QStringLiteral("clerk"), QStringLiteral("old"), QString());
    const int clerk = idOf(QStringLiteral("clerk"));
    EXPECT_TRUE(module->CheckPassword(clerk, QStringLiteral("old")));

    module->ChangePassword(clerk, QStringLiteral("new"));
    // After the change only the new password matches; the old hash is replaced, not kept beside
    // it.
    EXPECT_FALSE(module->CheckPassword(clerk, QStringLiteral("old")));
    EXPECT_TRUE(module->CheckPassword(clerk, QStringLiteral("new")));
    int id = 0;
    QString fullName, roles, userName;
    // Signing in on the second connection, with the name in another case, proves the new hash was
    // written to the database.
    EXPECT_TRUE(other->LogIn(QStringLiteral("CLERK"), QStringLiteral("new"), id, fullName, roles, userName));
    EXPECT_EQ(id, clerk);
    EXPECT_TRUE(stored(QStringLiteral("PWD"), clerk).startsWith(QLatin1String("$argon2id$")));

    // A key that matches no user: nothing changes and nothing is shown.
    module->ChangePassword(clerk + 1000, QStringLiteral("x"));
    // The unknown key also fails the check, and the row count shows ChangePassword added no row
    // for it.
    EXPECT_FALSE(module->CheckPassword(clerk + 1000, QStringLiteral("x")));
    EXPECT_EQ(scalar(*other, QStringLiteral("select count(*) from tblUsers")).toInt(), 1);
    EXPECT_TRUE(presenter.messages.isEmpty());
}

TEST_F(UsersTest, NamesDifferingInCaseAreSeparateUsers)
{
    module->AddUser(QStringLiteral("First"), QStringLiteral("Admin"), QStringLiteral("one"), QString());
    int found = -1;
    // IsUserNameExists compares exactly: "admin" is not found while only "Admin" exists, and found
    // keeps -1.
    EXPECT_FALSE(module->IsUserNameExists(QStringLiteral("admin"), found));
    EXPECT_EQ(found, -1);
    module->AddUser(QStringLiteral("Second"), QStringLiteral("admin"), QStringLiteral("two"), QString());
    EXPECT_TRUE(module->IsUserNameExists(QStringLiteral("admin"), found));
    // Once "admin" exists, found is set to its key rather than to that of "Admin".
    EXPECT_EQ(found, idOf(QStringLiteral("admin")));

    // Both sign in with any case of the name; the password decides which one.
    int id = 0;
    QString fullName, roles, userName;
    // Both rows match "ADMIN" without regard to case; the one whose hash fits the password is
    // returned, here the second.
    ASSERT_TRUE(module->LogIn(QStringLiteral("ADMIN"), QStringLiteral("two"), id, fullName, roles, userName));
    EXPECT_EQ(userName, QStringLiteral("admin"));
    ASSERT_TRUE(module->LogIn(QStringLiteral("admin"), QStringLiteral("one"), id, fullName, roles, userName));
    EXPECT_EQ(userName, QStringLiteral("Admin"));
    EXPECT_EQ(fullName, QStringLiteral("First"));
}

TEST_F(UsersTest, UsersTableLookUpsFollowAddUser)
{
    sql::ClientDataSet& users = *module->GetUsersTableDataSet();
    // While the dataset is closed, the look-ups throw sql::DatabaseError instead of returning
    // empty text.
    EXPECT_THROW(module->getUserFullName(1), sql::DatabaseError) << "the users table is closed";

    // The dataset is opened before AddUser, so the look-ups below find a row added while it was
    // already open.
    users.open();
    module->AddUser(QStringLiteral("Weigh Master"), QStringLiteral("Master"), QStringLiteral("p"),
                    QStringLiteral("all"));
    const int id = idOf(QStringLiteral("Master"));
    EXPECT_EQ(module->getUserFullName(id), QStringLiteral("Weigh Master"));
    EXPECT_EQ(module->get_username(id), QStringLiteral("Master"));
    // Once the table is open, an unknown key yields an empty string for both look-ups.
    EXPECT_EQ(module->getUserFullName(id + 1000), QString());
    EXPECT_EQ(module->get_username(id + 1000), QString());

    // Roles show decrypted; a stored text that does not decrypt shows as empty.
    ASSERT_TRUE(users.locate(QStringLiteral("USRID"), id));
    // The field's display text is the decrypted roles, not the stored cipher text.
    EXPECT_EQ(users.fieldByName(QStringLiteral("USERROLES")).displayText(), QStringLiteral("all"));
    execSql(*other, QStringLiteral("update tblUsers set USERROLES = 'not a cipher' where USRID = %1").arg(id));
    // Rereads the row changed on the other connection before locating it again.
    users.refresh();
    ASSERT_TRUE(users.locate(QStringLiteral("USRID"), id));
    EXPECT_EQ(users.fieldByName(QStringLiteral("USERROLES")).displayText(), QString());
}

TEST_F(UsersTest, AddUserWithTheUsersTableClosedStillSucceeds)
{
    // A fresh connection starts with the users dataset closed; AddUser must not depend on it being
    // open.
    ASSERT_FALSE(module->GetUsersTableDataSet()->isActive());
    EXPECT_NO_THROW(module->AddUser(QStringLiteral("Late"), QStringLiteral("late"), QStringLiteral("p"), QString()));
    EXPECT_EQ(scalar(*other, QStringLiteral("select count(*) from tblUsers where USERNAME = 'late'")).toInt(), 1);
}

TEST_F(UsersTest, CanDeleteUserLooksAtWeighingsAndCopiesOnly)
{
    struct Case {
        const char* name;
        const char* reference; // a statement that makes the user 42 referenced, or nullptr
        bool canDelete;
    };
    // Only rows in tblWeights and tblWeightsCopy block deletion; a row in tblArchWeights with the
    // same USRID does not.
    const Case cases[] = {
        {"not referenced", nullptr, true},
        {"a weighing", "insert into tblWeights (TICKETNUMBER, USRID) values (1, 42)", false},
        {"an edited copy only",
         "insert into tblWeightsCopy (TBLID, TICKETNUMBER, USRID, RECORDSAVETYPE) values (5, 1, 42, 0)", false},
        {"archived weighings only",
         "insert into tblArchWeights (TBLID_AY, ARCHYEAR, TBLID, TICKETNUMBER, USRID, RECORDSAVETYPE, "
         "POSWEIGHTINTWOSTEPS) values ('5_2023', 2023, 5, 1, 42, 0, 0)",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties all four tables again so each case starts with user 42 unreferenced; no tblUsers
        // row 42 is needed, since the "not referenced" case still allows deletion.
        SetUp();
        if (c.reference) {
            execSql(*other, QString::fromLatin1(c.reference));
        }
        EXPECT_EQ(module->CanDeleteUser(42), c.canDelete);
    }
}

TEST_F(UsersTest, DatabaseErrorsTakeEachOperationsRoute)
{
    module->AddUser(QStringLiteral("Clerk"), QStringLiteral("clerk"), QStringLiteral("pw"), QString());
    const int clerk = idOf(QStringLiteral("clerk"));
    // Closing module's connection makes every following call on module fail, while other still
    // works for checking the stored state.
    module->DBConnection.close();

    // CheckPassword reports the failure as one Error message and returns false; the message must
    // not contain the typed password.
    EXPECT_FALSE(module->CheckPassword(clerk, QStringLiteral("pw")));
    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Error);
    EXPECT_FALSE(presenter.messages[0].text.contains(QLatin1String("pw")));

    module->ChangePassword(clerk, QStringLiteral("new"));
    ASSERT_EQ(presenter.messages.size(), 2);
    EXPECT_EQ(presenter.messages[1].kind, common::MessageKind::Error);
    // The failed change left the old hash in place, as other still accepts the old password.
    EXPECT_TRUE(other->CheckPassword(clerk, QStringLiteral("pw"))) << "the password stays as it was";

    int id = 5;
    // IsUserNameExists returns false without a message and leaves id as it was.
    EXPECT_FALSE(module->IsUserNameExists(QStringLiteral("clerk"), id));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(presenter.messages.size(), 2) << "the name check stays silent";

    QString a, b, c;
    // LogIn, CanDeleteUser and AddUser show nothing and throw common::Error to the caller instead.
    EXPECT_THROW(module->LogIn(QStringLiteral("clerk"), QStringLiteral("pw"), id, a, b, c), common::Error);
    EXPECT_THROW(module->CanDeleteUser(clerk), common::Error);
    EXPECT_THROW(module->AddUser(QStringLiteral("X"), QStringLiteral("x"), QStringLiteral("x"), QString()),
                 common::Error);
    EXPECT_EQ(presenter.messages.size(), 2);
}
