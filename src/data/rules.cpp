// The rules bound to the events of the catalogue's datasets: applying posted changes, checks
// before a post or a delete, defaults of a new row, time stamps, calculated values and display texts.
// They fire from the in-memory table itself, whoever posts, deletes or reads.

#include "data/catalogue.h"
#include "data/firebirddatamodule.h"

#include "common/cipher.h"
#include "common/installation.h"
#include "common/messagedialog.h"
#include "common/messages.h"
#include "platform/sql/databaseerror.h"

#include <QDateTime>

#include <cmath>

namespace data {

using common::Button;
using common::MessageKind;
using common::Msg;
using sql::ClientDataSet;
using sql::Field;

namespace {

// A column that a rule needs before the dataset is first opened: declared now, bound on open.
Field& column(ClientDataSet& ds, const QString& name)
{
    if (Field* f = ds.findField(name)) {
        return *f;
    }
    return ds.addDataField(name, sql::FieldType::Unknown);
}

void applyAndReload(ClientDataSet& ds)
{
    // A change that the database refuses stays pending; the reload then refuses with the
    // database's reason on the line after its own message.
    ds.applyUpdates(0);
    ds.refresh();
}

// Applies without reloading; a refusal is raised after the caller's follow-up work so that
// nobody takes an unsaved weighing for a saved one.
void applyOnly(ClientDataSet& ds, const std::function<void()>& then = {})
{
    const int errors = ds.applyUpdates(0);
    const QString reason = ds.lastApplyError();
    if (then) {
        then();
    }
    if (errors > 0) {
        throw sql::DatabaseError(common::message(Msg::ChangesNotSaved), reason);
    }
}

void information(const QString& text)
{
    common::AppMessageDlg(text, MessageKind::Information, {Button::OK});
}

QString saveTypeText(const Field&, const QVariant& value)
{
    return recordSaveTypeText(value);
}

void weighingCalculation(ClientDataSet& ds)
{
    const QVariant net = ds.fieldByName(QStringLiteral("NETWEIGHT")).value();
    const double n = net.isNull() ? 0.0 : net.toDouble();
    if (n < 0) {
        ds.fieldByName(QStringLiteral("SellAmount")).setValue(-n);
    } else {
        ds.fieldByName(QStringLiteral("BuyAmount")).setValue(n);
    }
    if (!net.isNull()) {
        ds.fieldByName(QStringLiteral("clcNetWeight")).setValue(std::fabs(n));
    }
    const QVariant price = ds.fieldByName(QStringLiteral("PRICE")).value();
    ds.fieldByName(QStringLiteral("clcDummyPrice")).setValue(price.isNull() ? 0.0 : price.toDouble());
}

} // namespace

void TFirebirdDataModule::bindRules()
{
    auto cds = [this](const char* name) -> ClientDataSet& {
        return clientDataSet(QString::fromLatin1(name));
    };

    // Apply and reload after a post.
    for (const char* name : {"cdsCompaniesTable", "cdsConfigTable", "cdsDayNotes", "cdsDrivers", "cdsIpcTable",
                             "cdsProducts", "cdsTrucks", "cdsUsers", "cdsWarehouses", "cdsRFIDsTable"}) {
        cds(name).setAfterPost(applyAndReload);
    }
    cds("cdsRFIDsTable").setAfterDelete(applyAndReload);
    column(cds("cdsConfigTable"), QStringLiteral("CONFIGPARAM")).setRequired(true);

    cds("cdsWeightsTable").setAfterPost([this](ClientDataSet& ds) {
        applyOnly(ds, [this, &ds] {
            const QVariant trk = ds.fieldByName(QStringLiteral("TRKID")).value();
            const QVariant drv = ds.fieldByName(QStringLiteral("DRVID")).value();
            const QVariant tt = ds.fieldByName(QStringLiteral("TTID")).value();
            if (!drv.isNull() && !trk.isNull()) {
                SaveTruckLastDriverId(trk.toInt(), drv.toInt());
            }
            if (!tt.isNull() && !trk.isNull()) {
                saveTruckLastTruckType(trk.toInt(), tt.toInt());
            }
        });
    });
    cds("cdsPosSubWeightsTemp").setAfterPost([](ClientDataSet& ds) { applyOnly(ds); });

    // Custom-field definitions: a fixed set of rows; a title is required; only text fields auto-complete.
    ClientDataSet& backup = cds("cdsBackupFields");
    backup.setBeforeInsert([](ClientDataSet&) { return false; });
    backup.setBeforeDelete([](ClientDataSet&) { return false; });
    backup.setBeforePost([](ClientDataSet& ds) {
        Field& title = ds.fieldByName(QStringLiteral("FIELDTITLE"));
        if (title.asString().isEmpty()) {
            common::AppMessageDlg(common::message(Msg::InvalidFieldValue).arg(title.displayLabel()), MessageKind::Error,
                                  {Button::OK});
            return false;
        }
        const QVariant type = ds.fieldByName(QStringLiteral("FIELDTYPE")).value();
        if (!type.isNull() && type.toInt() >= 1 && type.toInt() <= 3) {
            ds.fieldByName(QStringLiteral("USEAUTOCOMPLETE")).setValue(0);
        }
        return true;
    });

    // Users are added by AddUser only; their roles are shown decrypted.
    ClientDataSet& users = cds("cdsUsers");
    users.setBeforeInsert([](ClientDataSet&) { return false; });
    column(users, QStringLiteral("USERROLES")).setOnGetText([](const Field&, const QVariant& value) {
        return value.isNull() ? QString() : common::DecryptStoredText(value.toString());
    });

    // Discount classes.
    ClientDataSet& classes = cds("cdsMaterialDiscountClass");
    classes.setBeforePost([this](ClientDataSet& ds) {
        Field& name = ds.fieldByName(QStringLiteral("CLASSNAME"));
        if (name.isNull()) {
            information(common::message(Msg::EnterFieldValue).arg(name.displayLabel()));
            return false;
        }
        const QVariant id = ds.fieldByName(QStringLiteral("MDCID")).value();
        if (discount_classification_exists(name.asString(), id.isNull() ? -1 : id.toInt())) {
            information(common::message(Msg::ValueAlreadyEntered).arg(name.asString()));
            return false;
        }
        Field& percent = ds.fieldByName(QStringLiteral("DISCOUNTPERCENT"));
        Field& amount = ds.fieldByName(QStringLiteral("DISCOUNTAMOUNT"));
        if (percent.isNull() == amount.isNull()) {
            information(common::message(Msg::EnterOneOfFields)
                            .arg(percent.displayLabel() + QLatin1Char(',') + amount.displayLabel()));
            return false;
        }
        return true;
    });
    classes.setBeforeDelete([this](ClientDataSet& ds) {
        if (common::AppMessageDlg(common::message(Msg::ConfirmDeleteRecord), MessageKind::Confirmation,
                                  {Button::Yes, Button::No}) != common::mrYes) {
            return false;
        }
        QString used;
        if (discount_classification_used(ds.fieldByName(QStringLiteral("MDCID")).asInteger(), used)) {
            information(common::message(Msg::RecordInUse).arg(used));
            return false;
        }
        return true;
    });

    // A new card is permanent and enabled.
    cds("cdsRFIDsTable").setOnNewRecord([](ClientDataSet& ds) {
        ds.fieldByName(QStringLiteral("VALIDITYTYPE")).setValue(0);
        ds.fieldByName(QStringLiteral("ENABLED")).setValue(1);
    });

    // A new empty weight of a truck is dated at once.
    column(cds("cdsTrucks"), QStringLiteral("EMPTYWEIGHT")).setOnChange([](Field& f) {
        f.dataSet().fieldByName(QStringLiteral("TAREWEIGHTDATETIME")).setValue(QDateTime::currentDateTime());
    });

    // The edited copy of a weighing records who changed it and when.
    cds("cdsDailyReport").setBeforePost([](ClientDataSet& ds) {
        ds.fieldByName(QStringLiteral("LASTMODFDATE")).setValue(QDateTime::currentDateTime());
        ds.fieldByName(QStringLiteral("LASTUSERMODIFIED")).setValue(common::appState().CurrentUserName);
        return true;
    });

    // Calculated values.
    for (const char* name : {"cdsDailyReport", "cdsDailyReportReadOnly", "cdsPosModeTempTicket"}) {
        cds(name).setOnCalcFields(weighingCalculation);
    }
    cds("cdsPaymentsData").setOnCalcFields([](ClientDataSet& ds) {
        const QVariant net = ds.fieldByName(QStringLiteral("NETWEIGHT")).value();
        if (!net.isNull()) {
            ds.fieldByName(QStringLiteral("clcNetWeight")).setValue(std::fabs(net.toDouble()));
        }
    });
    cds("cdsStockMovement").setOnCalcFields([](ClientDataSet& ds) {
        const QVariant add = ds.fieldByName(QStringLiteral("SumAdd")).value();
        const QVariant remove = ds.fieldByName(QStringLiteral("SumRemove")).value();
        ds.fieldByName(QStringLiteral("TotalBalance")).setValue(add.toDouble() - remove.toDouble());
    });

    // Display texts.
    for (const char* name : {"cdsDailyReport", "cdsDailyReportReadOnly", "cdsPosModeTempTicket", "cdsCloudUnsync"}) {
        column(cds(name), QStringLiteral("RECORDSAVETYPE")).setOnGetText(saveTypeText);
    }
}

QString recordSaveTypeText(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok) {
        return {};
    }
    switch (v) {
    case 0:
        return common::message(Msg::SaveTypeAutomatic);
    case 1:
        return common::message(Msg::SaveTypeManual);
    case 2:
        return common::message(Msg::SaveTypeEdited);
    default:
        return {};
    }
}

} // namespace data
