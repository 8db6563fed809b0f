// The ticket record's field table: the record it makes, and the rules a new row must keep.

#include "platform/sql/field.h"
#include "ticket/ticketforms.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Looks a field up with ticketField. A missing name fails the current test and returns a
// default-constructed TicketField held in a function-local static, so callers can still
// dereference the result and go on checking.
const ticket::TicketField& row(const char* name)
{
    const ticket::TicketField* field = ticket::ticketField(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    static const ticket::TicketField none;
    return field ? *field : none;
}

} // namespace

TEST(TicketFieldsTest, RecordColumnsInOrder)
{
    // Templates and the designer's field list see the record's columns in this order.
    struct Column {
        const char* name;
        int size; // 0: an integer
    };
    const Column expected[] = {
        {"TBLID", 50},
        {"TICKETNUMBER", 50},
        {"FIRSTWEIGHT", 50},
        {"FIRSTWEIGHTDATETIME", 50},
        {"SECONDWEIGHT", 50},
        {"SECONDWEIGHTDATETIME", 50},
        {"NETWEIGHT", 50},
        {"NOTES", 500},
        {"TrkPlate", 200},
        {"Product", 200},
        {"Driver", 200},
        {"Company", 200},
        {"username", 200},
        {"Warehouse", 200},
        {"CargoCount", 200},
        {"ProductUnitPrice", 50},
        {"ProductTotalPrice", 50},
        {"Price", 50},
        {"CustomField1", 400},
        {"CustomField2", 400},
        {"CustomField3", 400},
        {"CustomField4", 400},
        {"CustomField5", 400},
        {"CustomField6", 400},
        {"CustomField7", 400},
        {"CustomField8", 400},
        {"WeightDiscount", 100},
        {"CustomField9", 400},
        {"CustomField10", 400},
        {"CustomField11", 400},
        {"CustomField12", 400},
        {"CustomField13", 400},
        {"CustomField14", 400},
        {"CustomField15", 400},
        {"CustomField16", 400},
        {"QR", 2048},
        {"CompanyAddress", 1024},
        {"CompanyPhone", 200},
        {"CompanyFax", 200},
        {"CompanyVatNumber", 200},
        {"TruckNotes", 500},
        {"ClientCode", 1024},
        {"NETWEIGHTBEFOREDISCOUNT", 128},
        {"DiscountClassName", 256},
        {"TicketType", 0},
        {"VehicleType", 128},
        {"FirstUser", 100},
        {"SecondUser", 100},
        {"SaveTypeName", 32},
        {"SaveTypeMark", 32},
    };
    ticket::TRepBasicWeightTicketForm form;
    const sql::ClientDataSet& record = form.cdsWeightsTable;
    // The count is asserted first so that the loop below never indexes past the end of expected
    // when the record has more columns than the table lists.
    ASSERT_EQ(record.fieldCount(), int(std::size(expected)));
    for (int i = 0; i < record.fieldCount(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(record.field(i).fieldName(), QString::fromLatin1(expected[i].name));
        // Only string columns have their size compared. For an integer column only the type is
        // checked.
        if (expected[i].size == 0) {
            EXPECT_EQ(record.field(i).dataType(), sql::FieldType::Integer);
        } else {
            EXPECT_EQ(record.field(i).dataType(), sql::FieldType::String);
            EXPECT_EQ(record.field(i).size(), expected[i].size);
        }
    }
}

TEST(TicketFieldsTest, EveryRowIsComplete)
{
    // Each set guards against one kind of duplicate. names covers field names, qrKeys stops two
    // fields sharing a QR key, memos stops a caption or data memo name being used twice, and
    // joined stops two source tables sharing an alias.
    QSet<QString> names, qrKeys, memos, joined;
    for (const ticket::SourceTable& table : ticket::sourceTables()) {
        EXPECT_FALSE(joined.contains(table.alias)) << table.alias.toStdString();
        joined.insert(table.alias);
    }
    for (const ticket::TicketField& field : ticket::ticketFields()) {
        const std::string name = field.name.toStdString();
        EXPECT_FALSE(names.contains(field.name)) << name;
        names.insert(field.name);
        // A default TicketValues is enough, because valueOf is only asked whether the field maps
        // to a member of its own. A null pointer means it does not, as for QR and TicketType.
        ticket::TicketValues values;
        const bool hasValue = ticket::valueOf(values, field) != nullptr;
        // A field the tickets fill takes a value; a value is recorded or at least read.
        EXPECT_TRUE(field.filledOn == ticket::FilledOn::None || hasValue) << name;
        // A field that has a value must have either a positive width or a source column.
        EXPECT_TRUE(!hasValue || field.width > 0 || field.source) << name;
        if (!field.qrKey.isEmpty()) {
            EXPECT_FALSE(qrKeys.contains(field.qrKey)) << name;
            qrKeys.insert(field.qrKey);
            EXPECT_GT(field.width, 0) << name;
        }
        // A source must name an alias that sourceTableName knows, and its column must already be
        // written in upper case.
        if (field.source) {
            EXPECT_FALSE(ticket::sourceTableName(field.source->alias).isEmpty()) << name;
            EXPECT_EQ(field.source->column, field.source->column.toUpper()) << name;
        }
        // A field whose widest value is measured has a column to measure.
        EXPECT_TRUE(!hasValue || !field.widest.isEmpty() || field.source) << name;
        if (!field.captionMemo.isEmpty()) {
            EXPECT_GT(field.width, 0) << name;
            EXPECT_FALSE(field.caption.isEmpty()) << name;
            // Both the caption memo and the data memo derived from the field must be unique across
            // every field in the table.
            for (const QString& memo : {field.captionMemo, ticket::dataMemoName(field)}) {
                EXPECT_FALSE(memos.contains(memo)) << memo.toStdString();
                memos.insert(memo);
            }
        }
    }
}

TEST(TicketFieldsTest, ValuesAndSources)
{
    ticket::TicketValues v;
    v.CompanyVatNumber = QStringLiteral("vat");
    v.CustomField[15] = QStringLiteral("c16");
    EXPECT_EQ(*ticket::valueOf(v, row("CompanyVatNumber")), QStringLiteral("vat"));
    // ClientCode reads the CompanyCode member, so a record column's name and the member that fills
    // it can differ.
    EXPECT_EQ(*ticket::valueOf(v, row("ClientCode")), v.CompanyCode);
    EXPECT_EQ(*ticket::valueOf(v, row("CustomField16")), QStringLiteral("c16"));
    // QR and TicketType have no value member, so valueOf returns nullptr for them.
    EXPECT_EQ(ticket::valueOf(v, row("QR")), nullptr);
    EXPECT_EQ(ticket::valueOf(v, row("TicketType")), nullptr);
    EXPECT_EQ(ticket::ticketField(QStringLiteral("NoSuchField")), nullptr);

    // In these cases the data memo name is frxDBDataset1 followed by the member's name rather than
    // the column's. For example, ClientCode gives frxDBDataset1CompanyCode.
    EXPECT_EQ(ticket::dataMemoName(row("CompanyVatNumber")), QStringLiteral("frxDBDataset1CompanyVatNumber"));
    EXPECT_EQ(ticket::dataMemoName(row("ClientCode")), QStringLiteral("frxDBDataset1CompanyCode"));
    // The alias w maps to the weights table itself, and an unknown alias maps to an empty name.
    EXPECT_EQ(ticket::sourceTableName(QStringLiteral("w")), QStringLiteral("TBLWEIGHTS"));
    EXPECT_EQ(ticket::sourceTableName(row("SecondUser").source->alias), QStringLiteral("TBLUSERS"));
    EXPECT_EQ(ticket::sourceTableName(row("CustomField16").source->alias), QStringLiteral("TBLCUSTOMFIELD16"));
    EXPECT_TRUE(ticket::sourceTableName(QStringLiteral("nope")).isEmpty());
}
