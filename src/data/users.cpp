// Users and sign-in. A password is stored only as an Argon2id hash (libsodium's own string form,
// salt and cost included) and is checked by verifying the hash in the program, so the database
// never sees a password or anything that compares equal to one. Roles stay encrypted with the
// installation's text cipher and come back decrypted.

#include "data/firebirddatamodule.h"

#include "data/modulesupport.h"

#include "common/cipher.h"
#include "common/error.h"
#include "common/messagedialog.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlquery.h"

#include <sodium.h>

namespace data {

namespace {

void requireSodium()
{
    if (sodium_init() < 0) {
        throw common::Error(QStringLiteral("The cryptography library could not be initialised."));
    }
}

// Wipes the bytes of a password copy when it goes out of scope.
class PasswordBytes {
public:
    explicit PasswordBytes(const QString& password) : m_bytes(password.toUtf8()) {}
    ~PasswordBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    PasswordBytes(const PasswordBytes&) = delete;
    PasswordBytes& operator=(const PasswordBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

QString hashPassword(const QString& password)
{
    requireSodium();
    const PasswordBytes bytes(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw common::Error(QStringLiteral("Not enough memory to protect the password."));
    }
    return QString::fromLatin1(hash);
}

// A stored value that is not a hash of ours (empty, or left by an older program) matches no password.
bool passwordMatches(const QVariant& stored, const QString& password)
{
    const QByteArray hash = stored.toString().toLatin1();
    if (hash.isEmpty() || hash.size() >= qsizetype(crypto_pwhash_STRBYTES)) {
        return false;
    }
    requireSodium();
    const PasswordBytes bytes(password);
    return crypto_pwhash_str_verify(hash.constData(), bytes.data(), bytes.size()) == 0;
}

QString userColumn(sql::ClientDataSet& users, int userID, const QString& column)
{
    requireOpen(users);
    // A look-up that leaves the users' current row where the screen has it.
    return users.lookupValue(QStringLiteral("USRID"), userID, column).toString();
}

} // namespace

bool TFirebirdDataModule::LogIn(const QString& aUserName, const QString& aPwd, int& userId, QString& userFullName,
                                QString& userRoles, QString& UserName)
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("Select usrId, UserRoles, FullName, UserName, Pwd from  tblUsers "
                                "where lower(username) = :unm order by usrId"));
    query.setParam(QStringLiteral("unm"), lowerLatinLetters(aUserName));
    query.open();
    // Two users may share a name apart from case: the first whose password verifies signs in.
    for (; !query.eof(); query.next()) {
        if (!passwordMatches(query.value(QStringLiteral("PWD")), aPwd)) {
            continue;
        }
        userFullName = query.value(QStringLiteral("FULLNAME")).toString();
        userRoles = common::DecryptStoredText(query.value(QStringLiteral("USERROLES")).toString());
        userId = query.value(QStringLiteral("USRID")).toInt();
        UserName = query.value(QStringLiteral("USERNAME")).toString();
        return true;
    }
    return false;
}

bool TFirebirdDataModule::CheckPassword(int userID, const QString& pwd)
{
    return reportFailure(FailureReport::cause(), [&] {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("Select Pwd from tblUsers where usrId = :usrid"));
        query.setParam(QStringLiteral("usrid"), userID);
        query.open();
        return !query.eof() && passwordMatches(query.value(QStringLiteral("PWD")), pwd);
    }, false);
}

void TFirebirdDataModule::ChangePassword(int usrID, const QString& newPWD)
{
    reportFailure(FailureReport::cause(), [&] {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("update  tblUsers set Pwd = :Pwd where usrId =:usrId"));
        query.setParam(QStringLiteral("Pwd"), hashPassword(newPWD));
        query.setParam(QStringLiteral("usrId"), usrID);
        query.execSql();
    });
}

void TFirebirdDataModule::AddUser(const QString& aFullName, const QString& aUserName, const QString& aPassword,
                                  const QString& aRoles)
{
    {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("Insert into tblUsers (FullName, UserName, Pwd, UserRoles) "
                                    "values (:FullName, :UserName, :Pwd, :UserRoles)"));
        query.setParam(QStringLiteral("FullName"), aFullName);
        query.setParam(QStringLiteral("UserName"), aUserName);
        query.setParam(QStringLiteral("Pwd"), hashPassword(aPassword));
        query.setParam(QStringLiteral("UserRoles"), common::EncryptText(aRoles));
        query.execSql();
    }
    // The user is stored by now; a closed users table shows the new row when it is next opened.
    sql::ClientDataSet& users = *GetUsersTableDataSet();
    if (users.isActive()) {
        users.refresh();
    }
}

bool TFirebirdDataModule::IsUserNameExists(const QString& userName, int& usrId)
{
    bool found = false;
    ignoreFailure([&] {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("Select usrId from tblUsers where UserName = :UserName"));
        query.setParam(QStringLiteral("UserName"), userName);
        query.open();
        if (!query.eof()) {
            usrId = query.value(QStringLiteral("USRID")).toInt();
            found = true;
        }
    });
    return found;
}

QString TFirebirdDataModule::getUserFullName(int userID)
{
    return userColumn(*GetUsersTableDataSet(), userID, QStringLiteral("FULLNAME"));
}

QString TFirebirdDataModule::get_username(int usrID)
{
    return userColumn(*GetUsersTableDataSet(), usrID, QStringLiteral("USERNAME"));
}

bool TFirebirdDataModule::CanDeleteUser(int userId)
{
    const QString id = QString::number(userId);
    if (countOf(DBConnection, QStringLiteral("Select count(*) as cnt from tblWeights where UsrId = ") + id) > 0) {
        return false;
    }
    return countOf(DBConnection, QStringLiteral("Select count(*) as cnt from tblWeightsCopy where UsrId = ") + id) == 0;
}

} // namespace data
