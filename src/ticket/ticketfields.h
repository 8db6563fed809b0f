#pragma once
// The fields of the ticket record, described once: ticketFields() holds one row per field, and the
// record, the demo values, the QR payload, the stored-weighing reader, the data check and the
// built-in templates all read their fields from it.
//
// Adding a field:
//   1. a QString member in TicketValues below;
//   2. when the demo ticket shows a placeholder for it, a Msg::Ph... message (common/messages.h/.cpp);
//   3. one row in ticketFields() (ticketfields.cpp), at the place its column takes in the ticket
//      record. A field of a table the weighings do not join yet also takes a row in sourceTables().
// To print it in the built-in templates, name the field in a text row of templates/buildtemplates.cpp.

#include "common/messages.h"

#include <QString>

#include <array>
#include <optional>
#include <span>

namespace ticket {

// The values of one weighing, already formatted for display, in the order the ticket takes them.
struct TicketValues {
    QString tblId, ticketNumber, trckPlate, driverName, product, company, userName, note;
    QString firstWeight, secondWeight, netWeight, firstWeightDateTime, secondWeightDateTime;
    QString Warehouse, CargoCount, WeightUnit, ProductUnitPrice, ProductTotalPrice, price, WeightDiscount;
    QString CompanyAddress, CompanyPhone, CompanyFax, CompanyVatNumber, TruckNotes, CompanyCode;
    QString NetWeightBeforeDiscount, DiscountClassName;
    std::array<QString, 16> CustomField;
    QString VehicleType, firstUser, secondUser;
    // How the weights were taken: the data layer's text for every weighing, and the same text only
    // for a weighing not read from the scale (empty for an automatic one).
    QString SaveTypeName, SaveTypeMark;
};

constexpr int kCustomFieldCount = 16;
// The width of the QR payload field; the payload is cut to it.
constexpr int kQrPayloadWidth = 2048;

// The width of a field that is an integer in the record, and of a value the record does not keep.
constexpr int kIntegerField = 0;
constexpr int kNotRecorded = -1;

// Which tickets put a field's value into the record; a ticket that leaves it out leaves it null.
enum class FilledOn : unsigned char {
    None,   // never from the values: the record fills it otherwise, or does not keep it
    First,  // first-weighing and complete tickets
    Second, // second-weighing and complete tickets
    Every,  // every ticket
    Loaded, // as Second, and a first-weighing ticket whose values already carry a second weight
    Priced, // as Second, and every ticket while the installation prints the price from the start
};

// How a stored weighing's column is shown on the ticket (see storedweighing.h).
// SaveType: the text of RECORDSAVETYPE; SaveTypeMark: that text, empty for an automatic weighing.
enum class Shown : unsigned char { Text, Weight, AbsoluteWeight, DateTime, Price, SaveType, SaveTypeMark };

// A database column behind a field: the alias of a table in sourceTables() ("w" is the weighing
// itself) and the column's name, upper case as the catalogue holds it.
struct SourceColumn {
    QString alias{};
    QString column{};
};

struct TicketField {
    QString name{};           // the record's field, as templates name it
    int width = kNotRecorded; // characters the record keeps, or kIntegerField, kNotRecorded
    FilledOn filledOn = FilledOn::None;
    QString TicketValues::*member = nullptr;  // the value; custom fields have customField instead
    int customField = 0;                      // 1 to 16 for custom field n
    std::optional<common::Msg> placeholder{}; // the demo ticket's text; without one it prints nothing
    QString qrKey{};                          // the key of the QR payload entry, when it has one
    std::optional<SourceColumn> source{};     // where a stored weighing's value comes from
    Shown shown = Shown::Text;
    // The widest value the data check prints; without one, Arabic words as long as the source column
    // allows (or holds), which makes the field one the check measures.
    QString widest{};
    // The caption memo and its text where the built-in templates print one, and the data memo
    // (empty: the dataset's name followed by the field's).
    QString captionMemo{}, caption{}, dataMemo{};
    bool alignRight = false; // the data memo's text sits on its right, not centred
    bool wordWrap = true;    // the data memo wraps its text
};

// The user names under which templates see the row sources.
QString ticketDataSetName();       // "frxDBDataset1": the ticket record
QString snapshotsDataSetName();    // "frxDBDataset2"
QString multiWeightsDataSetName(); // "MultiWeights"

// The record's fields in column order.
std::span<const TicketField> ticketFields();
// The row of a field; null for a name the record lacks.
const TicketField* ticketField(const QString& name);
// The value a field takes from a weighing's values; null for a field that takes none.
const QString* valueOf(const TicketValues& values, const TicketField& field);
QString* valueOf(TicketValues& values, const TicketField& field);
// The name of the data memo the built-in templates print a field in.
QString dataMemoName(const TicketField& field);

// The tables a stored weighing's ticket joins to its weighing (alias "w", table TBLWEIGHTS).
struct SourceTable {
    QString alias{};
    QString table{}; // upper case, as the catalogue holds it
    QString on{};    // the join condition
};
std::span<const SourceTable> sourceTables();
// The table behind an alias of sourceTables() (TBLWEIGHTS for "w"); empty for an unknown alias.
QString sourceTableName(const QString& alias);

} // namespace ticket
