/*
 * Builds the pieces the ticket tests stand on: a new schema database per call, seeded with
 * custom-field definition rows and an optional BACKUP_FIELDS_COUNT configuration row. It also
 * supplies a name lookup into a report, the list of texts a prepared report draws, and a weighing
 * with every value filled. Tests call databaseWith first, hand the returned module to a ticket
 * form, and then inspect the form's report through object and preparedTexts. fullValues gives each
 * value a distinct text, so a test can tell which value landed in which column.
 */
#include "ticketfixture.h"

#include "platform/sql/sqlquery.h"
#include "support/testdatabase.h"

#include <QAtomicInt>

#include <gtest/gtest.h>

namespace tickettest {

std::unique_ptr<data::TFirebirdDataModule> databaseWith(const QStringList& titles, const QString& countText)
{
    // The static atomic counter gives each call its own file name (ticket-0.fdb, ticket-1.fdb and
    // so on), so no two calls in one process share a database, even across threads.
    static QAtomicInt counter;
    const QString path =
        testsupport::createSchemaDatabase(QStringLiteral("ticket-%1.fdb").arg(counter.fetchAndAddRelaxed(1)));
    auto module = testsupport::connectModule(path);
    // The i-th title becomes the active definition row of tblCustomField(i+1), with type 0 and
    // autocomplete off. For example, titles {A, B} give tblCustomField1 titled A and
    // tblCustomField2 titled B.
    for (int i = 0; i < titles.size(); ++i) {
        sql::SqlQuery q(module->DBConnection);
        q.setSql(
            QStringLiteral("insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, FIELDTYPE) "
                           "values (:t, 'Y', :title, 0, 0)"));
        q.setParam(QStringLiteral("t"), QStringLiteral("tblCustomField%1").arg(i + 1));
        q.setParam(QStringLiteral("title"), titles[i]);
        q.execSql();
    }
    // A null countText writes no row at all, while an empty but non-null text writes a row with an
    // empty value. The configuration tests rely on telling these two apart.
    if (!countText.isNull()) {
        sql::SqlQuery q(module->DBConnection);
        q.setSql(QStringLiteral("insert into tblConfig (CONFIGPARAM, CONFIGVALUE) values ('BACKUP_FIELDS_COUNT', :v)"));
        q.setParam(QStringLiteral("v"), countText);
        q.execSql();
    }
    return module;
}

report::ReportObject* object(report::Report& r, const QString& name)
{
    return r.findObject(name);
}

QStringList preparedTexts(const report::Report& r)
{
    QStringList texts;
    for (const report::PreparedPage& page : r.prepared().pages) {
        for (const report::PreparedItem& item : page.items) {
            // Only text items with non-empty text are collected, in page order and then item
            // order. Other item kinds are skipped.
            if (const auto* text = std::get_if<report::TextItem>(&item); text && !text->text.isEmpty()) {
                texts.append(text->text);
            }
        }
    }
    return texts;
}

ticket::TicketValues fullValues()
{
    ticket::TicketValues v;
    v.tblId = QStringLiteral("7");
    v.ticketNumber = QStringLiteral("105");
    v.trckPlate = QStringLiteral("ABC 123");
    v.driverName = QStringLiteral("Driver");
    v.product = QStringLiteral("Sand");
    v.company = QStringLiteral("Company");
    v.userName = QStringLiteral("User");
    v.note = QStringLiteral("Note");
    v.firstWeight = QStringLiteral("950");
    v.secondWeight = QStringLiteral("2950");
    v.netWeight = QStringLiteral("2000");
    v.firstWeightDateTime = QStringLiteral("2024-05-14 10:12");
    v.secondWeightDateTime = QStringLiteral("2024-05-14 10:42");
    v.Warehouse = QStringLiteral("Main");
    v.CargoCount = QStringLiteral("3");
    v.WeightUnit = QStringLiteral("kg");
    v.ProductUnitPrice = QStringLiteral("1.50");
    v.ProductTotalPrice = QStringLiteral("3000.00");
    v.price = QStringLiteral("50.00");
    v.WeightDiscount = QStringLiteral("10");
    v.CompanyAddress = QStringLiteral("Address");
    v.CompanyPhone = QStringLiteral("Phone");
    v.CompanyFax = QStringLiteral("Fax");
    v.CompanyVatNumber = QStringLiteral("VAT");
    v.TruckNotes = QStringLiteral("Truck notes");
    v.CompanyCode = QStringLiteral("Code");
    v.NetWeightBeforeDiscount = QStringLiteral("2010");
    v.DiscountClassName = QStringLiteral("Class");
    // The array index counts from zero but the text counts from one: index 0 holds CF1 and index
    // 15 holds CF16.
    for (int i = 0; i < 16; ++i) {
        v.CustomField[size_t(i)] = QStringLiteral("CF%1").arg(i + 1);
    }
    v.VehicleType = QStringLiteral("Trailer");
    v.firstUser = QStringLiteral("First user");
    v.secondUser = QStringLiteral("Second user");
    v.SaveTypeName = QStringLiteral("Manual");
    v.SaveTypeMark = QStringLiteral("Manual");
    return v;
}

} // namespace tickettest
