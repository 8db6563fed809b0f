// Installation-wide settings kept in the database table tblConfig.

#include "data/firebirddatamodule.h"

#include "common/textutil.h"
#include "platform/sql/sqlquery.h"

namespace data {

void TFirebirdDataModule::insertDatabaseUniqueSign()
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("insert into tblConfig (CONFIGPARAM, CONFIGVALUE) values (:p, :v)"));
    query.setParam(QStringLiteral("p"), QStringLiteral("DATABASE_SIGN"));
    query.setParam(QStringLiteral("v"), common::NewGuidText());
    query.execSql();
}

QString TFirebirdDataModule::databaseUniqueSign()
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("select CONFIGVALUE from tblConfig where CONFIGPARAM = :p"));
    query.setParam(QStringLiteral("p"), QStringLiteral("DATABASE_SIGN"));
    query.open();
    return query.eof() ? QString() : query.value(0).toString();
}

} // namespace data
