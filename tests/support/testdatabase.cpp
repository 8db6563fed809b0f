#include "support/testdatabase.h"

#include "data/firebirddatamodule.h"
#include "platform/sql/sqlquery.h"
#include "support/recordingpresenter.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace testsupport {

QString createSchemaDatabase(const QString& name)
{
    const QString path = QDir::isAbsolutePath(name) ? name : testRoot() + QLatin1Char('/') + name;
    QFile::remove(path);
    RecordingPresenter presenter;
    data::TFirebirdDataModule module;
    const bool created = module.CreateDatabaseFile(path);
    EXPECT_TRUE(created) << (presenter.messages.isEmpty() ? std::string("no message")
                                                          : presenter.messages.first().text.toStdString());
    return path;
}

std::unique_ptr<data::TFirebirdDataModule> connectModule(const QString& path)
{
    auto module = std::make_unique<data::TFirebirdDataModule>();
    module->DBConnection.params().setValue(QStringLiteral("Database"), path);
    module->DBConnection.open();
    return module;
}

void execSql(data::TFirebirdDataModule& module, const QString& statement)
{
    sql::SqlQuery query(module.DBConnection);
    query.setSql(statement);
    query.execSql();
}

QVariant scalar(data::TFirebirdDataModule& module, const QString& statement)
{
    sql::SqlQuery query(module.DBConnection);
    query.setSql(statement);
    query.open();
    return query.eof() ? QVariant() : query.value(0);
}

bool haveTestServer()
{
    return !serverPort().isEmpty();
}

} // namespace testsupport
