#include "cli/demodata.h"

#include "common/error.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/sqlquery.h"

#include <QFile>

#include <sodium.h>

namespace cli {

namespace {

// The demo user's password: MORVENDA_DEMO_PASSWORD, else "admin". Stored as an Argon2id hash.
QString demoPasswordHash()
{
    QByteArray password = qgetenv("MORVENDA_DEMO_PASSWORD");
    if (password.isEmpty()) {
        password = "admin";
    }
    if (sodium_init() < 0) {
        throw common::Error(QStringLiteral("The cryptography library could not be initialised."));
    }
    char hash[crypto_pwhash_STRBYTES];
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
    QFile file(QStringLiteral(":/cli/demo.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw common::Error(QStringLiteral("The demo data resource is missing."));
    }
    const QString script = QString::fromUtf8(file.readAll());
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

} // namespace cli
