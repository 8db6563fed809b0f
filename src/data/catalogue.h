#pragma once
// One chain of the dataset catalogue: the query with the statement, the provider that reads it
// and applies changes, the in-memory table and the data source for screens. Chains that the
// catalogue lists without one of the parts leave it null.

#include "platform/sql/clientdataset.h"
#include "platform/sql/datasetprovider.h"
#include "platform/sql/datasource.h"
#include "platform/sql/querylookupsource.h"
#include "platform/sql/sqlquery.h"

#include <QString>

#include <memory>

namespace data {

struct Chain {
    QString stem;
    QString dataSourceName;
    std::unique_ptr<sql::SqlQuery> query;           // "qr" + stem
    std::unique_ptr<sql::QueryLookupSource> rows;   // look-ups that read the query's rows
    std::unique_ptr<sql::DataSetProvider> provider; // "dsp" + stem
    std::unique_ptr<sql::ClientDataSet> dataSet;    // "cds" + stem
    std::unique_ptr<sql::DataSource> dataSource;    // the data source, when the chain has one
};

} // namespace data
