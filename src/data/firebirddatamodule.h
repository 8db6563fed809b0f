#pragma once
// The database module of the installation: the one connection to the weighbridge database,
// and the operations of the data layer on it. Each concern lives in its own source file.

#include "data/clientlibrary.h"
#include "platform/sql/sqlconnection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace sql {
class ClientDataSet;
class DataSetProvider;
class DataSource;
class SqlQuery;
} // namespace sql

namespace data {

struct Chain;

class TFirebirdDataModule {
public:
    TFirebirdDataModule();  // runs DataModuleCreate
    ~TFirebirdDataModule(); // runs DataModuleDestroy
    TFirebirdDataModule(const TFirebirdDataModule&) = delete;
    TFirebirdDataModule(TFirebirdDataModule&&) = delete;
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
    bool DropDatabase();
    void RunScriptFile(const QString& filePath, bool silent);
    void DatabaseBackup(const QString& destFileName, bool silent, bool emptyTables);
    bool DatabaseRestore(const QString& fileName, const QString& destDatabaseFile, bool silent);
    // The backup tool: gbak next to the program, else on the PATH; empty when there is none.
    static QString backupToolPath();
    // Lets the backup tool print its progress (the command line shows it).
    void setBackupVerbose(bool verbose) { m_backupVerbose = verbose; }

    // --- the dataset catalogue ---
    // The named components of the catalogue, by the names the weighing application uses
    // ("cdsDrivers", "qrDrivers", "dspDrivers", "dsDrivers", "dsUSers" ...). Unknown names throw.
    sql::ClientDataSet& clientDataSet(const QString& name) const;
    sql::SqlQuery& query(const QString& name) const;
    sql::DataSetProvider& provider(const QString& name) const;
    // Null for a chain without a data source.
    sql::DataSource* dataSource(const QString& name) const;
    // Every in-memory table, in the module's component order.
    std::vector<sql::ClientDataSet*> clientDataSets() const;

    sql::ClientDataSet* GetCompaniesTableDataSet();
    sql::DataSource* GetCompaniesTableDataSource();
    sql::ClientDataSet* GetDriversTableDataSet();
    sql::DataSource* GetDriversTableDataSource();
    sql::ClientDataSet* GetTrucksTableDataSet();
    sql::DataSource* GetTrucksTableDataSource();
    sql::ClientDataSet* GetProductsTableDataSet();
    sql::DataSource* GetProductTableDataSource();
    sql::ClientDataSet* GetWarehousesTableDataSet();
    sql::DataSource* GetWarehousesTableDatasource();
    sql::ClientDataSet* GetUsersTableDataSet();
    sql::DataSource* GetUsersTableDataSource();
    sql::ClientDataSet* GetIpcTableDataSet();
    sql::ClientDataSet* GetDayNotsDataSet();
    sql::DataSource* GetDayNotesDataSource();
    sql::ClientDataSet* GetCarsHasUncompleteWeights();
    sql::DataSource* GetDailWeightsReportDataSource(bool IsEditable);

    // --- weighings and reference data used by the rules of the datasets ---
    void SaveTruckLastDriverId(int TrkId, int drvid);
    void saveTruckLastTruckType(int trkID, int ttID);
    bool discount_classification_exists(const QString& className, int mdsID);
    bool discount_classification_used(int mdcID, QString& used_in_str);

    // --- users and sign-in ---

    // --- weighings and ticket numbering ---

    // --- reference data ---

    // --- weighing report queries ---

    // --- configuration ---
    sql::ClientDataSet* GetConfigTableDataSet();
    void WriteApplicationSetting(const QString& settingParam, const QString& settingValue);
    void insertDatabaseUniqueSign();
    QString databaseUniqueSign();
    // The reading rule of a setting: true with the value when present and convertible; false
    // (value untouched) when absent or empty, and after the error box for a value that does not convert.
    bool readConfigInteger(const QString& name, int& value);
    bool readConfigText(const QString& name, QString& value);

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
    void buildCatalogue();
    void bindRules();
    void fillLookupLists();
    Chain& chain(const QString& stem) const;
    // Finds the first row of the setting in cdsConfigTable (opening it when closed).
    bool locateSetting(const QString& name);

    bool runBackupTool(const QStringList& arguments);

    ClientLibrary m_client;
    bool m_backupVerbose = false;
    std::vector<std::unique_ptr<Chain>> m_chains; // in component order
    QString m_scriptPath = QStringLiteral(":/data/createdb.sql");
};

// Splits a script at every "#endl": each piece is the text between two markers, kept exactly;
// text after the last marker is a further piece when it is not empty.
QStringList splitScript(const QString& script);

} // namespace data
