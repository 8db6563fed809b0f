#pragma once
// The ticket-report containers: plain owners (never shown) of the ticket templates, the ticket
// record, the snapshot table and the report datasets, with the routines that prepare a ticket.

#include "platform/report/model/report.h"
#include "platform/sql/clientdataset.h"
#include "ticket/datasetrowsource.h"
#include "ticket/ticketfields.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace data {
class TFirebirdDataModule;
}

namespace ticket {

enum class TPrintTicketMession { ptmFirstWeight = 0, ptmSecondWeight = 1, ptmAll = 2 };

// The built-in templates, as template files.
QByteArray builtinSingleTemplate();
QByteArray builtinMultiTemplate();
// The sample 80 mm roll ticket a demo installation gets as a file (sampletemplates.h).
QByteArray builtinRollTemplate();

class TRepBasicWeightTicketForm {
public:
    // module may be null: the custom-field titles then read as empty.
    explicit TRepBasicWeightTicketForm(data::TFirebirdDataModule* module = nullptr);
    virtual ~TRepBasicWeightTicketForm();
    TRepBasicWeightTicketForm(const TRepBasicWeightTicketForm&) = delete;
    TRepBasicWeightTicketForm& operator=(const TRepBasicWeightTicketForm&) = delete;

    report::Report frxReport1;
    sql::ClientDataSet cdsWeightsTable{QStringLiteral("cdsWeightsTable")};
    sql::ClientDataSet cdsSnapshots{QStringLiteral("cdsSnapshots")};

    void PrepareReport(const TicketValues& values, int ticketType, TPrintTicketMession printMession);
    // The first part of PrepareReport: the ticket record holds the values the mission prints, and
    // nothing else changes (the template, its variables and its prepared pages stay as they are).
    void fillTicketRecord(const TicketValues& values, int ticketType, TPrintTicketMession printMession);
    void prepareQRField();
    void PrepareDemoReport(int customFieldCount);
    // The placeholders PrepareDemoReport prints (reading the custom-field titles), without preparing.
    TicketValues DemoValues(int customFieldCount);
    void prepareSnapshotsTable(const std::optional<QList<QImage>>& imgList);
    void PrepareCustomFields(int fieldsCounts);
    void adjustQrPostion();
    // The titles the installation gives the ticket record's fields, by field name: the captions the
    // ticket prints beside them, and the first customFieldCount custom fields' own titles.
    QHash<QString, QString> fieldTitles(int customFieldCount);

    data::TFirebirdDataModule* module() const { return m_module; }

protected:
    // The custom-field table of the module, opened when closed; null without a module.
    sql::ClientDataSet* customFieldTable();
    // The titles of the first rows custom fields, walking the table's cursor as the routines do.
    QStringList customFieldTitles(int rows);

private:
    data::TFirebirdDataModule* m_module;
};

class TRepWeightTicketSample1 final : public TRepBasicWeightTicketForm {
public:
    explicit TRepWeightTicketSample1(data::TFirebirdDataModule* module = nullptr);
    ~TRepWeightTicketSample1() override;

    report::Report repMultiWeightsTicket;
    DataSetRowSource frxDBDataset1;
    DataSetRowSource SnapshotsDataset;
    // Over the module's cdsPosSubWeightsTemp; absent without a module.
    std::unique_ptr<DataSetRowSource> dsMultiWeights;
};

// The ticket record these values make for a complete ticket, QR payload included, as field values
// by field name; nothing of any form's report or record changes.
QVariantMap TicketRecordRow(const TicketValues& values);

// The custom-field count in use (0 to 16), read once at start-up.
extern int CustomFieldCount;
// Reads BACKUP_FIELDS_COUNT through the configuration reading rule into CustomFieldCount.
void ReadCustomFieldCount(data::TFirebirdDataModule& module);
// Reads CustomFieldCount afresh and returns it: 0, then BACKUP_FIELDS_COUNT when there is a module.
int InstallationCustomFieldCount(data::TFirebirdDataModule* module);

} // namespace ticket
