#pragma once
// The installation settings (read once at start from the settings store) and the process-wide
// application state values that a hosting application sets and this system only reads.

#include <QString>

#include <cstdint>

namespace common {

struct InstallationSettings {
    QString databaseFolder;                     // APP_DATABASE_PATH (per user)
    QString databaseType = QStringLiteral("s"); // APP_DATABASE_TYPE
    QString databaseServer;                     // APP_DATABASE_SERVER
    QString databasePort;                       // APP_DATABASE_PORT
    QString databaseName;                       // APP_DATABASE_NAME
    std::uint8_t installationType = 0;          // APP_INSTALLTION_TYPE: std 0, svr 1, clt 2
    // Secrets are settings, not constants of the program. Both passwords are stored as
    // EncryptText cipher texts; an empty value means the server's factory default.
    QString serverPasswordCipher;  // APP_DATABASE_PASSWORD
    QString factoryPasswordCipher; // APP_DATABASE_FACTORY_PASSWORD
    QString cipherPassphrase;      // APP_CIPHER_KEY (empty: the fixed default)
    // Where this station's printer puts a ticket on a pre-printed form, in millimetres to the right
    // and down: every printed and exported page moves by it (per user: APP_PRINT_OFFSET_X / _Y).
    double printOffsetXMm = 0;
    double printOffsetYMm = 0;
};

// Value names in the settings store.
namespace settingname {
inline QString databasePath()
{
    return QStringLiteral("APP_DATABASE_PATH");
}
inline QString databaseType()
{
    return QStringLiteral("APP_DATABASE_TYPE");
}
inline QString databaseServer()
{
    return QStringLiteral("APP_DATABASE_SERVER");
}
inline QString databasePort()
{
    return QStringLiteral("APP_DATABASE_PORT");
}
inline QString databaseName()
{
    return QStringLiteral("APP_DATABASE_NAME");
}
inline QString installationType()
{
    return QStringLiteral("APP_INSTALLTION_TYPE");
}
inline QString serverPassword()
{
    return QStringLiteral("APP_DATABASE_PASSWORD");
}
inline QString factoryPassword()
{
    return QStringLiteral("APP_DATABASE_FACTORY_PASSWORD");
}
// Machine-wide: the station's shared folder, which every user of the station shares (the
// package creates it group-writable); empty means the per-user data folder.
inline QString sharedFolder()
{
    return QStringLiteral("APP_SHARED_FOLDER");
}
inline QString cipherKey()
{
    return QStringLiteral("APP_CIPHER_KEY");
}
inline QString printOffsetX()
{
    return QStringLiteral("APP_PRINT_OFFSET_X");
}
inline QString printOffsetY()
{
    return QStringLiteral("APP_PRINT_OFFSET_Y");
}
// Machine-wide: the installation owner's name and address, which head every ticket.
inline QString ownerName()
{
    return QStringLiteral("APP_OWNER_NAME");
}
inline QString ownerAddress()
{
    return QStringLiteral("APP_OWNER_ADDRESS");
}
} // namespace settingname

InstallationSettings& installationSettings();

// Reads the per-user value (creating the per-user key) and then the machine-wide values, and gives
// appState() the installation owner's name and address from them.
void LoadInstallationSettings();

// A print offset as stored (millimetres, a dot for the decimal point); false for anything else or a
// value beyond +-100 mm.
bool parsePrintOffset(const QString& text, double* mm);

// The factory-default administrator password of the database server.
QString factoryDefaultPassword();
// The stored server password, decrypted (the factory default when none is stored).
QString storedServerPassword();

// Process-wide application state values, which a hosting application sets. This system assigns only
// OwnerName and OwnerAddress, from the installation settings (LoadInstallationSettings).
struct AppState {
    std::int32_t CurrentUserId = 1;
    QString CurrentUserName;
    bool UserFilterEnabled = false;
    bool UserFilterApplies = false;
    QString PriceDisplayFormat;
    QString ReportPriceFormatGate;
    bool PendingHoursFilterOn = false;
    std::int32_t PendingHoursLimit = 0;
    QString OwnerName;
    QString OwnerAddress;
    std::uint8_t PriceSetting = 0;
};

AppState& appState();

// Lets the database folder stand in for the shared folder; false, and never set by this system.
extern bool UseDatabaseFolderAsShared;

} // namespace common
