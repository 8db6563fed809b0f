// Installation-wide settings kept in the database table tblConfig, read and written through
// the in-memory copy cdsConfigTable.

#include "data/firebirddatamodule.h"

#include "common/messagedialog.h"
#include "common/messages.h"
#include "common/textutil.h"
#include "platform/sql/clientdataset.h"

namespace data {

namespace {
const QString kDatabaseSign = QStringLiteral("DATABASE_SIGN");
}

// Opens the config table on first use, so later reads and writes find it active. A true result
// leaves the cursor on the matching row.
bool TFirebirdDataModule::locateSetting(const QString& name)
{
    sql::ClientDataSet& ds = *GetConfigTableDataSet();
    if (!ds.isActive()) {
        ds.open();
    }
    // Names compare exactly; the first row in the table's natural order wins.
    return ds.locate(QStringLiteral("CONFIGPARAM"), name);
}

void TFirebirdDataModule::WriteApplicationSetting(const QString& settingParam, const QString& settingValue)
{
    sql::ClientDataSet& ds = *GetConfigTableDataSet();
    // A name that is already present is edited in place rather than added again. A missing name
    // gets a new row with the name set.
    if (locateSetting(settingParam)) {
        ds.edit();
    } else {
        ds.append();
        ds.fieldByName(QStringLiteral("CONFIGPARAM")).setValue(settingParam);
    }
    sql::Field& value = ds.fieldByName(QStringLiteral("CONFIGVALUE"));
    // An empty value is stored as null, not as an empty text; readConfigText treats both as
    // absent.
    if (settingValue.isEmpty()) {
        value.clear();
    } else {
        value.setValue(settingValue);
    }
    ds.post(); // the after-post rule applies the change and reloads the table
    ds.applyUpdates(0);
}

// Returns false, leaving value untouched, when the name is missing or its value is null or empty.
bool TFirebirdDataModule::readConfigText(const QString& name, QString& value)
{
    if (!locateSetting(name)) {
        return false;
    }
    const QVariant v = GetConfigTableDataSet()->fieldByName(QStringLiteral("CONFIGVALUE")).value();
    if (v.isNull() || v.toString().isEmpty()) {
        return false;
    }
    value = v.toString();
    return true;
}

bool TFirebirdDataModule::readConfigInteger(const QString& name, int& value)
{
    QString text;
    if (!readConfigText(name, text)) {
        return false;
    }
    bool ok = false;
    // " 42 " trims to "42" and gives 42. "4x" fails, shows an error naming ConfigValue, and
    // returns false with value unchanged.
    const int number = text.trimmed().toInt(&ok);
    if (!ok) {
        common::AppMessageDlg(common::message(common::Msg::InvalidFieldValue).arg(QStringLiteral("ConfigValue")),
                              common::MessageKind::Error, {common::Button::OK});
        return false;
    }
    value = number;
    return true;
}

void TFirebirdDataModule::insertDatabaseUniqueSign()
{
    // Each call writes a new GUID text, replacing any sign already stored.
    WriteApplicationSetting(kDatabaseSign, common::NewGuidText());
}

QString TFirebirdDataModule::databaseUniqueSign()
{
    QString sign;
    // The result is ignored, so a database without a sign gives an empty string.
    readConfigText(kDatabaseSign, sign);
    return sign;
}

} // namespace data
