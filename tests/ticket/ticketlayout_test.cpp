// The built-in multi-weighing ticket laid out with the demo values: the QR symbol, grown by its
// payload, pushes the rows below it down instead of printing over them.

#include "platform/report/model/memoryrowsource.h"
#include "ticket/ticketforms.h"
#include "ticket/ticketpreparation.h"

#include <gtest/gtest.h>

using namespace report;

TEST(TicketLayout, TheDemoMultiWeighingTicketsQrOverlapsNothingAndTheSubWeighingsFollowTheTicket)
{
    ticket::TRepWeightTicketSample1 form(nullptr);
    form.frxReport1.loadFromData(ticket::builtinMultiTemplate());
    MemoryRowSource subs({QStringLiteral("lkProductName"), QStringLiteral("NETWEIGHT")});
    for (int i = 1; i <= 3; ++i) {
        subs.appendRow({{QStringLiteral("lkProductName"), QStringLiteral("product %1").arg(i)},
                        {QStringLiteral("NETWEIGHT"), QString::number(1000 * i)}});
    }
    form.frxReport1.setRowSource(ticket::multiWeightsDataSetName(), &subs);
    ticket::PrepareTicket(form, ticket::DemoTicket{3});

    const PreparedPage& page = form.frxReport1.prepared().pages.at(0);
    const QrItem* qr = nullptr;
    for (const PreparedItem& item : page.items) {
        if (const auto* symbol = std::get_if<QrItem>(&item)) {
            qr = symbol;
        }
    }
    ASSERT_NE(qr, nullptr);
    ASSERT_TRUE(qr->symbol.isValid());
    ASSERT_GT(qr->rect.height(), 84); // grown by the demo payload, else the case proves nothing

    double ticketBottom = 0;
    // (page, top) of every sub-weighing row, on whichever page it printed.
    std::vector<std::pair<int, double>> subTops;
    const auto& pages = form.frxReport1.prepared().pages;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        for (const PreparedItem& item : pages[n].items) {
            const auto* text = std::get_if<TextItem>(&item);
            if (text && text->name == QStringLiteral("MultiWeightsNETWEIGHT")) {
                subTops.emplace_back(int(n), text->rect.top());
            }
        }
    }
    for (const PreparedItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (!text) {
            continue;
        }
        if (text->name.startsWith(QStringLiteral("MultiWeights"))) {
            continue;
        }
        ticketBottom = std::max(ticketBottom, text->rect.bottom());
        const QRectF common = text->rect.intersected(qr->rect);
        EXPECT_LT(common.width() * common.height(), 0.01) << text->name.toStdString();
    }
    ticketBottom = std::max(ticketBottom, qr->rect.bottom());
    ASSERT_EQ(subTops.size(), 3u);
    EXPECT_TRUE(std::is_sorted(subTops.begin(), subTops.end()));
    // The first row follows the ticket band directly, on its page when it still fits there.
    const double rowHeight = 41.57483;
    if (ticketBottom + rowHeight <= page.height) {
        EXPECT_EQ(subTops[0].first, 0);
        EXPECT_GE(subTops[0].second, ticketBottom);
        EXPECT_LT(subTops[0].second, ticketBottom + rowHeight);
    } else {
        EXPECT_EQ(subTops[0].first, 1);
        EXPECT_LT(subTops[0].second, rowHeight);
    }
}
