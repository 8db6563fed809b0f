/*
 * Fills a newly connected database with demonstration content and gives the installation a demo
 * owner. writeDemoData reads the bundled SQL script. Then, in one transaction, it inserts the
 * admin user with an Argon2id-hashed password and runs each non-blank statement of the script. Any
 * exception rolls the whole transaction back and is rethrown. writeDemoOwner works on the
 * machine-wide settings file: it leaves an existing owner alone, checks through
 * machineSettingsRefusal that this user may rewrite the file, and only then writes the name and
 * address. Every outcome is reported as a result line instead of an exception.
 */
#include "cli/demodata.h"

#include "cli/settingcommands.h"
#include "common/error.h"
#include "common/folders.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "platform/os/oserror.h"
#include "platform/os/settingsstore.h"
#include "platform/sql/sqlquery.h"

#include <QFile>

#include <sodium.h>

namespace cli {

namespace {

// The demo user's password: MORVENDA_DEMO_PASSWORD, else "admin". Stored as an Argon2id hash.
QString demoPasswordHash()
{
    // An unset variable and one set to an empty value both give an empty array, so both fall back
    // to the default.
    QByteArray password = qgetenv("MORVENDA_DEMO_PASSWORD");
    if (password.isEmpty()) {
        password = "admin";
    }
    // A negative result is a failure; a repeat call after an earlier success is harmless, so each
    // hash may call it.
    if (sodium_init() < 0) {
        throw common::Error(QStringLiteral("The cryptography library could not be initialised."));
    }
    // crypto_pwhash_STRBYTES has room for the whole encoded string with its terminating zero, so
    // fromLatin1 below reads it as a C string.
    char hash[crypto_pwhash_STRBYTES];
    // The encoded result carries its own salt and limits, so checking a password later needs only
    // this string.
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw common::Error(QStringLiteral("Not enough memory to hash the demo password."));
    }
    sodium_memzero(password.data(), static_cast<size_t>(password.size()));
    return QString::fromLatin1(hash);
}

} // namespace

void writeDemoData(data::TFirebirdDataModule& module)
{
    // The ":/" prefix names a Qt resource built into the program, not a file on disk.
    QFile file(QStringLiteral(":/cli/demo.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw common::Error(QStringLiteral("The demo data resource is missing."));
    }
    const QString script = QString::fromUtf8(file.readAll());
    // The transaction opens before the user insert, so the user and every script row are committed
    // or rolled back together.
    module.DBConnection.startTransaction();
    try {
        {
            sql::SqlQuery user(module.DBConnection);
            user.setSql(QStringLiteral("insert into tblUsers (FULLNAME, USERNAME, PWD, USERROLES) "
                                       "values (:fullname, :username, :pwd, :roles)"));
            user.setParam(QStringLiteral("fullname"), QStringLiteral("مدير النظام"));
            user.setParam(QStringLiteral("username"), QStringLiteral("admin"));
            user.setParam(QStringLiteral("pwd"), demoPasswordHash());
            user.setParam(QStringLiteral("roles"), QString());
            user.execSql();
        }
        // Pieces made only of whitespace are skipped and never sent to the engine.
        for (const QString& piece : data::splitScript(script)) {
            if (piece.trimmed().isEmpty()) {
                continue;
            }
            sql::SqlQuery query(module.DBConnection);
            query.setSql(piece);
            query.execSql();
        }
        module.DBConnection.commit();
    } catch (...) {
        module.DBConnection.rollback();
        throw;
    }
}

DemoOwnerResult writeDemoOwner()
{
    const QString file = os::SettingsStore::keyFile(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath());
    {
        // Opened read-only in its own scope, so it is gone before the writable store below opens
        // the same file.
        const os::SettingsStore current(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath(), false);
        // Either value is enough to count as a real owner: an installation with only an address
        // set is kept as it is.
        if (!current.readString(common::settingname::ownerName()).isEmpty() ||
            !current.readString(common::settingname::ownerAddress()).isEmpty()) {
            return {false, QStringLiteral("kept the installation owner set in %1").arg(file)};
        }
    }
    // Checked before the writable store is opened, so a user who lacks the rights gets this
    // explanation rather than an OsError.
    if (const QString refusal = machineSettingsRefusal(file); !refusal.isEmpty()) {
        return {true, QStringLiteral("the demo owner was not written: ") + refusal};
    }
    try {
        os::SettingsStore store(os::SettingsRoot::LocalMachine, common::GetRegistryKeyPath(), true);
        // As long as a real weighbridge's heading, and no longer than the built-in tickets and the roll
        // print at their full heading size: a demo ticket prints whole.
        store.writeString(common::settingname::ownerName(), QStringLiteral("مؤسسة الرمال الذهبية للموازين"));
        store.writeString(common::settingname::ownerAddress(), QStringLiteral("طريق الخرج، الصناعية، الرياض"));
        store.sync();
    } catch (const os::OsError& e) {
        // Marked failed but not thrown, so the caller can still go on with the database.
        return {true, QStringLiteral("the demo owner was not written: ") + e.message()};
    }
    return {false, QStringLiteral("wrote the demo owner into %1 (morvenda-cli owner changes it)").arg(file)};
}

} // namespace cli
