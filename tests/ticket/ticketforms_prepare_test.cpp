// Preparing a ticket from a weighing's values: the missions, the headings, the demo ticket.

#include "common/installation.h"
#include "platform/report/model/memoview.h"
#include "platform/sql/field.h"
#include "ticketfixture.h"

#include <QColor>

#include <gtest/gtest.h>

using ticket::TPrintTicketMession;

namespace {

// Reads a column's current value, by its record name, from the form's weights table.
QVariant field(ticket::TRepBasicWeightTicketForm& form, const char* name)
{
    return form.cdsWeightsTable.fieldByName(QString::fromLatin1(name)).value();
}

// Each test gets its own form. TearDown restores a default AppState because tests change
// PriceSetting, OwnerName and OwnerAddress on that shared state.
class PrepareTest : public ::testing::Test {
protected:
    void TearDown() override { common::appState() = common::AppState(); }
    ticket::TRepWeightTicketSample1 form;
};

} // namespace

TEST_F(PrepareTest, FieldsFilledPerMission)
{
    // F: first weighing, S: second weighing, A: complete ticket; '-' left null.
    struct Row {
        const char* field;
        const char* filled; // three characters for F, S, A
    };
    // Character m of each string belongs to mission m below. For example, "F-A" is filled on the
    // first weighing and on the complete ticket but null on the second weighing. QR stays null for
    // every mission.
    const Row rows[] = {
        {"TBLID", "F-A"},
        {"TICKETNUMBER", "F-A"},
        {"VehicleType", "F-A"},
        {"FirstUser", "F-A"},
        {"SecondUser", "-SA"},
        {"FIRSTWEIGHT", "FSA"},
        {"FIRSTWEIGHTDATETIME", "FSA"},
        {"SECONDWEIGHT", "FSA"},
        {"SECONDWEIGHTDATETIME", "FSA"},
        {"NETWEIGHT", "-SA"},
        {"TrkPlate", "F-A"},
        {"NOTES", "F-A"},
        {"Driver", "F-A"},
        {"Company", "F-A"},
        {"username", "F-A"},
        {"Product", "FSA"},
        {"CargoCount", "FSA"},
        {"Warehouse", "FSA"},
        {"CompanyAddress", "F-A"},
        {"CompanyPhone", "F-A"},
        {"CompanyFax", "F-A"},
        {"CompanyVatNumber", "F-A"},
        {"TruckNotes", "F-A"},
        {"ClientCode", "F-A"},
        {"ProductUnitPrice", "-SA"},
        {"ProductTotalPrice", "-SA"},
        {"Price", "FSA"},
        {"WeightDiscount", "FSA"},
        {"NETWEIGHTBEFOREDISCOUNT", "FSA"},
        {"DiscountClassName", "FSA"},
        {"SaveTypeName", "FSA"},
        {"SaveTypeMark", "FSA"},
        {"CustomField1", "F-A"},
        {"CustomField16", "F-A"},
        {"QR", "---"},
    };
    const TPrintTicketMession missions[] = {TPrintTicketMession::ptmFirstWeight, TPrintTicketMession::ptmSecondWeight,
                                            TPrintTicketMession::ptmAll};
    const char* missionNames[] = {"first weighing", "second weighing", "complete ticket"};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(missionNames[m]);
        // The second argument becomes TicketType (4 here) for every mission, and each call leaves
        // exactly one record.
        form.PrepareReport(tickettest::fullValues(), 4, missions[m]);
        EXPECT_EQ(form.cdsWeightsTable.recordCount(), 1);
        EXPECT_EQ(field(form, "TicketType").toInt(), 4);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.field);
            const bool filled = row.filled[m] != '-';
            EXPECT_EQ(field(form, row.field).isNull(), !filled) << row.field << " mission " << m;
        }
    }
    // The last mission run was ptmAll, so these columns hold fullValues' texts. ClientCode carries
    // the CompanyCode value "Code".
    EXPECT_EQ(field(form, "CustomField16").toString(), QStringLiteral("CF16"));
    EXPECT_EQ(field(form, "ClientCode").toString(), QStringLiteral("Code"));
}

// Without a second weight, a first-weighing ticket leaves Product and CargoCount null, although
// they are filled on the first weighing when a second weight exists. Price is kept until
// PriceSetting is 2, and even then it is dropped only on the first-weighing mission.
TEST_F(PrepareTest, FirstWeighingProductNeedsASecondWeightAndPriceSettingTwoDropsThePrice)
{
    ticket::TicketValues v = tickettest::fullValues();
    v.secondWeight.clear();
    form.PrepareReport(v, 0, TPrintTicketMession::ptmFirstWeight);
    EXPECT_TRUE(field(form, "Product").isNull());
    EXPECT_TRUE(field(form, "CargoCount").isNull());
    EXPECT_FALSE(field(form, "Price").isNull());
    common::appState().PriceSetting = 2;
    form.PrepareReport(v, 0, TPrintTicketMession::ptmFirstWeight);
    EXPECT_TRUE(field(form, "Price").isNull());
    form.PrepareReport(v, 0, TPrintTicketMession::ptmAll);
    EXPECT_EQ(field(form, "Price").toString(), QStringLiteral("50.00"));
}

TEST_F(PrepareTest, TextsAreCutToTheirFieldSizes)
{
    ticket::TicketValues v = tickettest::fullValues();
    // 300 characters go into a 200-wide column and 3000 Arabic letters into a 500-wide one. Each
    // is cut to exactly its column size.
    v.trckPlate = QString(300, QLatin1Char('p'));
    v.note = QString(3000, QChar(0x0646));
    form.PrepareReport(v, 0, TPrintTicketMession::ptmAll);
    EXPECT_EQ(field(form, "TrkPlate").toString().size(), 200);
    EXPECT_EQ(field(form, "NOTES").toString().size(), 500);
}

TEST_F(PrepareTest, SecondWeighingBlanksCaptionsOnThePrintedPageOnly)
{
    common::appState().OwnerName = QStringLiteral("Owner");
    form.PrepareReport(tickettest::fullValues(), 0, TPrintTicketMession::ptmSecondWeight);
    // These are the texts drawn on the prepared pages, not the template's memo texts, which stay
    // as they were.
    const QStringList printed = tickettest::preparedTexts(form.frxReport1);
    EXPECT_FALSE(printed.contains(QStringLiteral("الوزن الصافي")));
    EXPECT_FALSE(printed.contains(QStringLiteral("رقم البطاقة")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Owner"))); // heading (tag 2) kept
    EXPECT_TRUE(printed.contains(QStringLiteral("2000")));  // values printed
    EXPECT_FALSE(printed.contains(QStringLiteral("105")));  // ticket number not on a second-weighing ticket

    // The template keeps its captions, so the next complete ticket prints them.
    EXPECT_EQ(form.frxReport1.findObject<report::MemoView>(QStringLiteral("mmNetWeight"))->text(),
              QStringLiteral("الوزن الصافي"));
    // A following complete ticket prints the captions and the ticket number again, so the blanking
    // does not carry over from one call to the next.
    form.PrepareReport(tickettest::fullValues(), 0, TPrintTicketMession::ptmAll);
    const QStringList complete = tickettest::preparedTexts(form.frxReport1);
    EXPECT_TRUE(complete.contains(QStringLiteral("الوزن الصافي")));
    EXPECT_TRUE(complete.contains(QStringLiteral("105")));
}

TEST_F(PrepareTest, HeadingsAreQuotedTexts)
{
    struct Case {
        const char* name;
        QString owner;
        QString variable;
    };
    // The owner name becomes a report variable wrapped in single quotes, with each inner quote
    // doubled: O'Brien gives 'O''Brien' and an empty name gives ''. Brackets and + stay inside the
    // quotes as plain text, while the printed page shows the name without quotes.
    const Case cases[] = {{"doubled quote", QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
                          {"empty", QString(), QStringLiteral("''")},
                          {"brackets and operator stay text", QStringLiteral("شركة [الوزن] + 1"),
                           QStringLiteral("'شركة [الوزن] + 1'")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::appState().OwnerName = c.owner;
        common::appState().OwnerAddress = QStringLiteral("Street 'A'");
        form.PrepareReport(tickettest::fullValues(), 0, TPrintTicketMession::ptmAll);
        EXPECT_EQ(form.frxReport1.variables().value(QStringLiteral("vOwnerName")), c.variable);
        const QStringList printed = tickettest::preparedTexts(form.frxReport1);
        // An empty owner prints no text of its own, so only non-empty names are looked for.
        if (!c.owner.isEmpty()) {
            EXPECT_TRUE(printed.contains(c.owner)) << c.owner.toStdString();
        }
        EXPECT_TRUE(printed.contains(QStringLiteral("Street 'A'")));
    }
}

TEST_F(PrepareTest, ASecondCallStartsFromAnEmptyRecord)
{
    form.PrepareReport(tickettest::fullValues(), 0, TPrintTicketMession::ptmAll);
    ticket::TicketValues other;
    other.firstWeight = QStringLiteral("1");
    // The second call must not keep values from the first. TrkPlate goes back to null because the
    // second-weighing mission does not fill it, while the empty secondWeight passed in is still
    // written, so it is not null.
    form.PrepareReport(other, 0, TPrintTicketMession::ptmSecondWeight);
    EXPECT_EQ(form.cdsWeightsTable.recordCount(), 1);
    EXPECT_TRUE(field(form, "TrkPlate").isNull());
    EXPECT_EQ(field(form, "FIRSTWEIGHT").toString(), QStringLiteral("1"));
    EXPECT_EQ(field(form, "SECONDWEIGHT").toString(), QString()); // given empty: an empty text
    EXPECT_FALSE(field(form, "SECONDWEIGHT").isNull());
}

TEST(DemoTicketTest, PlaceholdersAndCustomFieldTitles)
{
    // Three titles serve up to sixteen demo fields.
    auto module = tickettest::databaseWith({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    struct Case {
        const char* name;
        int count;
        QStringList custom; // the first values expected; the rest empty
    };
    const Case cases[] = {{"no custom fields", 0, {}},
                          {"fewer fields than titles", 2, {QStringLiteral("<A>"), QStringLiteral("<B>")}},
                          {"more fields than the template holds", 20,
                           {QStringLiteral("<A>"), QStringLiteral("<B>"), QStringLiteral("<C>")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ticket::TRepWeightTicketSample1 form(module.get());
        form.PrepareDemoReport(c.count);
        for (int n = 1; n <= 16; ++n) {
            QString expected;
            // Counts above 16 are limited to the template's sixteen slots. For example, count 20
            // with titles A, B and C gives <A>, <B>, <C>, and then <C> again through slot 16.
            if (n <= std::min(c.count, 16)) {
                expected = n <= c.custom.size() ? c.custom[n - 1] : c.custom.last(); // the last title repeats
            }
            EXPECT_EQ(form.cdsWeightsTable.fieldByName(QStringLiteral("CustomField%1").arg(n)).asString(), expected)
                << c.count << " " << n;
        }
        EXPECT_EQ(form.cdsWeightsTable.fieldByName(QStringLiteral("TrkPlate")).asString(),
                  QStringLiteral("<رقم السيارة>"));
        EXPECT_EQ(form.cdsWeightsTable.fieldByName(QStringLiteral("TBLID")).asString(),
                  QStringLiteral("<رقم البطاقة>"));
        EXPECT_EQ(form.cdsWeightsTable.fieldByName(QStringLiteral("ClientCode")).asString(),
                  QStringLiteral("<كود العميل>"));
        for (const char* saveType : {"SaveTypeName", "SaveTypeMark"}) {
            EXPECT_EQ(form.cdsWeightsTable.fieldByName(QString::fromLatin1(saveType)).asString(),
                      QStringLiteral("<نوع الوزن>"));
        }
        // The demo ticket has type 0 and an empty, but not null, VehicleType.
        EXPECT_EQ(form.cdsWeightsTable.fieldByName(QStringLiteral("TicketType")).asInteger(), 0);
        EXPECT_FALSE(form.cdsWeightsTable.fieldByName(QStringLiteral("VehicleType")).isNull());
        EXPECT_TRUE(form.cdsWeightsTable.fieldByName(QStringLiteral("VehicleType")).asString().isEmpty());
        // Every memo in the demo report has word wrap turned off.
        for (report::ReportObject* o : form.frxReport1.objects()) {
            if (auto* memo = dynamic_cast<report::MemoView*>(o)) {
                EXPECT_FALSE(memo->wordWrap()) << o->name().toStdString();
            }
        }
        EXPECT_TRUE(form.frxReport1.isPrepared());
    }
}

TEST(SnapshotsTest, PicturesInTheGivenOrder)
{
    ticket::TRepWeightTicketSample1 form;
    // Both nullopt and an empty list leave the snapshot table empty.
    form.prepareSnapshotsTable(std::nullopt);
    EXPECT_TRUE(form.cdsSnapshots.isEmpty());
    form.prepareSnapshotsTable(QList<QImage>());
    EXPECT_TRUE(form.cdsSnapshots.isEmpty());
    QList<QImage> images;
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        images.append(image);
    }
    form.prepareSnapshotsTable(images);
    ASSERT_EQ(form.cdsSnapshots.recordCount(), 3);
    // Records keep the order the images were given in: red first, then green, then blue.
    form.cdsSnapshots.first();
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        const QByteArray bytes = form.cdsSnapshots.fieldByName(QStringLiteral("ImageData")).value().toByteArray();
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8")); // JPEG data
        QImage back;
        ASSERT_TRUE(back.loadFromData(bytes));
        // The centre pixel of each 40 by 30 image is compared with a tolerance of 20, since JPEG
        // encoding shifts colours slightly.
        const QColor pixel = back.pixelColor(20, 15);
        EXPECT_NEAR(pixel.red(), color.red(), 20);
        EXPECT_NEAR(pixel.green(), color.green(), 20);
        EXPECT_NEAR(pixel.blue(), color.blue(), 20);
        form.cdsSnapshots.next();
    }
    // A new call replaces the content.
    form.prepareSnapshotsTable(QList<QImage>{images.first()});
    // Only the one new image remains; the three earlier records are gone.
    EXPECT_EQ(form.cdsSnapshots.recordCount(), 1);
}
