#include "ticket/checkdata.h"

#include "data/firebirddatamodule.h"
#include "platform/sql/sqlquery.h"

#include <QSet>


namespace ticket {

namespace {

struct Source {
    const char* field; // ticket-record field
    const char* table;
    const char* column;
};

// Where a stored weighing's ticket takes each text field from (see readWeighing).
constexpr Source kSources[] = {
    {"TrkPlate", "TBLTRUCKS", "TRKPLATE"},
    {"Driver", "TBLDRIVERS", "NAME"},
    {"Company", "TBLCOMPANIES", "NAME"},
    {"CompanyAddress", "TBLCOMPANIES", "ADDRESS"},
    {"CompanyPhone", "TBLCOMPANIES", "PHONE"},
    {"CompanyFax", "TBLCOMPANIES", "FAX"},
    {"CompanyVatNumber", "TBLCOMPANIES", "VATNUMBER"},
    {"ClientCode", "TBLCOMPANIES", "CODE"},
    {"Product", "TBLPRODUCTS", "NAME"},
    {"Warehouse", "TBLWAREHOUSES", "NAME"},
    {"username", "TBLUSERS", "FULLNAME"},
    {"FirstUser", "TBLUSERS", "FULLNAME"},
    {"SecondUser", "TBLUSERS", "FULLNAME"},
    {"NOTES", "TBLWEIGHTS", "NOTES"},
    {"TruckNotes", "TBLWEIGHTS", "TRUCKNOTES"},
    {"VehicleType", "TBLTRUCKTYPE", "TRUCKTYPE"},
    {"DiscountClassName", "MATERIALDISCOUNTCLASS", "CLASSNAME"},
};

QString key(const QString& table, const QString& column)
{
    return table + QLatin1Char('.') + column;
}

// The declared character width of every text column of the user tables, by TABLE.COLUMN.
QHash<QString, int> declaredWidths(data::TFirebirdDataModule& module)
{
    sql::SqlQuery q(module.DBConnection);
    q.setSql(QStringLiteral("select trim(rf.RDB$RELATION_NAME) as TNAME, trim(rf.RDB$FIELD_NAME) as CNAME, "
                            "f.RDB$CHARACTER_LENGTH as CLEN from RDB$RELATION_FIELDS rf "
                            "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                            "where coalesce(rf.RDB$SYSTEM_FLAG, 0) = 0 and f.RDB$CHARACTER_LENGTH is not null"));
    QHash<QString, int> widths;
    for (q.open(); !q.eof(); q.next()) {
        widths.insert(key(q.value(QStringLiteral("TNAME")).toString(), q.value(QStringLiteral("CNAME")).toString()),
                      q.value(QStringLiteral("CLEN")).toInt());
    }
    return widths;
}

} // namespace

QString arabicText(int length)
{
    static const QString words = QStringLiteral("شركة الخليج العربي للنقل والتجارة والمقاولات العامة المحدودة ");
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        text += words;
    }
    text.truncate(length);
    // A value never ends in a blank: the last character prints.
    if (!text.isEmpty() && text.back() == QLatin1Char(' ')) {
        text.back() = QChar(0x0645);
    }
    return text;
}

std::vector<TextColumn> ticketTextColumns()
{
    std::vector<TextColumn> columns;
    for (const Source& entry : kSources) {
        columns.push_back({QString::fromLatin1(entry.field), QString::fromLatin1(entry.table),
                           QString::fromLatin1(entry.column)});
    }
    for (int i = 1; i <= 16; ++i) {
        columns.push_back({QStringLiteral("CustomField%1").arg(i), QStringLiteral("TBLCUSTOMFIELD%1").arg(i),
                           QStringLiteral("FIELDVALUE")});
    }
    return columns;
}

FieldLengths storedFieldLengths(data::TFirebirdDataModule& module, LengthSource source)
{
    const QHash<QString, int> widths = declaredWidths(module);
    const std::vector<TextColumn> columns = ticketTextColumns();

    FieldLengths lengths;
    QHash<QString, int> measured;
    for (const auto& [field, table, column] : columns) {
        const auto width = widths.constFind(key(table, column));
        if (width == widths.cend()) {
            continue; // the catalogue does not list it: never put an unknown name into a statement
        }
        int length = *width;
        if (source == LengthSource::Longest) {
            auto known = measured.constFind(key(table, column));
            if (known == measured.cend()) {
                sql::SqlQuery q(module.DBConnection);
                // Both names were just found in the catalogue, which holds them in upper case.
                q.setSql(QStringLiteral("select max(char_length(%1)) as LONGEST from %2").arg(column, table));
                q.open();
                known = measured.insert(key(table, column), q.eof() ? 0 : q.value(QStringLiteral("LONGEST")).toInt());
            }
            length = *known;
        }
        lengths.insert(field, length);
    }
    return lengths;
}

TicketValues widestValues(const FieldLengths& lengths)
{
    // Longer than every field of the ticket record, which cuts each value to its own width.
    constexpr int kUnbounded = 4096;
    const auto text = [&](const char* field) { return arabicText(lengths.value(QString::fromLatin1(field), kUnbounded)); };
    TicketValues v;
    v.tblId = QStringLiteral("9999999999");
    v.ticketNumber = QStringLiteral("9999999999");
    v.firstWeight = v.secondWeight = v.netWeight = v.NetWeightBeforeDiscount = QStringLiteral("999999.999");
    v.WeightDiscount = QStringLiteral("99999.999");
    v.CargoCount = QStringLiteral("999999.999");
    v.firstWeightDateTime = v.secondWeightDateTime = QStringLiteral("2099-12-31 23:59");
    v.ProductUnitPrice = v.ProductTotalPrice = v.price = QStringLiteral("99999999.99");
    v.WeightUnit = QStringLiteral("kg");
    v.trckPlate = text("TrkPlate");
    v.driverName = text("Driver");
    v.company = text("Company");
    v.CompanyAddress = text("CompanyAddress");
    v.CompanyPhone = text("CompanyPhone");
    v.CompanyFax = text("CompanyFax");
    v.CompanyVatNumber = text("CompanyVatNumber");
    v.CompanyCode = text("ClientCode");
    v.product = text("Product");
    v.Warehouse = text("Warehouse");
    v.userName = text("username");
    v.firstUser = text("FirstUser");
    v.secondUser = text("SecondUser");
    v.note = text("NOTES");
    v.TruckNotes = text("TruckNotes");
    v.VehicleType = text("VehicleType");
    v.DiscountClassName = text("DiscountClassName");
    for (int i = 0; i < 16; ++i) {
        v.CustomField[std::size_t(i)] = text(QStringLiteral("CustomField%1").arg(i + 1).toLatin1().constData());
    }
    return v;
}

} // namespace ticket
