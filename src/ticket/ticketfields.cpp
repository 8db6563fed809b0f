/*
 * Defines every field of the ticket record and where each one comes from. For each field the list
 * holds its data-set name and width, the weighing step that fills it, and the TicketValues member
 * or custom-field slot that holds it. It also holds the placeholder message, the QR key and the
 * source column (a table alias and a column), plus the display form, a widest sample text and, for
 * captioned fields, the caption memo and caption. The field list and the joined source tables are
 * each built once into a function-local static and handed out as spans. Lookups by field name or
 * table alias scan those spans in order. valueOf turns a field into the QString it occupies in a
 * TicketValues.
 */
#include "ticket/ticketfields.h"

#include <vector>

namespace ticket {

using namespace Qt::StringLiterals;
using common::Msg;
using F = FilledOn;
using V = TicketValues;

namespace {

// Sample texts used as .widest for the fields of each display kind: weights, date-times in the
// "yyyy-MM-dd HH:mm" form the stored weighing uses, prices, and plain numbers.
const QString kWeight = u"999999.999"_s;
const QString kDate = u"2099-12-31 23:59"_s;
const QString kMoney = u"99999999.99"_s;
const QString kNumber = u"9999999999"_s;

// The longest of the texts a weighing's save type shows.
QString widestSaveType()
{
    QString widest;
    // Compares lengths in QString code units. Because the comparison is strict, a tie keeps the
    // earlier message. An empty message never replaces anything, so if all three are empty the
    // result is empty.
    for (const Msg text : {Msg::SaveTypeAutomatic, Msg::SaveTypeManual, Msg::SaveTypeEdited}) {
        if (common::message(text).size() > widest.size()) {
            widest = common::message(text);
        }
    }
    return widest;
}

// n is 1-based. The field has no member pointer, so valueOf falls back on .customField and uses
// slot CustomField[n - 1]. Its source alias cfN only resolves if makeSourceTables generated that
// alias, which happens for n up to kCustomFieldCount. The non-empty captionMemo lets the template
// builder's pair() accept it.
TicketField customField(int n)
{
    return {.name = u"CustomField%1"_s.arg(n),
            .width = 400,
            .filledOn = F::First,
            .customField = n,
            .qrKey = u"C%1"_s.arg(n),
            .source = SourceColumn{u"cf%1"_s.arg(n), u"FIELDVALUE"_s},
            .captionMemo = u"mmCustomField%1"_s.arg(n),
            .caption = u"ملاحظات"_s};
}

// The vector's order is the order ticketFields() returns. ticketField() returns the first field
// with a given name, so a duplicated name would hide the later entry. Fields with no captionMemo
// (TBLID, QR, TicketType, the discount, user and save-type fields) make pair() throw. Fields with
// neither member nor customField, such as QR and TicketType, get nullptr from valueOf.
std::vector<TicketField> makeFields()
{
    // clang-format off
    std::vector<TicketField> fields = {
        {.name = u"TBLID"_s, .width = 50, .filledOn = F::First, .member = &V::tblId, .placeholder = Msg::PhTicketId,
         .source = SourceColumn{u"w"_s, u"TBLID"_s}, .widest = kNumber},
        {.name = u"TICKETNUMBER"_s, .width = 50, .filledOn = F::First, .member = &V::ticketNumber,
         .placeholder = Msg::PhTicketNumber, .qrKey = u"NO"_s, .source = SourceColumn{u"w"_s, u"TICKETNUMBER"_s},
         .widest = kNumber, .captionMemo = u"mmTicketNumber"_s, .caption = u"رقم البطاقة"_s},
        {.name = u"FIRSTWEIGHT"_s, .width = 50, .filledOn = F::Every, .member = &V::firstWeight,
         .placeholder = Msg::PhFirstWeight, .qrKey = u"W1"_s, .source = SourceColumn{u"w"_s, u"FIRSTWEIGHT"_s},
         .shown = Shown::Weight, .widest = kWeight, .captionMemo = u"mmFirstWeight"_s, .caption = u"الوزن الفارغ"_s},
        {.name = u"FIRSTWEIGHTDATETIME"_s, .width = 50, .filledOn = F::Every, .member = &V::firstWeightDateTime,
         .placeholder = Msg::PhFirstWeightDate, .qrKey = u"D1"_s,
         .source = SourceColumn{u"w"_s, u"FIRSTWEIGHTDATETIME"_s}, .shown = Shown::DateTime, .widest = kDate,
         .captionMemo = u"mmFirstWeightDate"_s, .caption = u"تاريخ الوزن الفارغ"_s},
        {.name = u"SECONDWEIGHT"_s, .width = 50, .filledOn = F::Every, .member = &V::secondWeight,
         .placeholder = Msg::PhSecondWeight, .qrKey = u"W2"_s, .source = SourceColumn{u"w"_s, u"SECONDWEIGHT"_s},
         .shown = Shown::Weight, .widest = kWeight, .captionMemo = u"mmSecondWeight"_s, .caption = u"الوزن القائم"_s},
        {.name = u"SECONDWEIGHTDATETIME"_s, .width = 50, .filledOn = F::Every, .member = &V::secondWeightDateTime,
         .placeholder = Msg::PhSecondWeightDate, .qrKey = u"D2"_s,
         .source = SourceColumn{u"w"_s, u"SECONDWEIGHTDATETIME"_s}, .shown = Shown::DateTime, .widest = kDate,
         .captionMemo = u"mmSecondWeightDate"_s, .caption = u"تاريخ الوزن القائم"_s},
        {.name = u"NETWEIGHT"_s, .width = 50, .filledOn = F::Second, .member = &V::netWeight,
         .placeholder = Msg::PhNetWeight, .qrKey = u"NW"_s, .source = SourceColumn{u"w"_s, u"NETWEIGHT"_s},
         .shown = Shown::AbsoluteWeight, .widest = kWeight, .captionMemo = u"mmNetWeight"_s,
         .caption = u"الوزن الصافي"_s, .wordWrap = false},
        {.name = u"NOTES"_s, .width = 500, .filledOn = F::First, .member = &V::note, .placeholder = Msg::PhNotes,
         .qrKey = u"NT"_s, .source = SourceColumn{u"w"_s, u"NOTES"_s}, .captionMemo = u"mmNotes"_s,
         .caption = u"ملاحظات"_s, .alignRight = true},
        {.name = u"TrkPlate"_s, .width = 200, .filledOn = F::First, .member = &V::trckPlate,
         .placeholder = Msg::PhTruckPlate, .qrKey = u"PN"_s, .source = SourceColumn{u"t"_s, u"TRKPLATE"_s},
         .captionMemo = u"mmTrkPlate"_s, .caption = u"رقم السيارة"_s},
        {.name = u"Product"_s, .width = 200, .filledOn = F::Loaded, .member = &V::product,
         .placeholder = Msg::PhProduct, .qrKey = u"PD"_s, .source = SourceColumn{u"p"_s, u"NAME"_s},
         .captionMemo = u"mmProduct"_s, .caption = u"مادة التحميل"_s},
        {.name = u"Driver"_s, .width = 200, .filledOn = F::First, .member = &V::driverName,
         .placeholder = Msg::PhDriverName, .qrKey = u"DV"_s, .source = SourceColumn{u"d"_s, u"NAME"_s},
         .captionMemo = u"mmDriver"_s, .caption = u"اسم السائق"_s},
        {.name = u"Company"_s, .width = 200, .filledOn = F::First, .member = &V::company,
         .placeholder = Msg::PhCompany, .qrKey = u"CO"_s, .source = SourceColumn{u"c"_s, u"NAME"_s},
         .captionMemo = u"mmCompany"_s, .caption = u"العميل"_s},
        {.name = u"username"_s, .width = 200, .filledOn = F::First, .member = &V::userName,
         .placeholder = Msg::PhUserName, .qrKey = u"UN"_s, .source = SourceColumn{u"u"_s, u"FULLNAME"_s},
         .captionMemo = u"mmUsername"_s, .caption = u"اسم المستخدم"_s},
        {.name = u"Warehouse"_s, .width = 200, .filledOn = F::Every, .member = &V::Warehouse,
         .placeholder = Msg::PhWarehouse, .qrKey = u"WH"_s, .source = SourceColumn{u"wh"_s, u"NAME"_s},
         .captionMemo = u"mmWarehouse"_s, .caption = u"المستودع"_s},
        {.name = u"CargoCount"_s, .width = 200, .filledOn = F::Loaded, .member = &V::CargoCount,
         .placeholder = Msg::PhCargoCount, .qrKey = u"CC"_s, .source = SourceColumn{u"w"_s, u"CARGOCOUNT"_s},
         .shown = Shown::Weight, .widest = kWeight, .captionMemo = u"mmCount"_s, .caption = u"العدد"_s},
        {.name = u"ProductUnitPrice"_s, .width = 50, .filledOn = F::Second, .member = &V::ProductUnitPrice,
         .placeholder = Msg::PhProductUnitPrice, .qrKey = u"UP"_s,
         .source = SourceColumn{u"w"_s, u"PRODUCTUNITPRICE"_s}, .shown = Shown::Price, .widest = kMoney,
         .captionMemo = u"mmProductUnitPrice"_s, .caption = u"سعر المادة"_s},
        {.name = u"ProductTotalPrice"_s, .width = 50, .filledOn = F::Second, .member = &V::ProductTotalPrice,
         .placeholder = Msg::PhProductTotalPrice, .qrKey = u"TP"_s,
         .source = SourceColumn{u"w"_s, u"PRODUCTTOTALPRICE"_s}, .shown = Shown::Price, .widest = kMoney,
         .captionMemo = u"mmProductTotalPrice"_s, .caption = u"السعر الاجمالي"_s},
        {.name = u"Price"_s, .width = 50, .filledOn = F::Priced, .member = &V::price, .placeholder = Msg::PhPrice,
         .qrKey = u"PR"_s, .source = SourceColumn{u"w"_s, u"PRICE"_s}, .shown = Shown::Price, .widest = kMoney,
         .captionMemo = u"mmPrice"_s, .caption = u"الأجرة"_s},
        customField(1), customField(2), customField(3), customField(4),
        customField(5), customField(6), customField(7), customField(8),
        {.name = u"WeightDiscount"_s, .width = 100, .filledOn = F::Every, .member = &V::WeightDiscount,
         .placeholder = Msg::PhWeightDiscount, .source = SourceColumn{u"w"_s, u"WEIGHTDISCOUNT"_s},
         .shown = Shown::Weight, .widest = u"99999.999"_s, .captionMemo = u"mmWeightDiscount"_s,
         .caption = u"خصم الوزن"_s},
        customField(9), customField(10), customField(11), customField(12),
        customField(13), customField(14), customField(15), customField(16),
        {.name = u"QR"_s, .width = kQrPayloadWidth},
        {.name = u"CompanyAddress"_s, .width = 1024, .filledOn = F::First, .member = &V::CompanyAddress,
         .placeholder = Msg::PhCompanyAddress, .qrKey = u"CAD"_s, .source = SourceColumn{u"c"_s, u"ADDRESS"_s},
         .captionMemo = u"mmCompanyAddress"_s, .caption = u"عنوان العميل"_s},
        {.name = u"CompanyPhone"_s, .width = 200, .filledOn = F::First, .member = &V::CompanyPhone,
         .placeholder = Msg::PhCompanyPhone, .qrKey = u"CTL"_s, .source = SourceColumn{u"c"_s, u"PHONE"_s},
         .captionMemo = u"mmCompanyPhone"_s, .caption = u"هاتف العميل"_s, .alignRight = true},
        {.name = u"CompanyFax"_s, .width = 200, .filledOn = F::First, .member = &V::CompanyFax,
         .placeholder = Msg::PhCompanyFax, .qrKey = u"CFX"_s, .source = SourceColumn{u"c"_s, u"FAX"_s},
         .captionMemo = u"mmCompanyFax"_s, .caption = u"فاكس العميل"_s},
        {.name = u"CompanyVatNumber"_s, .width = 200, .filledOn = F::First, .member = &V::CompanyVatNumber,
         .placeholder = Msg::PhCompanyVatNumber, .qrKey = u"CVT"_s, .source = SourceColumn{u"c"_s, u"VATNUMBER"_s},
         .captionMemo = u"mmCompanyVatNumber"_s, .caption = u"الرقم الضريبي"_s, .alignRight = true},
        {.name = u"TruckNotes"_s, .width = 500, .filledOn = F::First, .member = &V::TruckNotes,
         .placeholder = Msg::PhTruckNotes, .qrKey = u"VN"_s, .source = SourceColumn{u"w"_s, u"TRUCKNOTES"_s},
         .captionMemo = u"mmTruckNotes"_s, .caption = u"ملاحظات السيارة"_s},
        {.name = u"ClientCode"_s, .width = 1024, .filledOn = F::First, .member = &V::CompanyCode,
         .placeholder = Msg::PhCompanyCode, .source = SourceColumn{u"c"_s, u"CODE"_s},
         .captionMemo = u"mmCompanyCode"_s, .caption = u"كود العميل"_s, .dataMemo = u"frxDBDataset1CompanyCode"_s},
        {.name = u"NETWEIGHTBEFOREDISCOUNT"_s, .width = 128, .filledOn = F::Every,
         .member = &V::NetWeightBeforeDiscount, .placeholder = Msg::PhNetBeforeDiscount,
         .source = SourceColumn{u"w"_s, u"NETWEIGHTBEFOREDISCOUNT"_s}, .shown = Shown::AbsoluteWeight,
         .widest = kWeight},
        {.name = u"DiscountClassName"_s, .width = 256, .filledOn = F::Every, .member = &V::DiscountClassName,
         .placeholder = Msg::PhDiscountClassName, .source = SourceColumn{u"mdc"_s, u"CLASSNAME"_s}},
        {.name = u"TicketType"_s, .width = kIntegerField},
        {.name = u"VehicleType"_s, .width = 128, .filledOn = F::First, .member = &V::VehicleType,
         .source = SourceColumn{u"tt"_s, u"TRUCKTYPE"_s}},
        {.name = u"FirstUser"_s, .width = 100, .filledOn = F::First, .member = &V::firstUser,
         .source = SourceColumn{u"u1"_s, u"FULLNAME"_s}},
        {.name = u"SecondUser"_s, .width = 100, .filledOn = F::Second, .member = &V::secondUser,
         .source = SourceColumn{u"u2"_s, u"FULLNAME"_s}},
        {.name = u"SaveTypeName"_s, .width = 32, .filledOn = F::Every, .member = &V::SaveTypeName,
         .placeholder = Msg::PhSaveType, .source = SourceColumn{u"w"_s, u"RECORDSAVETYPE"_s},
         .shown = Shown::SaveType, .widest = widestSaveType()},
        {.name = u"SaveTypeMark"_s, .width = 32, .filledOn = F::Every, .member = &V::SaveTypeMark,
         .placeholder = Msg::PhSaveType, .source = SourceColumn{u"w"_s, u"RECORDSAVETYPE"_s},
         .shown = Shown::SaveTypeMark, .widest = widestSaveType()},
        // Read and shown on the demo ticket, not kept in the record.
        {.name = u"WeightUnit"_s, .width = kNotRecorded, .member = &V::WeightUnit, .placeholder = Msg::PhWeightUnit,
         .source = SourceColumn{u"w"_s, u"UNIT"_s}, .widest = u"kg"_s},
    };
    // clang-format on
    return fields;
}

// Each entry is an alias, its table, and the join condition tying it to the weighing row aliased
// w. The aliases must match those in the fields' SourceColumn. u, u1 and u2 join the same users
// table through three different user columns of w.
std::vector<SourceTable> makeSourceTables()
{
    std::vector<SourceTable> tables = {
        {u"t"_s, u"TBLTRUCKS"_s, u"t.TRKID = w.TRKID"_s},
        {u"d"_s, u"TBLDRIVERS"_s, u"d.DRVID = w.DRVID"_s},
        {u"c"_s, u"TBLCOMPANIES"_s, u"c.CMPID = w.CMPID"_s},
        {u"p"_s, u"TBLPRODUCTS"_s, u"p.PRDID = w.PRDID"_s},
        {u"wh"_s, u"TBLWAREHOUSES"_s, u"wh.WHSID = w.WHSID"_s},
        {u"u"_s, u"TBLUSERS"_s, u"u.USRID = w.USRID"_s},
        {u"u1"_s, u"TBLUSERS"_s, u"u1.USRID = w.USRID_FIRST"_s},
        {u"u2"_s, u"TBLUSERS"_s, u"u2.USRID = w.USRID_SECOND"_s},
        {u"tt"_s, u"TBLTRUCKTYPE"_s, u"tt.TTID = w.TTID"_s},
        {u"mdc"_s, u"MATERIALDISCOUNTCLASS"_s, u"mdc.MDCID = w.MDCID"_s},
    };
    // arg() replaces every %1 with the same value. For i = 3 this gives alias cf3, table
    // TBLCUSTOMFIELD3 and condition "cf3.CF3ID = w.CF3ID".
    for (int i = 1; i <= kCustomFieldCount; ++i) {
        tables.push_back({u"cf%1"_s.arg(i), u"TBLCUSTOMFIELD%1"_s.arg(i), u"cf%1.CF%1ID = w.CF%1ID"_s.arg(i)});
    }
    return tables;
}

} // namespace

// Templates bind their memos to this name. The template builder and the content check both build
// their data-field references from it, so the three must agree.
QString ticketDataSetName()
{
    return u"frxDBDataset1"_s;
}

QString snapshotsDataSetName()
{
    return u"frxDBDataset2"_s;
}

QString multiWeightsDataSetName()
{
    return u"MultiWeights"_s;
}

std::span<const TicketField> ticketFields()
{
    // Built on the first call and initialised exactly once, even across threads. The vector lives
    // until program exit, so the span and the pointers ticketField returns stay valid.
    static const std::vector<TicketField> fields = makeFields();
    return fields;
}

// Exact, case-sensitive match, so "netweight" finds nothing. Returns nullptr for an unknown name;
// the template builder turns that into an exception.
const TicketField* ticketField(const QString& name)
{
    for (const TicketField& field : ticketFields()) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

namespace {

// Serves both valueOf overloads. Values is deduced const or non-const, and decltype(&values.tblId)
// follows that, so the result is const QString* or QString* accordingly.
template <class Values> auto* valueIn(Values& values, const TicketField& field)
{
    decltype(&values.tblId) value = nullptr;
    // A member pointer takes precedence over a custom-field number. A field with neither, such as
    // QR or TicketType, yields nullptr, and callers must check for it.
    if (field.member) {
        value = &(values.*field.member);
    } else if (field.customField > 0) {
        // Field numbers start at 1, so CustomField1 maps to index 0 and CustomField16 to index 15.
        value = &values.CustomField[std::size_t(field.customField - 1)];
    }
    return value;
}

} // namespace

QString* valueOf(TicketValues& values, const TicketField& field)
{
    return valueIn(values, field);
}

const QString* valueOf(const TicketValues& values, const TicketField& field)
{
    return valueIn(values, field);
}

// Only ClientCode sets dataMemo. Every other field gets the data-set name followed by its own
// name, for example "frxDBDataset1NETWEIGHT".
QString dataMemoName(const TicketField& field)
{
    return field.dataMemo.isEmpty() ? ticketDataSetName() + field.name : field.dataMemo;
}

std::span<const SourceTable> sourceTables()
{
    // Built once on the first call, like the field list, so the span stays valid for the life of
    // the program.
    static const std::vector<SourceTable> tables = makeSourceTables();
    return tables;
}

QString sourceTableName(const QString& alias)
{
    // The weighing table is the base of every join and has no entry in sourceTables(), so its
    // alias is answered here first.
    if (alias == u"w"_s) {
        return u"TBLWEIGHTS"_s;
    }
    for (const SourceTable& table : sourceTables()) {
        if (table.alias == alias) {
            return table.table;
        }
    }
    // An unknown alias yields an empty QString rather than an error, so callers must treat empty
    // as "no such table".
    return {};
}

} // namespace ticket
