#include "designer/designerlaunch.h"

#include "common/folders.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "designer/ticketsampledata.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/field.h"
#include "platform/sql/sqlquery.h"
#include "ticket/checkdata.h"
#include "ticket/ticketforms.h"
#include "ticket/ticketpreparation.h"

#include "common/error.h"

namespace designer {

bool MultiWeighingMode = false;

namespace {
std::unique_ptr<ticket::TRepWeightTicketSample1> g_form;
DesignerComponent g_component;

// What the station gives every ticket it prints and the template does not hold: the owner's heading
// (as run values, which are never saved into the template; unset, the template's own variables
// print, as before) and this user's print offset, which the template check judges.
void applyInstallation(report::Report& report)
{
    const common::AppState& state = common::appState();
    const std::pair<QString, QString> heading[] = {{QStringLiteral("vOwnerName"), state.OwnerName},
                                                   {QStringLiteral("vOwnerAddress"), state.OwnerAddress}};
    for (const auto& [variable, text] : heading) {
        if (!text.isEmpty()) {
            report.setRunValue(variable, text);
        }
    }
    const common::InstallationSettings& settings = common::installationSettings();
    report.setPrintOffsetMm(QPointF(settings.printOffsetXMm, settings.printOffsetYMm));
}

QStringList fieldNames(const sql::ClientDataSet& dataSet)
{
    QStringList names;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        names.append(dataSet.field(i).fieldName());
    }
    return names;
}
} // namespace

ticket::TRepWeightTicketSample1* RepWeightTicketSample1()
{
    return g_form.get();
}

void ReleaseTicketForm()
{
    g_form.reset();
}

void LaunchDesigner(data::TFirebirdDataModule& module, const QStringList& arguments, const DesignOptions& options)
{
    MultiWeighingMode = false;
    g_form = std::make_unique<ticket::TRepWeightTicketSample1>(&module);
    ticket::TRepWeightTicketSample1& form = *g_form;

    g_component.OpenDir = common::GetTicketTemplatesFolder();
    g_component.SaveDir = common::GetTicketTemplatesFolder();
    ticket::ReadCustomFieldCount(module);
    form.PrepareCustomFields(ticket::CustomFieldCount);
    form.adjustQrPostion();

    sql::ClientDataSet& subWeights = module.clientDataSet(QStringLiteral("cdsPosSubWeightsTemp"));
    if (!arguments.isEmpty() && arguments.first() == QStringLiteral("-m")) {
        MultiWeighingMode = true;
        module.query(QStringLiteral("qrPosSubWeightsTemp")).setParam(QStringLiteral("tblID"), 1);
        subWeights.setParam(QStringLiteral("tblID"), 1);
        subWeights.close();
        subWeights.open();
    }

    QList<DataSetFields> fields = {{ticket::ticketDataSetName(), fieldNames(form.cdsWeightsTable),
                                    form.fieldTitles(ticket::CustomFieldCount)},
                                   {ticket::snapshotsDataSetName(), fieldNames(form.cdsSnapshots)}};
    if (MultiWeighingMode) {
        fields.append({ticket::multiWeightsDataSetName(), fieldNames(subWeights)});
    }
    DesignOptions withCheck = options;
    if (!withCheck.checkData) {
        // The check prints values as wide as the database's columns allow, in Arabic; the template,
        // its variables and the database stay untouched.
        withCheck.checkData = [&module, &form] {
            ticket::FieldLengths lengths;
            try {
                lengths = ticket::storedFieldLengths(module, ticket::LengthSource::Declared);
            } catch (const common::Error&) {
                // Without the catalogue the ticket record's own widths bound the values.
            }
            ticket::PrepareTicket(form, ticket::widestValues(lengths), ticket::TicketStage::Record);
        };
    }
    g_component.MultiWeighing = MultiWeighingMode;
    TicketSampleData sampleData(form, &module, ticket::CustomFieldCount);
    report::Report& designed = MultiWeighingMode ? form.repMultiWeightsTicket : form.frxReport1;
    applyInstallation(designed);
    designReport(designed, g_component, fields, withCheck, &sampleData);
}

} // namespace designer
