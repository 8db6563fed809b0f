// Preparing a ticket in one call: every stage leaves the QR payload in the record and prepares the
// report as far as it says.

#include "platform/report/model/memoview.h"
#include "platform/report/model/reporterror.h"
#include "platform/sql/field.h"
#include "ticket/ticketpreparation.h"
#include "ticketfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

QString recordPayload(ticket::TRepBasicWeightTicketForm& form)
{
    return form.cdsWeightsTable.fieldByName(QStringLiteral("QR")).asString();
}

// What the prepared pages' QR symbol holds; nothing when no symbol is printed.
std::optional<QString> printedPayload(const report::Report& r)
{
    // Returns the encoded text of the first QR item on any page, or nothing when no page holds
    // one.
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

// Each stage must store the same payload start; only Record leaves the report unprepared, and only
// Printable prints a symbol holding the record's payload.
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
        ticket::PrepareTicket(form, tickettest::fullValues(), c.stage);
        const QString payload = recordPayload(form);
        EXPECT_TRUE(payload.startsWith(QStringLiteral("KV;NO;105;W1;950;"))) << payload.toStdString();
        EXPECT_EQ(!form.frxReport1.prepared().pages.empty(), c.prepared);
        // A missing symbol compares unequal to the payload, as does a printed symbol whose text
        // differs from the record.
        EXPECT_EQ(printedPayload(form.frxReport1) == payload, c.printsPayload);
    }
}

// A memo naming an unknown data set makes the Payload stage throw a ReportError, while the Check
// stage goes past it and still stores the payload.
TEST(TicketPreparationTest, TheCheckStageBuildsThePayloadPastANameNothingResolves)
{
    for (const ticket::TicketStage stage : {ticket::TicketStage::Payload, ticket::TicketStage::Check}) {
        ticket::TRepWeightTicketSample1 form;
        report::MemoView* memo = nullptr;
        // Only the first MemoView among the report's objects is kept, and its text is replaced
        // below.
        for (report::ReportObject* object : form.frxReport1.objects()) {
            if (!memo) {
                memo = dynamic_cast<report::MemoView*>(object);
            }
        }
        ASSERT_NE(memo, nullptr);
        memo->setText(QStringLiteral("[NoSuchDataSet.\"Nothing\"]"));
        if (stage == ticket::TicketStage::Payload) {
            EXPECT_THROW(ticket::PrepareTicket(form, tickettest::fullValues(), stage), report::ReportError);
        } else {
            ticket::PrepareTicket(form, tickettest::fullValues(), stage);
            EXPECT_TRUE(recordPayload(form).startsWith(QStringLiteral("KV;NO;105;W1;950;")));
        }
    }
}
