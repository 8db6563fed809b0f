#include "ticket/storedweighing.h"

#include "common/error.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "platform/sql/field.h"
#include "platform/sql/sqlquery.h"

#include <QDateTime>

#include <cmath>

namespace ticket {

QString formatWeight(const QVariant& value, bool absolute)
{
    if (value.isNull()) {
        return {};
    }
    double v = value.toDouble();
    if (absolute) {
        v = std::fabs(v);
    }
    if (std::fabs(v - std::round(v)) < 1e-9) {
        return QString::number(static_cast<qint64>(std::llround(v)));
    }
    QString text = QString::number(v, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    return text;
}

QString formatDateTime(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString formatPrice(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    const QString format = common::appState().PriceDisplayFormat;
    if (!format.isEmpty()) {
        return sql::formatFloat(format, value.toDouble());
    }
    return QString::number(value.toDouble(), 'f', 2);
}

StoredWeighing readWeighing(data::TFirebirdDataModule& module, int ticketNumber)
{
    QString customColumns;
    QString customJoins;
    for (int i = 1; i <= 16; ++i) {
        customColumns += QStringLiteral(", cf%1.FIELDVALUE as CF%1VALUE").arg(i);
        customJoins += QStringLiteral(" left join tblCustomField%1 cf%1 on cf%1.CF%1ID = w.CF%1ID").arg(i);
    }
    sql::SqlQuery q(module.DBConnection);
    q.setSql(QStringLiteral(
                 "select w.*, t.TRKPLATE, d.NAME as DRIVERNAME, c.NAME as COMPANYNAME, c.ADDRESS as COMPANYADDRESS, "
                 "c.PHONE as COMPANYPHONE, c.FAX as COMPANYFAX, c.VATNUMBER as COMPANYVAT, c.CODE as COMPANYCODE, "
                 "p.NAME as PRODUCTNAME, wh.NAME as WAREHOUSENAME, u.FULLNAME as USERFULLNAME, "
                 "u1.FULLNAME as FIRSTUSERNAME, u2.FULLNAME as SECONDUSERNAME, tt.TRUCKTYPE as TRUCKTYPENAME, "
                 "mdc.CLASSNAME as DISCOUNTCLASSNAME%1 "
                 "from tblWeights w "
                 "left join tblTrucks t on t.TRKID = w.TRKID "
                 "left join tblDrivers d on d.DRVID = w.DRVID "
                 "left join tblCompanies c on c.CMPID = w.CMPID "
                 "left join tblProducts p on p.PRDID = w.PRDID "
                 "left join tblWarehouses wh on wh.WHSID = w.WHSID "
                 "left join tblUsers u on u.USRID = w.USRID "
                 "left join tblUsers u1 on u1.USRID = w.USRID_FIRST "
                 "left join tblUsers u2 on u2.USRID = w.USRID_SECOND "
                 "left join tblTruckType tt on tt.TTID = w.TTID "
                 "left join MaterialDiscountClass mdc on mdc.MDCID = w.MDCID%2 "
                 "where w.TICKETNUMBER = :ticket")
                 .arg(customColumns, customJoins));
    q.setParam(QStringLiteral("ticket"), ticketNumber);
    q.open();
    if (q.eof()) {
        throw common::Error(QStringLiteral("There is no weighing with the ticket number %1.").arg(ticketNumber));
    }
    const auto text = [&](const char* column) {
        return q.value(QString::fromLatin1(column)).toString();
    };
    const auto v = [&](const char* column) {
        return q.value(QString::fromLatin1(column));
    };

    StoredWeighing w;
    w.tblId = v("TBLID").toInt();
    w.printDateTime = v("PRINTDATETIME").toDateTime();
    ticket::TicketValues& t = w.values;
    t.tblId = text("TBLID");
    t.ticketNumber = text("TICKETNUMBER");
    t.trckPlate = text("TRKPLATE");
    t.driverName = text("DRIVERNAME");
    t.product = text("PRODUCTNAME");
    t.company = text("COMPANYNAME");
    t.userName = text("USERFULLNAME");
    t.note = text("NOTES");
    t.firstWeight = formatWeight(v("FIRSTWEIGHT"));
    t.secondWeight = formatWeight(v("SECONDWEIGHT"));
    t.netWeight = formatWeight(v("NETWEIGHT"), true);
    t.firstWeightDateTime = formatDateTime(v("FIRSTWEIGHTDATETIME"));
    t.secondWeightDateTime = formatDateTime(v("SECONDWEIGHTDATETIME"));
    t.Warehouse = text("WAREHOUSENAME");
    t.CargoCount = formatWeight(v("CARGOCOUNT"));
    t.WeightUnit = text("UNIT");
    t.ProductUnitPrice = formatPrice(v("PRODUCTUNITPRICE"));
    t.ProductTotalPrice = formatPrice(v("PRODUCTTOTALPRICE"));
    t.price = formatPrice(v("PRICE"));
    t.WeightDiscount = formatWeight(v("WEIGHTDISCOUNT"));
    t.CompanyAddress = text("COMPANYADDRESS");
    t.CompanyPhone = text("COMPANYPHONE");
    t.CompanyFax = text("COMPANYFAX");
    t.CompanyVatNumber = text("COMPANYVAT");
    t.TruckNotes = text("TRUCKNOTES");
    t.CompanyCode = text("COMPANYCODE");
    t.NetWeightBeforeDiscount = formatWeight(v("NETWEIGHTBEFOREDISCOUNT"), true);
    t.DiscountClassName = text("DISCOUNTCLASSNAME");
    for (int i = 0; i < 16; ++i) {
        t.CustomField[size_t(i)] = q.value(QStringLiteral("CF%1VALUE").arg(i + 1)).toString();
    }
    t.VehicleType = text("TRUCKTYPENAME");
    t.firstUser = text("FIRSTUSERNAME");
    t.secondUser = text("SECONDUSERNAME");
    return w;
}

} // namespace ticket
