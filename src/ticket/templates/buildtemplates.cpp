// Builds the two built-in ticket templates (single and multi weighing) through the report engine
// and writes them as template files. The build runs it, and the program carries its output as
// resources, so the built-in templates are always in the engine's current file format and open in
// the designer exactly like any saved file.
//
//   morvenda-build-templates SINGLE.tkt MULTI.tkt

#include "platform/report/band.h"
#include "platform/report/memoview.h"
#include "platform/report/page.h"
#include "platform/report/pictureview.h"
#include "platform/report/qrview.h"
#include "platform/report/report.h"
#include "ticket/ticketfields.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

namespace {

using report::Band;
using report::MemoView;

const QString kTicketData = ticket::ticketDataSetName();
const QString kSnapshots = ticket::snapshotsDataSetName();
const QString kMulti = ticket::multiWeightsDataSetName();
constexpr double kPageWidth = 793.7013;

enum class Style { Heading, Caption, Data };

MemoView* addMemo(Band* band, const QString& name, Style style, double left, double top, double width, double height,
                  const QString& text)
{
    auto* memo = band->addChild(std::make_unique<MemoView>(name));
    memo->setGeometry(left, top, width, height);
    memo->setFontFamily(QStringLiteral("Arial"));
    memo->setVAlign(MemoView::VAlign::Center);
    memo->setHAlign(MemoView::HAlign::Center);
    memo->setWordWrap(true);
    memo->setText(text);
    switch (style) {
    case Style::Heading:
    case Style::Caption:
        // Tag 2 marks the installation's headings, tag 1 the captions a second-weighing ticket blanks.
        memo->setTag(style == Style::Heading ? 2 : 1);
        memo->setFontHeight(-21);
        memo->setFontStyle(MemoView::Bold);
        memo->setDirection(MemoView::Direction::RightToLeft);
        break;
    case Style::Data:
        memo->setTag(0);
        memo->setFontHeight(-19);
        memo->setFontStyle(0);
        break;
    }
    return memo;
}

// One pair of a text row: a field's caption memo and the data memo to its left.
using Pair = const ticket::TicketField*;

MemoView* addDataMemo(Band* band, const ticket::TicketField& field, double left, double top, double width,
                      double height)
{
    MemoView* memo = addMemo(band, ticket::dataMemoName(field), Style::Data, left, top, width, height,
                             QStringLiteral("[%1.\"%2\"]").arg(kTicketData, field.name));
    memo->setDataSet(kTicketData);
    memo->setDataField(field.name);
    if (field.alignRight) {
        memo->setHAlign(MemoView::HAlign::Right);
    }
    if (!field.wordWrap) {
        memo->setWordWrap(false);
    }
    return memo;
}

// Geometry of one text row: Left and Width of the four memos, the tops and the heights.
struct RowGeometry {
    double top;
    double rightCaptionLeft, rightValueLeft, rightValueWidth, leftCaptionLeft, leftCaptionWidth, leftValueLeft,
        leftValueWidth;
    double valueHeight;
    double leftTop;      // top of the left caption (the right pair sits at the row top)
    double leftValueTop; // top of the left data memo
};

void addRow(Band* band, const RowGeometry& g, Pair right, Pair left, double rightCaptionHeight = 24)
{
    addMemo(band, right->captionMemo, Style::Caption, g.rightCaptionLeft, g.top, 105, rightCaptionHeight,
            right->caption);
    addDataMemo(band, *right, g.rightValueLeft, g.top, g.rightValueWidth, g.valueHeight);
    addMemo(band, left->captionMemo, Style::Caption, g.leftCaptionLeft, g.leftTop, g.leftCaptionWidth, 24,
            left->caption);
    addDataMemo(band, *left, g.leftValueLeft, g.leftValueTop, g.leftValueWidth, g.valueHeight);
}

// The row of a field the templates print with its caption.
Pair pair(const QString& field)
{
    const ticket::TicketField* row = ticket::ticketField(field);
    if (!row || row->captionMemo.isEmpty()) {
        throw std::runtime_error("the ticket record has no captioned field " + field.toStdString());
    }
    return row;
}

Pair pair(const char* field)
{
    return pair(QString::fromLatin1(field));
}

// The ticket band's forty caption and data memos, rows 1 to 20.
void addTextRows(Band* band)
{
    struct Row {
        double top;
        Pair right;
        Pair left;
    };
    const Row rows[] = {
        {96.89765, pair("TICKETNUMBER"), pair("TrkPlate")},
        {141.89765, pair("Driver"), pair("Product")},
        {170.89765, pair("Warehouse"), pair("Company")},
        {201.89765, pair("FIRSTWEIGHT"), pair("FIRSTWEIGHTDATETIME")},
        {235.89765, pair("SECONDWEIGHT"), pair("SECONDWEIGHTDATETIME")},
        {265.89765, pair("NETWEIGHT"), pair("CargoCount")},
        {295.89765, pair("ProductUnitPrice"), pair("ProductTotalPrice")},
        {324.89765, pair("Price"), pair("username")},
        {352.61441, pair("WeightDiscount"), pair("NOTES")},
        {385.63018, pair("CompanyAddress"), pair("CompanyPhone")},
        {419.64595, pair("CompanyFax"), pair("CompanyVatNumber")},
        {461.10266, pair("ClientCode"), pair("TruckNotes")},
    };
    for (int i = 0; i < 12; ++i) {
        const Row& r = rows[i];
        RowGeometry g{};
        if (i < 8) {
            g = {r.top, 633.57483, 456.57483, 170, 289.57483, 153, 50.57483, 233, 22, r.top, r.top};
        } else {
            g = {r.top, 632.3, 455.3, 170, 289.6, 153.07, 50.57, 232.82, 22, r.top, r.top};
        }
        if (i == 11) {
            g.leftTop = g.leftValueTop = 462.10266; // the truck notes pair sits one unit lower
        }
        addRow(band, g, r.right, r.left, i == 0 ? 25 : 24);
    }

    // Rows 13 to 20: custom fields 1 to 16, two per row, with the stored caption "ملاحظات".
    const double customTops[] = {502.79561, 544.37044, 589.7248, 627.5201, 665.3154, 699.33117, 737.12647, 774.92177};
    for (int row = 0; row < 8; ++row) {
        const int right = 2 * row + 1;
        const int left = right + 1;
        RowGeometry g{customTops[row], 634.96104,
                      457.32313,       row == 0 ? 166.22047 : 170,
                      289.57483,       row == 7 ? 149.29 : 153.07,
                      50.57483,        row == 7 ? 229.04 : 232.82,
                      24.18897638,     customTops[row],
                      customTops[row]};
        // Only the left caption of rows 16 and 20 sits lower; its data memo keeps the row top.
        if (row == 3) {
            g.leftTop = 627.61459;
        }
        if (row == 7) {
            g.leftTop = 775.01626;
        }
        const auto custom = [](int n) {
            return pair(QStringLiteral("CustomField%1").arg(n));
        };
        addRow(band, g, custom(right), custom(left));
    }
}

void addBarcode(Band* band, double left, double top)
{
    auto* qr = band->addChild(std::make_unique<report::QrView>(QStringLiteral("TicketBarcode")));
    qr->setGeometry(left, top, 84, 84);
    qr->setText(QStringLiteral("12345678"));
    qr->setDataSet(kTicketData);
    qr->setDataField(QStringLiteral("QR"));
    qr->setErrorLevel(report::QrView::ErrorLevel::L);
    qr->setMode(report::QrView::Mode::Auto);
    qr->setQuietZone(0);
    qr->setModuleSize(4);
    qr->setShowText(false);
    qr->setRotation(0);
    qr->setZoom(1);
}

void addPicture(Band* band, double left, double top, double width, double height)
{
    auto* picture = band->addChild(std::make_unique<report::PictureView>(QStringLiteral("Picture1")));
    picture->setGeometry(left, top, width, height);
    picture->setDataSet(kSnapshots);
    picture->setDataField(QStringLiteral("ImageData"));
    picture->setTransparent(false);
    picture->setHighQuality(false);
}

Band* addBand(report::ReportPage* page, const QString& name, Band::Type type, const QString& dataSet, double top,
              double height)
{
    auto* band = page->addChild(std::make_unique<Band>(name, type));
    band->setDataSet(dataSet);
    band->setGeometry(0, top, kPageWidth, height);
    return band;
}

report::ReportPage* preparePage(report::Report& r, const QStringList& dataSets)
{
    r.setDataSetNames(dataSets);
    r.variables().addCategory(QStringLiteral(" New Category1"));
    r.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerName"));
    r.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerAddress"));
    r.settings().showPrintDialog = false;
    r.settings().showProgress = false;
    r.settings().previewZoom = 1;
    report::ReportPage* page = r.reportPages().front();
    page->setPaperName(QStringLiteral("A4"));
    page->setOrientation(report::ReportPage::Orientation::Portrait);
    page->setMarginsMm(0, 0, 0, 0);
    return page;
}

void buildSingle(report::Report& r)
{
    report::ReportPage* page = preparePage(r, {kTicketData, kSnapshots});
    Band* ticket =
        addBand(page, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, kTicketData, 18.89765, 895.74861);
    addMemo(ticket, QStringLiteral("mmOwnerName"), Style::Heading, 50.57483, 18.89765, 688, 24,
            QStringLiteral("[vOwnerName]"));
    addMemo(ticket, QStringLiteral("mmOwnerAddress"), Style::Heading, 50.57483, 48.89765, 688, 24,
            QStringLiteral("[vOwnerAddress]"));
    addTextRows(ticket);
    addBarcode(ticket, 49.13389, 805.15801);
    Band* snapshots =
        addBand(page, QStringLiteral("SnapshotsBand"), Band::Type::MasterData, kSnapshots, 937.32344, 166.29932);
    snapshots->setColumns(2);
    snapshots->setColumnWidth(264.56693);
    snapshots->setColumnGap(75.59055);
    addPicture(snapshots, 6.77953, 11.33859, 245.66945, 143.62214);
}

void buildMulti(report::Report& r)
{
    report::ReportPage* page = preparePage(r, {kTicketData, kSnapshots, kMulti});
    Band* ticket =
        addBand(page, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, kTicketData, 18.89765, 799.11074638);
    addMemo(ticket, QStringLiteral("mmOwnerName"), Style::Heading, 477.66172, 18.89765, 260.91311, 24,
            QStringLiteral("[vOwnerName]"));
    addMemo(ticket, QStringLiteral("mmOwnerAddress"), Style::Heading, 477.66172, 48.89765, 260.91311, 24,
            QStringLiteral("[vOwnerAddress]"));
    addTextRows(ticket);
    addBarcode(ticket, 68.03154, 11.45671);

    Band* detail = addBand(page, QStringLiteral("DetailData1"), Band::Type::DetailData, kMulti, 839.05566, 41.57483);
    detail->setMaster(QStringLiteral("TicketFieldBand"));
    const auto subMemo = [&](const QString& name, const QString& field, double left, double width) {
        auto* memo = detail->addChild(std::make_unique<MemoView>(name));
        memo->setGeometry(left, 9.89765, width, 18.89765);
        memo->setText(QStringLiteral("[%1.\"%2\"]").arg(kMulti, field));
        memo->setDataSet(kMulti);
        memo->setDataField(field);
        memo->setFontFamily(QStringLiteral("Arial"));
        memo->setFontHeight(-13);
        memo->setHAlign(MemoView::HAlign::Left);
        memo->setVAlign(MemoView::VAlign::Top);
    };
    subMemo(QStringLiteral("MultiWeightslkProductName"), QStringLiteral("lkProductName"), 600.94527, 158.74026);
    subMemo(QStringLiteral("MultiWeightsNETWEIGHT"), QStringLiteral("NETWEIGHT"), 510.23655, 79.37013);

    Band* pictures =
        addBand(page, QStringLiteral("DetailData2"), Band::Type::DetailData, kSnapshots, 903.30767, 98.26778);
    pictures->setMaster(QStringLiteral("TicketFieldBand"));
    pictures->setColumns(2);
    pictures->setColumnWidth(188.97638);
    pictures->setColumnGap(75.59055);
    addPicture(pictures, 11.33859, 11.33859, 158.74026, 71.81107);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: morvenda-build-templates SINGLE.tkt MULTI.tkt\n", stderr);
        return 2;
    }
    try {
        report::Report single;
        single.setName(QStringLiteral("frxReport1"));
        buildSingle(single);
        single.saveToFile(QString::fromLocal8Bit(argv[1]));
        report::Report multi;
        multi.setName(QStringLiteral("repMultiWeightsTicket"));
        buildMulti(multi);
        multi.saveToFile(QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvenda-build-templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
