// The operations on trucks and discount classes that the dataset rules call.

#include "data/firebirddatamodule.h"

#include "common/error.h"
#include "common/messagedialog.h"
#include "platform/sql/sqlquery.h"

namespace data {

void TFirebirdDataModule::SaveTruckLastDriverId(int TrkId, int drvid)
{
    try {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("update tblTrucks set  LastDrvid = :LastDrvid where TrkId =:TrkId"));
        query.setParam(QStringLiteral("LastDrvid"), drvid);
        query.setParam(QStringLiteral("TrkId"), TrkId);
        query.execSql();
    } catch (const common::Error& e) {
        common::ShowErrorMessage(e);
    }
}

void TFirebirdDataModule::saveTruckLastTruckType(int trkID, int ttID)
{
    try {
        sql::SqlQuery query(DBConnection);
        query.setSql(QStringLiteral("update tblTrucks set  ttID = :ttID where TrkId =:TrkId"));
        query.setParam(QStringLiteral("ttID"), ttID);
        query.setParam(QStringLiteral("TrkId"), trkID);
        query.execSql();
    } catch (const common::Error& e) {
        common::ShowErrorMessage(e);
    }
}

bool TFirebirdDataModule::discount_classification_exists(const QString& className, int mdsID)
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral(
        "Select count(1) cnt from MaterialDiscountClass where lower(ClassName) = lower(:cn) and mdcID <> :mid"));
    query.setParam(QStringLiteral("cn"), className);
    query.setParam(QStringLiteral("mid"), mdsID);
    query.open();
    return query.value(QStringLiteral("CNT")).toInt() > 0;
}

bool TFirebirdDataModule::discount_classification_used(int mdcID, QString& used_in_str)
{
    sql::SqlQuery query(DBConnection);
    query.setSql(QStringLiteral("Select tblID from tblWeights where mdcID = ") + QString::number(mdcID));
    query.open();
    if (query.eof()) {
        return false;
    }
    QStringList keys;
    for (; !query.eof(); query.next()) {
        keys << query.value(0).toString();
    }
    used_in_str = QLatin1Char('[') + keys.join(QLatin1Char(',')) + QLatin1Char(']');
    return true;
}

} // namespace data
