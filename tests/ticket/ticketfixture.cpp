#include "ticketfixture.h"

#include "platform/sql/sqlquery.h"
#include "support/testdatabase.h"

#include <QAtomicInt>

#include <gtest/gtest.h>

namespace tickettest {

std::unique_ptr<data::TFirebirdDataModule> databaseWith(const QStringList& titles, const QString& countText)
{
    static QAtomicInt counter;
    const QString path =
        testsupport::createSchemaDatabase(QStringLiteral("ticket-%1.fdb").arg(counter.fetchAndAddRelaxed(1)));
    auto module = testsupport::connectModule(path);
    for (int i = 0; i < titles.size(); ++i) {
        sql::SqlQuery q(module->DBConnection);
        q.setSql(
            QStringLiteral("insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, FIELDTYPE) "
                           "values (:t, 'Y', :title, 0, 0)"));
        q.setParam(QStringLiteral("t"), QStringLiteral("tblCustomField%1").arg(i + 1));
        q.setParam(QStringLiteral("title"), titles[i]);
        q.execSql();
    }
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
            if (const auto* text = std::get_if<report::TextItem>(&item); text && !text->text.isEmpty()) {
                texts.append(text->text);
            }
        }
    }
    return texts;
}

} // namespace tickettest
