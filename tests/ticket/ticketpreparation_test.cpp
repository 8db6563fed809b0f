// Preparing a ticket in one call: every stage leaves the QR payload in the record and prepares the
// report as far as it says.

#include "platform/report/memoview.h"
#include "platform/report/reporterror.h"
#include "platform/sql/field.h"
#include "ticket/ticketpreparation.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

ticket::TicketValues someValues()
{
    ticket::TicketValues v;
    v.ticketNumber = QStringLiteral("105");
    v.trckPlate = QStringLiteral("ABC 123");
    v.netWeight = QStringLiteral("2000");
    return v;
}

QString recordPayload(ticket::TRepBasicWeightTicketForm& form)
{
    return form.cdsWeightsTable.fieldByName(QStringLiteral("QR")).asString();
}

// What the prepared pages' QR symbol holds; nothing when no page is prepared.
std::optional<QString> printedPayload(const report::Report& r)
{
    for (const report::PreparedPage& page : r.prepared().pages) {
        for (const report::PreparedItem& item : page.items) {
            if (const auto* qr = std::get_if<report::QrItem>(&item)) {
                return qr->encoded;
            }
        }
    }
    return std::nullopt;
}

} // namespace

TEST(TicketPreparationTest, StagesTable)
{
    struct Case {
        const char* name;
        ticket::TicketStage stage;
        bool prepared;
        bool printsPayload;
    };
    const std::array cases = {
        Case{"record", ticket::TicketStage::Record, false, false},
        Case{"payload", ticket::TicketStage::Payload, true, false},
        Case{"check", ticket::TicketStage::Check, true, false},
        Case{"printable", ticket::TicketStage::Printable, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ticket::TRepWeightTicketSample1 form;
        ticket::PrepareTicket(form, someValues(), c.stage);
        const QString payload = recordPayload(form);
        EXPECT_EQ(payload, QStringLiteral("KV;NO;105;NW;2000;PN;ABC 123"));
        const std::optional<QString> printed = printedPayload(form.frxReport1);
        EXPECT_EQ(printed.has_value(), c.prepared);
        EXPECT_EQ(printed == payload, c.printsPayload);
    }
}

TEST(TicketPreparationTest, TheCheckStageBuildsThePayloadPastANameNothingResolves)
{
    for (const ticket::TicketStage stage : {ticket::TicketStage::Payload, ticket::TicketStage::Check}) {
        ticket::TRepWeightTicketSample1 form;
        report::MemoView* memo = nullptr;
        for (report::ReportObject* object : form.frxReport1.objects()) {
            if (!memo) {
                memo = dynamic_cast<report::MemoView*>(object);
            }
        }
        ASSERT_NE(memo, nullptr);
        memo->setText(QStringLiteral("[NoSuchDataSet.\"Nothing\"]"));
        if (stage == ticket::TicketStage::Payload) {
            EXPECT_THROW(ticket::PrepareTicket(form, someValues(), stage), report::ReportError);
        } else {
            ticket::PrepareTicket(form, someValues(), stage);
            EXPECT_EQ(recordPayload(form), QStringLiteral("KV;NO;105;NW;2000;PN;ABC 123"));
        }
    }
}
