// Builds the two built-in ticket templates (single and multi weighing) through the report engine
// and writes them as template files. The build runs it, and the program carries its output as
// resources, so the built-in templates are always in the engine's current file format and open in
// the designer exactly like any saved file.
//
//   morvenda-build-templates SINGLE.tkt MULTI.tkt [ROLL.tkt]
//
// ROLL.tkt is the sample 80 mm roll ticket: the single ticket's fields and QR with the multi
// ticket's sub-weighings, one field a line.

#include "platform/report/model/band.h"
#include "platform/report/model/lineview.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/propertytable.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/report.h"
#include "ticket/ticketfields.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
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

// The marks of a ticket that are no field of its own: which copy it is (CopyLabel) or, on a
// reprint, that it is a duplicate and when it first printed (ReprintLabel). The printing path fills
// them; a reprint leaves CopyLabel empty, so one memo holds both and never shows two.
const QString kCopyMarkText = QStringLiteral("[CopyLabel][ReprintLabel]");

// One line of a mark in the free strip between the headings and row 1 (72.9 to 96.9): a 13 pixel
// line of Arabic is 23 units high.
constexpr double kMarkTop = 73.39765;
constexpr double kMarkHeight = 23;

MemoView* addMark(Band* band, const QString& name, const QString& text, double left, double width,
                  MemoView::HAlign align)
{
    auto* memo = band->addChild(std::make_unique<MemoView>(name));
    memo->setGeometry(left, kMarkTop, width, kMarkHeight);
    memo->setFontFamily(QStringLiteral("Arial"));
    memo->setFontHeight(-13);
    memo->setFontStyle(MemoView::Bold);
    memo->setDirection(MemoView::Direction::RightToLeft);
    memo->setVAlign(MemoView::VAlign::Center);
    memo->setHAlign(align);
    memo->setWordWrap(false);
    memo->setText(text);
    memo->setTag(0);
    return memo;
}

// The copy or reprint mark on the right, above the first caption, and the weight-source mark
// (empty for a weighing read from the scale) on the left, above the values.
void addMarks(Band* band, double left, double right, double copyWidth, double saveTypeWidth)
{
    addMark(band, QStringLiteral("mmCopyMark"), kCopyMarkText, right - copyWidth, copyWidth, MemoView::HAlign::Right);
    MemoView* saveType =
        addMark(band, QStringLiteral("mmSaveTypeMark"), QStringLiteral("[%1.\"SaveTypeMark\"]").arg(kTicketData), left,
                saveTypeWidth, MemoView::HAlign::Left);
    saveType->setDataSet(kTicketData);
    saveType->setDataField(QStringLiteral("SaveTypeMark"));
}

// The roll prints the marks on lines of their own.
bool isMark(const MemoView& memo)
{
    return memo.name() == QStringLiteral("mmCopyMark") || memo.name() == QStringLiteral("mmSaveTypeMark");
}

report::ReportPage* preparePage(report::Report& r, const QStringList& dataSets)
{
    r.setDataSetNames(dataSets);
    r.variables().addCategory(QStringLiteral(" New Category1"));
    r.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerName"));
    r.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerAddress"));
    r.variables().add(QStringLiteral(" New Category1"), QStringLiteral("CopyLabel"));
    r.variables().add(QStringLiteral(" New Category1"), QStringLiteral("ReprintLabel"));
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
    addMarks(ticket, 50.57483, 738.57483, 250, 200);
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
    // Right of the headings' left edge only: what stands beside the QR symbol bounds its growth.
    addMarks(ticket, 477.66172, 738.57483, 180, 76);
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


// ---- the 80 mm roll ticket -----------------------------------------------------------------------

// A copy of a view of a built template, with its name and every stored property, on the band.
template <class T> T* copyView(Band* band, const report::ReportObject& from)
{
    auto made = report::kindInfo(from.kind()).create(from.name());
    report::copyProperties(from, *made);
    return static_cast<T*>(band->addChild(std::move(made)));
}

void setRollFont(MemoView* memo, int height)
{
    memo->setFontHeight(-height);
    memo->setDirection(MemoView::Direction::RightToLeft);
}

// The single ticket's fields, one caption and value a line, read right to left as the ticket reads:
// each row's right pair first. The custom fields stay out: a sample has no installation's titles.
void addRollFields(Band* ticket, const report::Report& single, double width, double* y)
{
    const auto* source = single.findObject<Band>(QStringLiteral("TicketFieldBand"));
    std::vector<const MemoView*> memos;
    for (const auto& child : source->children()) {
        const auto* memo = dynamic_cast<const MemoView*>(child.get());
        if (memo && memo->tag() != 2 && !memo->name().contains(QLatin1String("CustomField")) && !isMark(*memo)) {
            memos.push_back(memo);
        }
    }
    // Rows are 28 units apart or more; a pair set one unit lower belongs to its row.
    std::stable_sort(memos.begin(), memos.end(), [](const MemoView* a, const MemoView* b) {
        const long rowA = std::lround(a->top() / 10);
        const long rowB = std::lround(b->top() / 10);
        return rowA != rowB ? rowA < rowB : a->left() > b->left();
    });
    constexpr double kCaptionWidth = 98;
    constexpr double kGap = 4;
    constexpr double kLine = 19;
    for (const MemoView* memo : memos) {
        const bool caption = memo->dataField().isEmpty();
        auto* copy = copyView<MemoView>(ticket, *memo);
        if (caption) {
            copy->setGeometry(width - kCaptionWidth, *y, kCaptionWidth, kLine);
            copy->setHAlign(MemoView::HAlign::Right);
            setRollFont(copy, 13);
            continue;
        }
        // A long value (notes, an address) takes more lines and moves the fields below down.
        copy->setGeometry(0, *y, width - kCaptionWidth - kGap, kLine);
        copy->setHAlign(MemoView::HAlign::Right);
        copy->setStretch(true);
        setRollFont(copy, 13);
        // A value takes the direction of its own text: a date, a phone number or a Latin address
        // keeps its order on the right-hand side of the roll.
        copy->setDirection(MemoView::Direction::Auto);
        *y += kLine + 2;
    }
}

void buildRoll(report::Report& r, const report::Report& single, const report::Report& multi)
{
    r.setDataSetNames({kTicketData, kMulti});
    for (const QString& name : {QStringLiteral("vOwnerName"), QStringLiteral("vOwnerAddress"),
                                QStringLiteral("CopyLabel"), QStringLiteral("ReprintLabel")}) {
        r.variables().add(QStringLiteral(" New Category1"), name);
    }
    r.settings().previewZoom = 1;
    report::ReportPage* page = r.reportPages().front();
    page->applyRollPreset(QStringLiteral("Roll 80 mm"));
    const double width = page->contentWidth();

    Band* ticket = addBand(page, QStringLiteral("TicketFieldBand"), Band::Type::MasterData, kTicketData, 0, 0);
    ticket->setWidth(width);
    double y = 0;
    for (const char* name : {"mmOwnerName", "mmOwnerAddress"}) {
        auto* heading = copyView<MemoView>(ticket, *single.findObject(QString::fromLatin1(name)));
        heading->setGeometry(0, y, width, 22);
        setRollFont(heading, 16);
        y += 24;
    }
    // Which copy this is, and on a reprint when the ticket first printed; the printing path sets both.
    for (const char* name : {"CopyLabel", "ReprintLabel"}) {
        auto* label = ticket->addChild(std::make_unique<MemoView>(QStringLiteral("mm") + QLatin1String(name)));
        label->setGeometry(0, y, width, 18);
        label->setText(QStringLiteral("[%1]").arg(QLatin1String(name)));
        label->setFontFamily(QStringLiteral("Arial"));
        label->setFontStyle(MemoView::Bold);
        label->setHAlign(MemoView::HAlign::Center);
        label->setStretch(true);
        setRollFont(label, 13);
        y += 20;
    }
    // How the weights were taken, when not read from the scale.
    auto* saveType = ticket->addChild(std::make_unique<MemoView>(QStringLiteral("mmSaveTypeMark")));
    saveType->setGeometry(0, y, width, 18);
    saveType->setText(QStringLiteral("[%1.\"SaveTypeMark\"]").arg(kTicketData));
    saveType->setDataSet(kTicketData);
    saveType->setDataField(QStringLiteral("SaveTypeMark"));
    saveType->setFontFamily(QStringLiteral("Arial"));
    saveType->setFontStyle(MemoView::Bold);
    saveType->setHAlign(MemoView::HAlign::Center);
    saveType->setStretch(true);
    setRollFont(saveType, 13);
    y += 20;
    auto* rule = ticket->addChild(std::make_unique<report::LineView>(QStringLiteral("HeadingRule")));
    rule->setGeometry(0, y + 2, width, 0);
    y += 8;
    addRollFields(ticket, single, width, &y);
    auto* qr = copyView<report::QrView>(ticket, *single.findObject(QStringLiteral("TicketBarcode")));
    // A ticket's payload takes a symbol of about 57 modules: at 0.66 mm a module (five dots of a
    // 203 dpi head) it stays centred on the paper as it grows to the right.
    qr->setModuleSize(2.5);
    qr->setLeft((width - 57 * 2.5) / 2);
    qr->setTop(y + 8);
    ticket->setHeight(qr->top() + qr->height() + 8);

    // The sub-weighings of a multi-weighing ticket, one a line below the ticket.
    const auto* subs = multi.findObject<Band>(QStringLiteral("DetailData1"));
    Band* detail = addBand(page, subs->name(), Band::Type::DetailData, kMulti, ticket->height() + 20, 20);
    detail->setWidth(width);
    detail->setMaster(subs->master());
    for (const auto& child : subs->children()) {
        auto* memo = copyView<MemoView>(detail, *child);
        const bool product = memo->dataField() == QStringLiteral("lkProductName");
        memo->setGeometry(product ? width * 0.4 : 0, 1, product ? width * 0.6 : width * 0.4 - 4, 18);
        memo->setHAlign(MemoView::HAlign::Right);
        memo->setDirection(MemoView::Direction::Auto);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fputs("usage: morvenda-build-templates SINGLE.tkt MULTI.tkt [ROLL.tkt]\n", stderr);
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
        if (argc == 4) {
            report::Report roll;
            roll.setName(QStringLiteral("repRollTicket"));
            buildRoll(roll, single, multi);
            roll.saveToFile(QString::fromLocal8Bit(argv[3]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvenda-build-templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
