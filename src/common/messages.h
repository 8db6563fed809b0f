#pragma once
// The catalogue of every text the system shows to the user. Callers name a message; the
// texts live in one table so that they are translated and reviewed in one place.

#include <QString>

namespace common {

enum class Msg {
    // start-up refusals (English on purpose: they are shown before anything else is known)
    AlreadyRunning,
    VersionRequired,
    // connection and database file
    ConnectFailed,
    CloseFailed,
    CreateFailed,
    DatabaseMissing,
    FileNotFound, // %1: the path
    ScriptDone,
    BackupDone,
    BackupFailed,
    RestoreDone,
    RestoreFailed,
    NeedsDisplay,
    DisplayUnreachable, // %1: the display's name
    // lookup list texts
    No,
    Yes,
    ValidityPermanent,
    ValidityTemporary,
    MovementWeightTicket,
    MovementManual,
    FieldTypeText,
    FieldTypeNumber,
    StockAdd,
    StockRemove,
    // in-memory tables
    MustApplyUpdates,
    RecordChanged,
    ChangesNotSaved,
    // rules of the datasets
    InvalidFieldValue,   // %1: a field's caption or name
    EnterFieldValue,     // %1: a field's caption
    ValueAlreadyEntered, // %1: the value
    EnterOneOfFields,    // %1: the captions joined by a comma
    ConfirmDeleteRecord,
    RecordInUse, // %1: the list of weighing keys
    SaveTypeAutomatic,
    SaveTypeManual,
    SaveTypeEdited,
    // captions of dataset fields
    CapTicketNumber,
    CapCardNumber,
    CapSaveType,
    CapFirstWeight,
    CapFirstWeightReport,
    CapFirstWeightDate,
    CapSecondWeight,
    CapSecondWeightDate,
    CapNetWeight,
    CapNetBeforeDiscount,
    CapNetBeforeDiscountSub,
    CapWeightDiscount,
    CapUnit,
    CapProductUnitPrice,
    CapProductTotalPrice,
    CapPrice,
    CapCargoCount,
    CapNotes,
    CapTruckNotes,
    CapClassName,
    CapDiscountPercent,
    CapDiscountAmount,
    CapFieldTitle,
    CapDeletedDate,
    CapMovementDate,
    CapStockAdd,
    CapStockRemove,
    CapDescription,
    CapSummaryWeight,
    CapSummaryCount,
    CapCompanyName,
    CapCompanyNameReport,
    CapDriverName,
    CapDriverNameReport,
    CapTruckPlate,
    CapTruckType,
    CapProductName,
    CapWarehouseName,
    CapLoadClass,
    CapScaleName,
    CapUser,
    CapUserName,
    CapMovementType,
    // placeholders of the demo ticket
    PhTicketId,
    PhTicketNumber,
    PhTruckPlate,
    PhDriverName,
    PhProduct,
    PhCompany,
    PhUserName,
    PhNotes,
    PhFirstWeight,
    PhSecondWeight,
    PhNetWeight,
    PhFirstWeightDate,
    PhSecondWeightDate,
    PhWarehouse,
    PhCargoCount,
    PhWeightUnit,
    PhProductUnitPrice,
    PhProductTotalPrice,
    PhPrice,
    PhWeightDiscount,
    PhCompanyAddress,
    PhCompanyPhone,
    PhCompanyFax,
    PhCompanyVatNumber,
    PhTruckNotes,
    PhCompanyCode,
    PhNetBeforeDiscount,
    PhDiscountClassName,
    PhSaveType,
    // reference data and report queries
    CommandFailed,
    RequiredDataMissing,
    UnknownTableOrColumn, // %1: the name
    InvalidOrdering,      // %1: the ordering text
};

QString message(Msg id);

// CR LF, the separator between a sentence and the cause that follows it.
inline QString newLine()
{
    return QStringLiteral("\r\n");
}

// The caller's sentence, a new line, and the cause.
inline QString withCause(Msg id, const QString& cause)
{
    return message(id) + newLine() + cause;
}

} // namespace common
