#include "ticket/ticketpreparation.h"
#include "common/textutil.h"

#include "common/error.h"
#include "data/firebirddatamodule.h"
#include "platform/report/model/reporterror.h"
#include "platform/sql/clientdataset.h"
#include "platform/sql/sqlquery.h"
#include "ticket/storedweighing.h"

#include <QCoreApplication>
#include <QImage>

#include <optional>

namespace ticket {

namespace {

QList<QImage> snapshotsOf(data::TFirebirdDataModule& module, int tblId)
{
    sql::SqlQuery q(module.DBConnection);
    q.setSql(QStringLiteral("Select * from tblSnapshots where tblID = :tblID"));
    q.setParam(QStringLiteral("tblID"), tblId);
    QList<QImage> images;
    for (q.open(); !q.eof(); q.next()) {
        QImage image;
        if (image.loadFromData(q.value(QStringLiteral("SNAPSHOT")).toByteArray())) {
            images.append(image);
        }
    }
    return images;
}

// Fills the ticket record from the source and, unless only the record is wanted, prepares the
// report with it (a stored weighing then brings its sub-weighings and pictures along).
void fillTicket(TRepBasicWeightTicketForm& form, const TicketSource& source, bool prepare)
{
    const auto print = [&](const TicketValues& values) {
        if (prepare) {
            form.PrepareReport(values, 0, TPrintTicketMession::ptmAll);
        } else {
            form.fillTicketRecord(values, 0, TPrintTicketMession::ptmAll);
        }
    };
    if (const auto* demo = std::get_if<DemoTicket>(&source)) {
        if (prepare) {
            form.PrepareDemoReport(demo->customFieldCount);
        } else {
            print(form.DemoValues(demo->customFieldCount));
        }
    } else if (const auto* stored = std::get_if<StoredTicket>(&source)) {
        data::TFirebirdDataModule& module = storedTicketModule(form);
        std::optional<StoredWeighing> read;
        const StoredWeighing& weighing =
            stored->weighing ? *stored->weighing : read.emplace(readWeighing(module, stored->ticketNumber));
        if (prepare) {
            // Only the form that prints the multi-weighing ticket has rows over the sub-weighings.
            const auto* sample = dynamic_cast<const TRepWeightTicketSample1*>(&form);
            if (sample && sample->dsMultiWeights) {
                openSubWeighings(module, weighing.tblId);
            }
            form.prepareSnapshotsTable(snapshotsOf(module, weighing.tblId));
        }
        print(weighing.values);
    } else {
        print(std::get<TicketValues>(source));
    }
}

} // namespace

void PrepareTicket(TRepBasicWeightTicketForm& form, const TicketSource& source, TicketStage stage, int copies)
{
    const bool prepare = stage != TicketStage::Record;
    if (stage == TicketStage::Check) {
        // Preparation stops at the first name nothing resolves; the record is filled by then.
        try {
            fillTicket(form, source, prepare);
        } catch (const report::ReportError&) {
        }
    } else {
        fillTicket(form, source, prepare);
    }
    // The payload comes from the filled record.
    form.cdsWeightsTable.edit();
    form.prepareQRField();
    form.cdsWeightsTable.post();
    if (stage == TicketStage::Printable) {
        // The first preparation ran before the payload existed; this one prints it.
        form.frxReport1.prepare(copies);
    }
}

data::TFirebirdDataModule& storedTicketModule(const TRepBasicWeightTicketForm& form)
{
    data::TFirebirdDataModule* module = form.module();
    if (!module) {
        throw common::Error(
            QCoreApplication::translate("designer", "a stored ticket is read from the database, and there is none"));
    }
    return *module;
}

void openSubWeighings(data::TFirebirdDataModule& module, int tblId)
{
    module.query(QStringLiteral("qrPosSubWeightsTemp")).setParam(QStringLiteral("tblID"), tblId);
    sql::ClientDataSet& subs = module.clientDataSet(QStringLiteral("cdsPosSubWeightsTemp"));
    subs.close();
    subs.open();
}

} // namespace ticket
