#pragma once
// The database module of the installation: the one connection to the weighbridge database,
// and the operations of the data layer on it. Each concern lives in its own source file.
//
// Failures: every operation either raises (the error of the layer below, common::Error or
// sql::DatabaseError, reaches the caller), reports (shows the error through the message
// dispatcher as an error box with one OK button, either the cause's own text or a fixed
// sentence with the cause on the next line, and returns the value named in its section), or
// ignores (gives what it had). Each section below says which of its calls do what; a call it
// does not name raises.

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
    // Reports: CloseDatabase (the closing sentence, false).
    void SetDatabaseParams();
    bool ConnectToDataBase();
    void LoadConnection(const QString& strConnectionString, const QStringList& params);
    bool CloseDatabase();
    bool is_table_exists(const QString& tableName);
    int GetLastInsertedID();
    void DataModuleCreate();
    void DataModuleDestroy();

    // --- database file ---
    // Reports: CreateDatabase and CreateDatabaseFile (the creation sentence, false), DropDatabase
    // (false), RunScriptFile (nothing when silent), DatabaseBackup and DatabaseRestore (their
    // sentences; the restore false).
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
    // Reports: SaveTruckLastDriverId, saveTruckLastTruckType.
    void SaveTruckLastDriverId(int TrkId, int drvid);
    void saveTruckLastTruckType(int trkID, int ttID);
    bool discount_classification_exists(const QString& className, int mdsID);
    bool discount_classification_used(int mdcID, QString& used_in_str);

    // --- users and sign-in ---
    // Reports: CheckPassword (false), ChangePassword. Ignores: IsUserNameExists (false).
    // Passwords are kept as Argon2id hashes and only ever verified, never read back; roles are
    // kept encrypted. The signed-in user lives in the application state, not here.
    bool LogIn(const QString& aUserName, const QString& aPwd, int& userId, QString& userFullName, QString& userRoles,
               QString& UserName);
    bool CheckPassword(int userID, const QString& pwd);
    void ChangePassword(int usrID, const QString& newPWD);
    void AddUser(const QString& aFullName, const QString& aUserName, const QString& aPassword, const QString& aRoles);
    bool IsUserNameExists(const QString& userName, int& usrId);
    QString getUserFullName(int userID);
    QString get_username(int usrID);
    bool CanDeleteUser(int userId);

    // --- weighings and ticket numbering ---
    // Reports: GetFirstTicketNumber and GetLastTicketNumber (0), GetNextTicketNumber and
    // GetPrevTicketNumber (the given number), DeleteWeight, archive_all_weight_records,
    // delete_all_weight_records and delete_all_stock_movement (false); isNeedToUpdatePendingTickts
    // shows the command-failed notice without the cause (false).
    // Ignores: GetTruckLastTareWeight (what was read so far), GetTruckLastTareWeightDateTime (null),
    // UpdateTruckLastTareWeight, UpdateTruckNote.
    double GetNewWeightTicketNumber();
    // The next ticket number for a weighing about to be stored, taken for this station: no other
    // station that takes numbers this way is given it, so stations that share the database never
    // race for one (GetNewWeightTicketNumber reads the maximum and reserves nothing). Numbers come
    // from the weighings' numbering generator, moved past the stored weighings when it is behind
    // them; a number taken for a weighing that is then not stored is skipped. Propagates failures.
    int TakeNewWeightTicketNumber();
    int GetFirstTicketNumber();
    int GetLastTicketNumber();
    int GetNextTicketNumber(int aTicketNumber);
    int GetPrevTicketNumber(int aTicketNumber);
    void resetTicketNumbering(int firstNumber);
    sql::ClientDataSet* GetWeightsDataSet(bool reQuery, int aTicketNumber);
    void CopyWeightRecord(int tblId);
    void DeleteWeight(int TicketNumber);
    void add_ticket_to_deleted_tickets(int tblID);
    void set_deleted_ticket_sync_status(int tblID, int status);
    void set_ticket_print_datetime(int tblID);
    int get_last_printed_ticket();
    double GetLastTruckWeightId(const QString& TrkPlate);
    bool archive_all_weight_records(int stockYear);
    bool delete_all_weight_records();
    bool delete_all_stock_movement();
    QString GetTruckLastTareWeight(int TrkID, QVariant& TareWeightDateTime);
    QVariant GetTruckLastTareWeightDateTime(int trkID);
    void UpdateTruckLastTareWeight(int TrkId, double tareWeight);
    bool isNeedToUpdateTareWeight(int trkID);
    void UpdateTruckNote(int trkID, const QString& Note);
    bool isNeedToUpdatePendingTickts();
    bool RFIDTicketsLimitIsOk(const QString& aRFID);
    QString get_weight_device_name(int pcID);

    // --- reference data ---
    // Reports: TruckTypeExits, TruckTypeCanBeDeleted, FieldHasArchivedTickets and AddTruckType
    // (false), the other additions; IsScaleDeviceExists shows the command-failed sentence without
    // the cause (false).
    // How a scale device is reached; stored as its ordinal.
    enum TWeightDeviceType : int {
        wdtIndicator = 0,
        wdtKestrovaTCPIP = 1,
        wdtPLCSerial = 2,
        wdtPLCTCPIP = 3,
        wdtIndicatorEthernet = 4
    };

    // Name look-ups: true with the record's key written to the id; the id is untouched otherwise.
    bool CompanyExists(const QString& aCompanyName, int& cmpid);
    bool DriverExists(const QString& aDriverName, int& drvid);
    bool ProductExists(const QString& aProductName, int& prdid);
    bool WarehouseExists(const QString& aWarehouse, int& whsid);
    bool RFIDExists(const QString& aRFID, int& rid);
    bool TruckExists(const QString& TrkPlate, int& TrkId);
    bool IsScaleDeviceExists(const QString& ScaleName, int& id);

    // Duplicate checks: true when another record holds the value (the given id is left out).
    bool isCompanyCodeExists(int cmpID, const QString& Code);
    bool isPorductKeyExists(const QString& code, int prdID);
    bool TruckTypeExits(const QString& TruckType, int ttID);
    // The table and column names must be a table and columns of the database.
    bool CustomFieldValueExists(const QString& tableName, const QString& idFieldName, const QString& fieldValue,
                                int id);
    bool isTableValueExists(const QString& tableName, const QString& fieldName, const QString& fieldValue);
    // The key of the first row holding the value; -1 when there is none.
    int getTablePrimaryKeyOfValue(const QString& tableName, const QString& primaryFieldName,
                                  const QString& valueFieldName, const QString& fieldValue);

    // Usage checks: true when no current weighing refers to the record.
    bool CanDeleteCompany(int cmpid);
    bool CanDeleteDriver(int drvid);
    bool CanDeleteProduct(int prdid);
    bool CanDeleteTruck(int TrkId);
    bool CanDeleteWarehouse(int whsid);
    bool CanDeleteScaleDevice(int pcID);
    bool canDeleteCustomField(const QString& IdFieldName, int cf1ID);
    bool TruckTypeCanBeDeleted(int ttID);
    // True when an archived weighing refers to the record through the weighing column.
    bool FieldHasArchivedTickets(const QString& fieldName, int id);

    // Additions to the open reference datasets, stamped with the current user.
    void AddNewCompaney(const QString& NewName, const QString& NewCode, const QString& NewAddress,
                        const QString& NewPhone, const QString& NewFax, const QString& NewVatNumber);
    void AddNewDriver(const QString& NewName, const QString& NewAddress, const QString& NewCity,
                      const QString& NewHPhone, const QString& NewWPhone, const QString& NewNote);
    void AddNewProduct(const QString& ProductName, const QString& Stock, const QString& price, const QString& code);
    void AddNewTruck(const QString& NewTrkPlate, const QString& NewMake, const QString& NewModel,
                     const QString& NewManYear, const QString& NewEmptyWeight, const QString& NewNotes, int ttID,
                     bool fixedTare);
    void AddNewWarehouses(const QString& WarehousesName, const QString& City, const QString& Country);
    // The new type stays pending in cdsTruckTypes until its changes are applied.
    bool AddTruckType(const QString& TruckType, const QString& TicketFee);

    // Scale devices.
    int InsertNewScaleDevice(const QString& scaleName, const QString& SerialCommParams, const QString& SerialCommPort,
                             int SegmentsCount, const QString& ScaleUnit, int SyncDelay, int ReversRead,
                             TWeightDeviceType DeviceType, const QString& HostAddress, const QString& HostPort,
                             quint32 ExtraSettingsMask, int DecimalPointType, int FixedDecimalPosition,
                             int SignalProccessingType, const QString& SignalNoise, int DeleteRight, int DeleteLeft);
    void EditScaleDevice(int pcid, const QString& scaleName, const QString& SerialCommParams,
                         const QString& SerialCommPort, int SegmentsCount, const QString& ScaleUnit, int SyncDelay,
                         int ReversRead, TWeightDeviceType DeviceType, const QString& HostAddress,
                         const QString& HostPort, quint32 ExtraSettingsMask, int DecimalPointType,
                         int FixedDecimalPosition, int SignalProccessingType, const QString& SignalNoise,
                         int DeleteRight, int DeleteLeft);
    void DeleteScaleDevice(int pcID);

    // --- weighing report queries ---
    // Reports: searchSummaryReport.
    enum TWeightDateType : int { wdtAny = 0, wdtFirstDate = 1, wdtSecondDate = 2 };
    enum TWeightRecordSaveType : int { wrstAll = 0, wrstAuto = 1, wrstManual = 2, wrstEdited = 3 };
    enum TWeightCompleteType : int { wctUndefined = 0, wctComplete = 1, wctUnCompletet = 2 };

    // Rebuilds and opens the daily report: cdsDailyReport over the weighing copies when editable,
    // else cdsDailyReportReadOnly over the weighings or the archive. A negative id means any;
    // cfIDs holds the value ids of custom fields 1 to 16 (missing entries mean any). orderby
    // lists columns of the source table, each optionally followed by ASC or DESC.
    sql::ClientDataSet* GetDailWeightsReportDataSet(bool IsEditable, bool useArchive,
                                                    TWeightRecordSaveType recordSaveType, TWeightDateType dateType,
                                                    TWeightCompleteType weightCompleteType, const QString& orderby,
                                                    const QDateTime& frmDate, const QDateTime& toDate, int procductID,
                                                    int companyId, int driverId, int truckId, int warehouseId,
                                                    int TicketNumber, int usrid, int pcID, const QList<int>& cfIDs);
    void searchSummaryReport(const QDateTime& fromDateTime, const QDateTime& toDateTime, TWeightDateType dateType);
    void UpdateCarsHasUncompleteWeights();
    void FilterDayNotes(bool showAll);
    void FilterDayNotes(const QDateTime& aDate);

    // --- configuration ---
    // Reports: readConfigInteger, for a stored value that is not a number (false).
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
    // Creates the file and runs the creation script on it; throws on failure.
    bool createAndLoadDatabase(const QString& path);

    ClientLibrary m_client;
    bool m_backupVerbose = false;
    std::vector<std::unique_ptr<Chain>> m_chains; // in component order
    QString m_scriptPath = QStringLiteral(":/data/createdb.sql");
};

// How a weighing's weights were taken, as the weighing lists show its RECORDSAVETYPE: "آلي" (0,
// read from the scale), "يدوي" (1, entered by hand), "معدّل" (2, edited afterwards); empty for null
// or any other value.
QString recordSaveTypeText(const QVariant& value);

// Splits a script at every "#endl": each piece is the text between two markers, kept exactly;
// text after the last marker is a further piece when it is not empty.
QStringList splitScript(const QString& script);

} // namespace data
