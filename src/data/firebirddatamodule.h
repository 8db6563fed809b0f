#pragma once
// The database module of the installation: the one connection to the weighbridge database,
// and the operations of the data layer on it. Each concern lives in its own source file.

#include "data/clientlibrary.h"
#include "platform/sql/sqlconnection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace data {

class TFirebirdDataModule {
public:
    TFirebirdDataModule();  // runs DataModuleCreate
    ~TFirebirdDataModule(); // runs DataModuleDestroy
    TFirebirdDataModule(const TFirebirdDataModule&) = delete;
    TFirebirdDataModule& operator=(const TFirebirdDataModule&) = delete;

    // The connection and its named parameters.
    sql::SqlConnection DBConnection;

    // --- connection ---
    void SetDatabaseParams();
    bool ConnectToDataBase();
    void LoadConnection(const QString& strConnectionString, const QStringList& params);
    bool CloseDatabase();
    bool is_table_exists(const QString& tableName);
    int GetLastInsertedID();
    void DataModuleCreate();
    void DataModuleDestroy();

    // --- database file ---
    bool CreateDatabase();

    // --- configuration ---
    void insertDatabaseUniqueSign();
    QString databaseUniqueSign();

    // The local database file: shared folder + "Kestrova.dbf".
    static QString localDatabaseFile();
    // The script that CreateDatabaseFile runs; a resource path unless a test names a file.
    void setCreationScriptPath(const QString& path) { m_scriptPath = path; }
    bool isClientLibraryLoaded() const { return m_client.isLoaded(); }

    // Private operations, public so that the command line and tests can reach them.
    bool CreateDatabaseFile(const QString& path);
    void LoadClientLibrary();
    void UnloadClientLibrary();
    void RaiseClientError(const QString& context, const IscStatus* status);

private:
    void CloseAllClientDataSets();

    ClientLibrary m_client;
    QString m_scriptPath = QStringLiteral(":/data/createdb.sql");
};

// Splits a script at every "#endl": each piece is the text between two markers, kept exactly;
// text after the last marker is a further piece when it is not empty.
QStringList splitScript(const QString& script);

} // namespace data
