// Custom-field captions and the QR placement of the single template.

#include "common/messages.h"
#include "platform/report/model/memoview.h"
#include "support/recordingpresenter.h"
#include "ticketfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using tickettest::databaseWith;

namespace {

// Sixteen distinct titles, one per custom-field slot, so a caption's text shows which definition
// row filled it.
const QStringList kTitles = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                             QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"),
                             QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("L"),
                             QStringLiteral("M"), QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("P")};

// Rounds to five decimals so computed positions compare exactly with the tabled values. For
// example, 492.1026612 becomes 492.10266.
double round5(double v)
{
    return std::round(v * 1e5) / 1e5;
}

} // namespace

TEST(CustomFieldsTest, CaptionsRemovalsAndQrPlacementByCount)
{
    // barcodeTop and bandHeight are the expected places after the QR is adjusted for count custom
    // fields. In every case the band height is the barcode top plus 94, for example 492.10266 + 94
    // = 586.10266.
    struct Case {
        const char* name;
        int count;
        double barcodeTop;
        double bandHeight;
    };
    // Counts without a worked value take the lowest memo of their last custom-field row.
    const Case cases[] = {
        {"none", 0, 492.10266, 586.10266},
        {"one", 1, 532.79561, 626.79561},
        {"two share the first row", 2, 532.79561, 626.79561},
        {"three", 3, 574.37044, 668.37044},
        {"eight", 8, 657.61459, 751.61459},
        {"all sixteen", 16, 805.01626, 899.01626},
    };
    auto module = databaseWith(kTitles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form is built for each case because PrepareCustomFields removes memos from the
        // template, so a reused form would start with fewer of them.
        ticket::TRepWeightTicketSample1 form(module.get());
        form.PrepareCustomFields(c.count);
        form.adjustQrPostion();
        for (int n = 1; n <= 16; ++n) {
            auto* caption = form.frxReport1.findObject<report::MemoView>(QStringLiteral("mmCustomField%1").arg(n));
            report::ReportObject* data =
                form.frxReport1.findObject(QStringLiteral("frxDBDataset1CustomField%1").arg(n));
            // Slots up to the count keep both the caption, showing the matching title, and the
            // data memo. Every slot beyond the count has both memos removed from frxReport1.
            if (n <= c.count) {
                ASSERT_NE(caption, nullptr) << c.count << " " << n;
                EXPECT_EQ(caption->text(), kTitles[n - 1]);
                EXPECT_NE(data, nullptr);
            } else {
                EXPECT_EQ(caption, nullptr) << c.count << " " << n;
                EXPECT_EQ(data, nullptr) << c.count << " " << n;
            }
        }
        EXPECT_DOUBLE_EQ(round5(form.frxReport1.findObject(QStringLiteral("TicketBarcode"))->top()), c.barcodeTop)
            << c.count;
        EXPECT_DOUBLE_EQ(round5(form.frxReport1.findObject(QStringLiteral("TicketFieldBand"))->height()), c.bandHeight)
            << c.count;
        // Running the steps again finds the memos gone and computes the same places.
        form.PrepareCustomFields(c.count);
        form.adjustQrPostion();
        EXPECT_DOUBLE_EQ(round5(form.frxReport1.findObject(QStringLiteral("TicketBarcode"))->top()), c.barcodeTop);
        // The multi-weighing template is never touched.
        for (int n = 1; n <= 16; ++n) {
            auto* stored =
                form.repMultiWeightsTicket.findObject<report::MemoView>(QStringLiteral("mmCustomField%1").arg(n));
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->text(), QStringLiteral("ملاحظات"));
        }
        // The multi-weighing template's barcode also stays at its stored position, whatever the
        // count.
        EXPECT_DOUBLE_EQ(form.repMultiWeightsTicket.findObject(QStringLiteral("TicketBarcode"))->top(), 11.45671);
    }
}

TEST(CustomFieldsTest, FewerDefinitionRowsRepeatTheLastTitle)
{
    // Only two definition rows exist for four fields, so slots 3 and 4 repeat the last title.
    auto module = databaseWith({QStringLiteral("First"), QStringLiteral("Second")});
    ticket::TRepWeightTicketSample1 form(module.get());
    form.PrepareCustomFields(4);
    const char* expected[] = {"First", "Second", "Second", "Second"};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(form.frxReport1.findObject<report::MemoView>(QStringLiteral("mmCustomField%1").arg(n))->text(),
                  QString::fromLatin1(expected[n - 1]));
    }
    // With no definition rows at all, the captions that are kept have empty text.
    auto empty = databaseWith({});
    ticket::TRepWeightTicketSample1 emptyForm(empty.get());
    emptyForm.PrepareCustomFields(2);
    EXPECT_TRUE(emptyForm.frxReport1.findObject<report::MemoView>(QStringLiteral("mmCustomField2"))->text().isEmpty());
}

TEST(CustomFieldsTest, CountsOutsideTheTemplateAreClamped)
{
    auto module = databaseWith(kTitles);
    struct Case {
        const char* name;
        int count;
        int kept;
    };
    // Counts are clamped into 0 to 16: -3 keeps no caption, while 17 and 1000 both keep all
    // sixteen.
    const Case cases[] = {
        {"negative keeps none", -3, 0},
        {"one above the template", 17, 16},
        {"far above the template", 1000, 16},
    };
    for (const auto& [name, count, kept] : cases) {
        SCOPED_TRACE(name);
        ticket::TRepWeightTicketSample1 form(module.get());
        form.PrepareCustomFields(count);
        int captions = 0;
        for (int n = 1; n <= 16; ++n) {
            // Each comparison adds 1 when the caption memo still exists and 0 when it has been
            // removed.
            captions += form.frxReport1.findObject(QStringLiteral("mmCustomField%1").arg(n)) != nullptr;
        }
        EXPECT_EQ(captions, kept) << count;
    }
}

TEST(CustomFieldsTest, ReadCustomFieldCountFromTheConfiguration)
{
    struct Case {
        const char* name;
        QString stored; // null: no row
        int before;
        int expected;
        bool errorBox;
    };
    // Only a numeric value replaces CustomFieldCount. Non-numeric text shows one error message and
    // leaves the previous count in place, while a missing row or an empty value leaves it
    // silently.
    const Case cases[] = {
        {"number", QStringLiteral("12"), 0, 12, false},
        {"number replaces the previous", QStringLiteral("8"), 3, 8, false},
        {"text from zero", QStringLiteral("abc"), 0, 0, true},
        {"text keeps the previous", QStringLiteral("abc"), 5, 5, true},
        {"no row keeps the previous", QString(), 4, 4, false},
        {"empty value keeps the previous", QStringLiteral(""), 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = databaseWith({}, c.stored);
        // The messages shown during this case are read back from presenter.messages to check that
        // exactly one error box, or none, appeared.
        testsupport::RecordingPresenter presenter;
        // CustomFieldCount is global state. Each case sets the starting value so that "keeps the
        // previous" can be observed, and it is reset to 0 after the loop so later tests do not
        // inherit the last case's count.
        ticket::CustomFieldCount = c.before;
        ticket::ReadCustomFieldCount(*module);
        EXPECT_EQ(ticket::CustomFieldCount, c.expected) << c.stored.toStdString();
        ASSERT_EQ(presenter.messages.size(), c.errorBox ? 1 : 0) << c.stored.toStdString();
        if (c.errorBox) {
            EXPECT_EQ(presenter.messages[0].text, QStringLiteral("قيمة غير مقبولة في الحقل ConfigValue"));
            EXPECT_EQ(presenter.messages[0].kind, common::MessageKind::Error);
        }
    }
    ticket::CustomFieldCount = 0;
}
