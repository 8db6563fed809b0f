// The connection of the database module: parameters, connect, close, schema check, last key.

#include "data/firebirddatamodule.h"

#include "data/catalogue.h"
#include "data/modulesupport.h"

#include "common/error.h"
#include "common/folders.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/sqlquery.h"

namespace data {

using common::Button;
using common::MessageKind;

// Fills the connection's default parameters, then builds the module's tables and rules. The
// Database value set here is replaced by SetDatabaseParams before ConnectToDataBase opens the
// connection.
TFirebirdDataModule::TFirebirdDataModule()
{
    auto& p = DBConnection.params();
    p.setValue(QStringLiteral("DriverName"), QStringLiteral("Firebird"));
    p.setValue(QStringLiteral("VendorLib"), ClientLibrary::fileName());
    p.setValue(QStringLiteral("Database"), QStringLiteral("Kestrova.dbf"));
    p.setValue(QStringLiteral("User_Name"), QStringLiteral("sysdba"));
    p.setValue(QStringLiteral("Password"), common::factoryDefaultPassword());
    p.setValue(QStringLiteral("Role"), QStringLiteral("RoleName"));
    p.setValue(QStringLiteral("RoleName"), QStringLiteral("RoleName"));
    p.setValue(QStringLiteral("SQLDialect"), QStringLiteral("3"));
    p.setValue(QStringLiteral("IsolationLevel"), QStringLiteral("ReadCommitted"));
    p.setValue(QStringLiteral("CommitRetain"), QStringLiteral("False"));
    p.setValue(QStringLiteral("WaitOnLocks"), QStringLiteral("True"));
    p.setValue(QStringLiteral("ServerCharSet"), QStringLiteral("utf8"));
    p.setValue(QStringLiteral("MaxBlobSize"), QStringLiteral("-1"));
    p.setValue(QStringLiteral("BlobSize"), QStringLiteral("-1"));
    p.setValue(QStringLiteral("LocaleCode"), QStringLiteral("0000"));
    p.setValue(QStringLiteral("TrimChar"), QStringLiteral("False"));
    DataModuleCreate();
}

TFirebirdDataModule::~TFirebirdDataModule()
{
    DataModuleDestroy();
    // The connection is closed first, while the client library is still loaded.
    UnloadClientLibrary();
}

QString TFirebirdDataModule::localDatabaseFile()
{
    // The folder is joined with no separator added, so its text is expected to end in one.
    return common::GetSharedDocumentsFolder() + QStringLiteral("Kestrova.dbf");
}

void TFirebirdDataModule::SetDatabaseParams()
{
    QString database = localDatabaseFile();
    const auto& s = common::installationSettings();
    // A type of "cs" in any letter case gives "server/port:name". For example, server "db1", port
    // "3050" and name "/data/k.dbf" give "db1/3050:/data/k.dbf". Any other type keeps the local
    // file.
    if (s.databaseType.toLower() == QStringLiteral("cs")) {
        database = s.databaseServer + QLatin1Char('/') + s.databasePort + QLatin1Char(':') + s.databaseName;
        DBConnection.params().setValue(QStringLiteral("password"), common::storedServerPassword());
    }
    DBConnection.params().setValue(QStringLiteral("Database"), database);
}

bool TFirebirdDataModule::ConnectToDataBase()
{
    SetDatabaseParams();
    // The result is always true. A failed open is not reported through it.
    DBConnection.open();
    return true;
}

void TFirebirdDataModule::LoadConnection(const QString&, const QStringList&)
{
    // Kept for callers of the original interface; the connection is configured by SetDatabaseParams.
}

bool TFirebirdDataModule::CloseDatabase()
{
    return reportFailure(FailureReport::sentence(common::Msg::CloseFailed), [&] {
        CloseAllClientDataSets();
        // Runs the action attached in DataModuleCreate, after the data sets are already closed,
        // then closes the connection itself.
        DBConnection.closeAttached();
        DBConnection.close();
        return true;
    }, false);
}

bool TFirebirdDataModule::is_table_exists(const QString& tableName)
{
    sql::SqlQuery query(DBConnection);
    // Both names are upper-cased before comparing, so "tblconfig" matches "TBLCONFIG".
    query.setSql(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE Upper(RDB$RELATION_NAME) = :tn"));
    query.setParam(QStringLiteral("tn"), upperLatinLetters(tableName));
    query.open();
    return !query.eof();
}

int TFirebirdDataModule::GetLastInsertedID()
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("select ID from LAST_INSERT_ID"));
    query.open();
    // No row gives 0, while a null or non-integer ID throws. For example, "17" gives 17 and "abc"
    // throws DatabaseError.
    if (query.eof()) {
        return 0;
    }
    const QVariant id = query.value(QStringLiteral("ID"));
    bool ok = false;
    const int result = id.toInt(&ok);
    if (id.isNull() || !ok) {
        throw sql::DatabaseError(QStringLiteral("Could not convert the last inserted key to an integer."));
    }
    return result;
}

void TFirebirdDataModule::DataModuleCreate()
{
    buildCatalogue();
    bindRules();
    fillLookupLists();
    // The tables read from the database close with the connection: their rows belong to it.
    DBConnection.attach([this] {
        for (const auto& c : m_chains) {
            // Only tables with both a provider and a data set are closed. Tables without a
            // provider keep their rows.
            if (c->dataSet && c->provider) {
                c->dataSet->close();
            }
        }
    });
}

void TFirebirdDataModule::DataModuleDestroy()
{
    // An unconnected module is left untouched, so destroying one that never connected does nothing
    // here.
    if (DBConnection.isConnected()) {
        DBConnection.closeAttached();
        DBConnection.close();
    }
}

void TFirebirdDataModule::CloseAllClientDataSets()
{
    // Closes every client data set, including those without a provider, unlike the action attached
    // in DataModuleCreate.
    for (sql::ClientDataSet* ds : clientDataSets()) {
        ds->close();
    }
}

} // namespace data
