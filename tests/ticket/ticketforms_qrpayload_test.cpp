// The QR payload: built from the ticket record, printed as a symbol that decodes back to it.

#include "platform/report/output/exporter.h"
#include "platform/sql/field.h"
#include "support/readers.h"
#include "ticket/ticketpreparation.h"
#include "ticketfixture.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// Fills the ticket record through a complete ticket and builds the payload, as a caller does.
QString payloadFor(ticket::TRepBasicWeightTicketForm& form, const ticket::TicketValues& values)
{
    // The Payload stage both fills the record's QR field and prepares the report, so any error
    // from preparing surfaces here.
    ticket::PrepareTicket(form, values, ticket::TicketStage::Payload);
    // The payload is read back from the current record's QR field, so the result is whatever the
    // last preparation stored there.
    return form.cdsWeightsTable.fieldByName(QStringLiteral("QR")).asString();
}

} // namespace

TEST(QrPayloadTest, Table)
{
    // Each case starts from default TicketValues, sets only what its fill lambda touches, and
    // expects the whole payload string.
    struct Case {
        const char* name;
        std::function<void(ticket::TicketValues&)> fill;
        QString expected;
    };
    const Case cases[] = {
        {"nothing", [](auto&) {}, QStringLiteral("KV")},
        {"number, weight and plate",
         [](auto& v) {
             // The expected string shows the layout: the payload starts with KV, then a key and
             // its value for each non-empty field, in the builder's fixed key order.
             v.ticketNumber = QStringLiteral("105");
             v.firstWeight = QStringLiteral("950");
             v.trckPlate = QStringLiteral("ABC 123");
         },
         QStringLiteral("KV;NO;105;W1;950;PN;ABC 123")},
        {"custom field 3 empty, 4 set",
         [](auto& v) {
             // An empty custom field adds no entry, and CustomField index 3 appears under key C4,
             // so custom keys count from one.
             v.CustomField[2] = QString();
             v.CustomField[3] = QStringLiteral("x");
         },
         QStringLiteral("KV;C4;x")},
        {"semicolons and line breaks unchanged",
         [](auto& v) {
             // Values go in as they are, so the ';' inside "a;b" and the line break in the address
             // appear unchanged in the expected payload.
             v.note = QStringLiteral("a;b");
             v.CompanyAddress = QStringLiteral("line1\nline2");
         },
         QStringLiteral("KV;NT;a;b;CAD;line1\nline2")},
        {"fields outside the payload",
         [](auto& v) {
             // None of these fields has a key, so the payload stays the bare KV.
             v.tblId = QStringLiteral("1");
             v.WeightDiscount = QStringLiteral("2");
             v.CompanyCode = QStringLiteral("3");
             v.NetWeightBeforeDiscount = QStringLiteral("4");
             v.DiscountClassName = QStringLiteral("5");
             v.VehicleType = QStringLiteral("6");
             v.firstUser = QStringLiteral("7");
             v.secondUser = QStringLiteral("8");
         },
         QStringLiteral("KV")},
        {"key order",
         [](auto& v) {
             // The fields are assigned in roughly the reverse of the expected order, so a match
             // shows the order comes from the builder, not from assignment.
             v.CustomField[15] = QStringLiteral("c16");
             v.TruckNotes = QStringLiteral("vn");
             v.CompanyVatNumber = QStringLiteral("cvt");
             v.CompanyFax = QStringLiteral("cfx");
             v.CompanyPhone = QStringLiteral("ctl");
             v.price = QStringLiteral("pr");
             v.ProductTotalPrice = QStringLiteral("tp");
             v.ProductUnitPrice = QStringLiteral("up");
             v.CargoCount = QStringLiteral("cc");
             v.Warehouse = QStringLiteral("wh");
             v.userName = QStringLiteral("un");
             v.company = QStringLiteral("co");
             v.driverName = QStringLiteral("dv");
             v.product = QStringLiteral("pd");
             v.netWeight = QStringLiteral("nw");
             v.secondWeightDateTime = QStringLiteral("d2");
             v.secondWeight = QStringLiteral("w2");
             v.firstWeightDateTime = QStringLiteral("d1");
         },
         QStringLiteral("KV;D1;d1;W2;w2;D2;d2;NW;nw;PD;pd;DV;dv;CO;co;UN;un;WH;wh;CC;cc;UP;up;TP;tp;PR;pr;CTL;ctl;"
                        "CFX;cfx;CVT;cvt;VN;vn;C16;c16")},
    };
    // One form serves every case; because no expected string carries keys from an earlier case,
    // each preparation builds the payload from the current values alone.
    ticket::TRepWeightTicketSample1 form;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ticket::TicketValues v;
        c.fill(v);
        EXPECT_EQ(payloadFor(form, v), c.expected) << c.name;
    }
}

// Under the second-weighing mission only the W1 and NW entries survive; the ticket number, plate
// and custom field set here are all dropped.
TEST(QrPayloadTest, SecondWeighingCarriesOnlyItsEntries)
{
    ticket::TRepWeightTicketSample1 form;
    ticket::TicketValues v;
    v.ticketNumber = QStringLiteral("9");
    v.trckPlate = QStringLiteral("P");
    v.firstWeight = QStringLiteral("1");
    v.netWeight = QStringLiteral("2");
    v.CustomField[0] = QStringLiteral("c");
    // Here the record is prepared directly and the payload is built between edit and post, so the
    // QR field read below comes from the posted record.
    form.PrepareReport(v, 0, ticket::TPrintTicketMession::ptmSecondWeight);
    form.cdsWeightsTable.edit();
    form.prepareQRField();
    form.cdsWeightsTable.post();
    EXPECT_EQ(form.cdsWeightsTable.fieldByName(QStringLiteral("QR")).asString(), QStringLiteral("KV;W1;1;NW;2"));
}

TEST(QrPayloadTest, CutAfter2048Characters)
{
    ticket::TRepWeightTicketSample1 form;
    ticket::TicketValues v;
    // The set values total 500 + 1024 + 500 + 16 × 400 = 8424 characters before any keys, so the
    // 2048 limit is always reached.
    v.note = QString(500, QLatin1Char('n'));
    v.CompanyAddress = QString(1024, QLatin1Char('a'));
    v.TruckNotes = QString(500, QLatin1Char('t'));
    for (auto& c : v.CustomField) {
        c = QString(400, QLatin1Char('c'));
    }
    const QString payload = payloadFor(form, v);
    // The cut leaves exactly 2048 characters, the NT entry still first and the VN entry starting
    // before the cut.
    EXPECT_EQ(payload.size(), 2048);
    EXPECT_TRUE(payload.startsWith(QStringLiteral("KV;NT;nnn")));
    EXPECT_TRUE(payload.contains(QStringLiteral(";VN;ttt")));
}

TEST(QrPayloadTest, PrintedSymbolDecodesToThePayload)
{
    struct Case {
        const char* name;
        bool arabic;
    };
    // The Arabic case expects the symbol to carry UTF-8 bytes and the Latin case ISO-8859-1 bytes,
    // so the test checks the encoding chosen for each.
    for (const Case& c : {Case{"Arabic, UTF-8", true}, Case{"Latin only, ISO-8859-1", false}}) {
        SCOPED_TRACE(c.name);
        ticket::TRepWeightTicketSample1 form;
        // A full ticket: every field set, sixteen custom fields.
        ticket::TicketValues v;
        // "Camión" includes a character outside ASCII that Latin-1 can still hold, so the
        // ISO-8859-1 path is tested with a non-ASCII byte.
        const QString word = c.arabic ? QStringLiteral("شاحنة") : QStringLiteral("Camión");
        for (QString* s :
             {&v.ticketNumber,      &v.firstWeight, &v.firstWeightDateTime, &v.secondWeight, &v.secondWeightDateTime,
              &v.netWeight,         &v.note,        &v.trckPlate,           &v.product,      &v.driverName,
              &v.company,           &v.userName,    &v.Warehouse,           &v.CargoCount,   &v.ProductUnitPrice,
              &v.ProductTotalPrice, &v.price,       &v.CompanyAddress,      &v.CompanyPhone, &v.CompanyFax,
              &v.CompanyVatNumber,  &v.TruckNotes}) {
            *s = word + QStringLiteral(" 12");
        }
        for (int i = 0; i < 16; ++i) {
            v.CustomField[size_t(i)] = word + QString::number(i + 1);
        }
        // Two snapshot images put image items on the page, giving the overlap check below
        // something besides text to test.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        form.prepareSnapshotsTable(QList<QImage>{picture, picture});
        // The layout is set for sixteen custom fields and the symbol's position adjusted before
        // the payload exists.
        form.PrepareCustomFields(16);
        form.adjustQrPostion();
        const QString payload = payloadFor(form, v);
        // The Payload stage's own preparation does not print the payload, so the report is
        // prepared again to get a symbol that holds it.
        form.frxReport1.prepare();

        const report::PreparedReport& prepared = form.frxReport1.prepared();
        ASSERT_FALSE(prepared.pages.empty());
        // The page is rendered at 96 dpi and the symbol decoded from the picture, so the test
        // checks what prints, not just the stored string.
        const QImage page = report::Exporter::renderPage(prepared.pages.front(), 96);
        const testsupport::DecodedQr decoded = testsupport::decodeQr(page);
        ASSERT_TRUE(decoded.valid) << c.name;
        const QByteArray expected = c.arabic ? payload.toUtf8() : payload.toLatin1();
        EXPECT_EQ(decoded.bytes, expected) << c.name;

        // The symbol stays on its page and covers nothing else.
        const report::QrItem* qr = nullptr;
        // Without a break the loop keeps the last QR item on the page.
        for (const report::PreparedItem& item : prepared.pages.front().items) {
            if (const auto* q = std::get_if<report::QrItem>(&item)) {
                qr = q;
            }
        }
        ASSERT_NE(qr, nullptr);
        EXPECT_LE(qr->rect.right(), prepared.pages.front().width);
        EXPECT_LE(qr->rect.bottom(), prepared.pages.front().height);
        for (const report::PreparedItem& item : prepared.pages.front().items) {
            QRectF other;
            if (const auto* t = std::get_if<report::TextItem>(&item)) {
                other = t->rect;
            } else if (const auto* i = std::get_if<report::ImageItem>(&item)) {
                other = i->rect;
            } else {
                continue;
            }
            // QRectF::intersects needs an overlap of non-zero area, so items that only share an
            // edge still pass.
            EXPECT_FALSE(qr->rect.intersects(other)) << c.name;
        }
    }
}
