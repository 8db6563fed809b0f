// The built-in templates, read back through the engine and compared with the ticket layout.

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "ticket/ticketforms.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>

using report::MemoView;

namespace {

// One object a template places at a fixed spot: its name, the kind checked through isBand, isMemo
// or a dynamic_cast, its position and size in the report's units, and the name of its parent.
// PlacedObjects compares the numbers with EXPECT_DOUBLE_EQ, so they must match to within a few
// units in the last place.
struct Placed {
    const char* name;
    const char* kind; // band, memo, qr, picture
    double left, top, width, height;
    const char* parent;
};

// The objects the two templates place exactly.
const Placed kSingle[] = {
    {"mmOwnerName", "memo", 50.57483, 18.89765, 688, 24, "TicketFieldBand"},
    {"mmOwnerAddress", "memo", 50.57483, 48.89765, 688, 24, "TicketFieldBand"},
    {"mmCopyMark", "memo", 488.57483, 73.39765, 250, 23, "TicketFieldBand"},
    {"mmSaveTypeMark", "memo", 50.57483, 73.39765, 200, 23, "TicketFieldBand"},
    {"TicketBarcode", "qr", 49.13389, 805.15801, 84, 84, "TicketFieldBand"},
    {"TicketFieldBand", "band", 0, 18.89765, 793.7013, 895.74861, "Page1"},
    {"SnapshotsBand", "band", 0, 937.32344, 793.7013, 166.29932, "Page1"},
    {"Picture1", "picture", 6.77953, 11.33859, 245.66945, 143.62214, "SnapshotsBand"},
};
// In the multi template the headings and marks are narrower and moved right, with the QR symbol
// near the band's top left; two detail bands replace the single template's SnapshotsBand.
const Placed kMulti[] = {
    {"mmOwnerName", "memo", 477.66172, 18.89765, 260.91311, 24, "TicketFieldBand"},
    {"mmOwnerAddress", "memo", 477.66172, 48.89765, 260.91311, 24, "TicketFieldBand"},
    {"mmCopyMark", "memo", 558.57483, 73.39765, 180, 23, "TicketFieldBand"},
    {"mmSaveTypeMark", "memo", 477.66172, 73.39765, 76, 23, "TicketFieldBand"},
    {"TicketBarcode", "qr", 68.03154, 11.45671, 84, 84, "TicketFieldBand"},
    {"TicketFieldBand", "band", 0, 18.89765, 793.7013, 799.11074638, "Page1"},
    {"DetailData1", "band", 0, 839.05566, 793.7013, 41.57483, "Page1"},
    {"MultiWeightslkProductName", "memo", 600.94527, 9.89765, 158.74026, 18.89765, "DetailData1"},
    {"MultiWeightsNETWEIGHT", "memo", 510.23655, 9.89765, 79.37013, 18.89765, "DetailData1"},
    {"DetailData2", "band", 0, 903.30767, 793.7013, 98.26778, "Page1"},
    {"Picture1", "picture", 11.33859, 11.33859, 158.74026, 71.81107, "DetailData2"},
};

// One of the first twelve text rows: the top both halves share, then for the right half and the
// left half the caption memo's name and text, the data field and the data memo's name. Caption
// texts are UTF-8 and compared after QString::fromUtf8.
struct TextRow {
    double top;
    const char* rightCaptionName;
    const char* rightCaption;
    const char* rightField;
    const char* rightDataName;
    const char* leftCaptionName;
    const char* leftCaption;
    const char* leftField;
    const char* leftDataName;
};

// Rows 1 to 12 of the ticket band; rows 13 to 20 follow the custom-field pattern.
const TextRow kRows[] = {
    {96.89765, "mmTicketNumber", "رقم البطاقة", "TICKETNUMBER", "frxDBDataset1TICKETNUMBER", "mmTrkPlate",
     "رقم السيارة", "TrkPlate", "frxDBDataset1TrkPlate"},
    {141.89765, "mmDriver", "اسم السائق", "Driver", "frxDBDataset1Driver", "mmProduct", "مادة التحميل", "Product",
     "frxDBDataset1Product"},
    {170.89765, "mmWarehouse", "المستودع", "Warehouse", "frxDBDataset1Warehouse", "mmCompany", "العميل", "Company",
     "frxDBDataset1Company"},
    {201.89765, "mmFirstWeight", "الوزن الفارغ", "FIRSTWEIGHT", "frxDBDataset1FIRSTWEIGHT", "mmFirstWeightDate",
     "تاريخ الوزن الفارغ", "FIRSTWEIGHTDATETIME", "frxDBDataset1FIRSTWEIGHTDATETIME"},
    {235.89765, "mmSecondWeight", "الوزن القائم", "SECONDWEIGHT", "frxDBDataset1SECONDWEIGHT", "mmSecondWeightDate",
     "تاريخ الوزن القائم", "SECONDWEIGHTDATETIME", "frxDBDataset1SECONDWEIGHTDATETIME"},
    {265.89765, "mmNetWeight", "الوزن الصافي", "NETWEIGHT", "frxDBDataset1NETWEIGHT", "mmCount", "العدد", "CargoCount",
     "frxDBDataset1CargoCount"},
    {295.89765, "mmProductUnitPrice", "سعر المادة", "ProductUnitPrice", "frxDBDataset1ProductUnitPrice",
     "mmProductTotalPrice", "السعر الاجمالي", "ProductTotalPrice", "frxDBDataset1ProductTotalPrice"},
    {324.89765, "mmPrice", "الأجرة", "Price", "frxDBDataset1Price", "mmUsername", "اسم المستخدم", "username",
     "frxDBDataset1username"},
    {352.61441, "mmWeightDiscount", "خصم الوزن", "WeightDiscount", "frxDBDataset1WeightDiscount", "mmNotes", "ملاحظات",
     "NOTES", "frxDBDataset1NOTES"},
    {385.63018, "mmCompanyAddress", "عنوان العميل", "CompanyAddress", "frxDBDataset1CompanyAddress", "mmCompanyPhone",
     "هاتف العميل", "CompanyPhone", "frxDBDataset1CompanyPhone"},
    {419.64595, "mmCompanyFax", "فاكس العميل", "CompanyFax", "frxDBDataset1CompanyFax", "mmCompanyVatNumber",
     "الرقم الضريبي", "CompanyVatNumber", "frxDBDataset1CompanyVatNumber"},
    {461.10266, "mmCompanyCode", "كود العميل", "ClientCode", "frxDBDataset1CompanyCode", "mmTruckNotes",
     "ملاحظات السيارة", "TruckNotes", "frxDBDataset1TruckNotes"},
};
// Tops of rows 13 to 20, whose memos follow a numbered pattern instead of being listed: row 13
// holds CustomField1 and CustomField2, row 20 holds CustomField15 and CustomField16.
const double kCustomRowTops[] = {502.79561, 544.37044, 589.7248, 627.5201, 665.3154, 699.33117, 737.12647, 774.92177};

// An inclusive range with 1e-6 slack on both ends, so a bound written with fewer digits than the
// stored double still matches; {105, 105} accepts 105.0000005 but not 105.01.
struct Range {
    double from, to;
    bool contains(double v) const { return v >= from - 1e-6 && v <= to + 1e-6; }
};
// Column ranges (Left and Width) for rows 1-8, 9-12, 13-20.
struct Column {
    // Indexed by the value of group(): 0 for rows 1 to 8, 1 for rows 9 to 12, 2 for rows 13 to 20.
    Range left[3];
    Range width[3];
};
// A range whose two ends are equal demands that exact value; the later groups allow a span, e.g. a
// right caption in rows 9 to 12 may start anywhere from 630.5 to 632.3.
const Column kRightCaption{{{633.57483, 633.57483}, {630.5, 632.3}, {634.96104, 634.96104}},
                           {{105, 105}, {105, 105}, {105, 105}}};
const Column kRightValue{{{456.57483, 456.57483}, {453.5, 455.3}, {457.32313, 457.32313}},
                         {{170, 170}, {170, 170}, {166.22047, 170}}};
const Column kLeftCaption{{{289.57483, 289.57483}, {286.6, 289.6}, {288.1, 291.9}},
                          {{153, 153}, {150.35, 153.07}, {149.29, 153.07}}};
const Column kLeftValue{{{50.57483, 50.57483}, {49.13, 50.57}, {49.13, 52.91}},
                        {{233, 233}, {230.47, 232.82}, {229.04, 232.82}}};

// Takes a zero-based row: 0 to 7 give 0, 8 to 11 give 1, 12 and above give 2; row 10, the eleventh
// row, gives 1.
int group(int row)
{
    return row < 8 ? 0 : row < 12 ? 1 : 2;
}

// The bool parameter picks the template, true for multi and false for single, so each TEST_P runs
// once per template.
class BuiltinTemplates : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // GoogleTest makes a new fixture for every test, so each test starts from a freshly loaded
        // report.
        r.loadFromData(GetParam() ? ticket::builtinMultiTemplate() : ticket::builtinSingleTemplate());
    }
    // EXPECT_NE records a missing memo under its name but still returns null; every caller checks
    // the result before using it.
    MemoView* memo(const QString& name)
    {
        auto* m = r.findObject<MemoView>(name);
        EXPECT_NE(m, nullptr) << name.toStdString();
        return m;
    }
    report::Report r;
};

} // namespace

TEST_P(BuiltinTemplates, PlacedObjects)
{
    // An ASSERT inside the lambda returns only from the lambda, so a missing object ends that
    // object's checks and the loop goes on to the next one.
    const auto check = [&](const Placed& p) {
        SCOPED_TRACE(p.name);
        report::ReportObject* o = r.findObject(QString::fromLatin1(p.name));
        ASSERT_NE(o, nullptr) << p.name;
        const QString kind = QString::fromLatin1(p.kind);
        // Each kind check compares against its own name, so exactly one of the four must be true
        // and an object reporting two kinds fails.
        EXPECT_EQ(o->isBand(), kind == QStringLiteral("band")) << p.name;
        EXPECT_EQ(o->isMemo(), kind == QStringLiteral("memo")) << p.name;
        EXPECT_EQ(dynamic_cast<report::QrView*>(o) != nullptr, kind == QStringLiteral("qr")) << p.name;
        EXPECT_EQ(dynamic_cast<report::PictureView*>(o) != nullptr, kind == QStringLiteral("picture")) << p.name;
        EXPECT_DOUBLE_EQ(o->left(), p.left) << p.name;
        EXPECT_DOUBLE_EQ(o->top(), p.top) << p.name;
        EXPECT_DOUBLE_EQ(o->width(), p.width) << p.name;
        EXPECT_DOUBLE_EQ(o->height(), p.height) << p.name;
        // Asserted before the parent's name is read, since a null parent would crash the next
        // line.
        ASSERT_NE(o->parent(), nullptr);
        EXPECT_EQ(o->parent()->name(), QString::fromLatin1(p.parent)) << p.name;
    };
    if (GetParam()) {
        for (const Placed& p : kMulti) {
            check(p);
        }
    } else {
        for (const Placed& p : kSingle) {
            check(p);
        }
    }
}

TEST_P(BuiltinTemplates, PageDatasetsAndVariables)
{
    // Both templates hold a single A4 portrait page with all four margins zero.
    ASSERT_EQ(r.reportPages().size(), 1u);
    const report::ReportPage* page = r.reportPages().front();
    EXPECT_DOUBLE_EQ(page->paperWidthMm(), 210);
    EXPECT_DOUBLE_EQ(page->paperHeightMm(), 297);
    EXPECT_EQ(page->orientation(), report::ReportPage::Orientation::Portrait);
    for (double margin : {page->leftMarginMm(), page->topMarginMm(), page->rightMarginMm(), page->bottomMarginMm()}) {
        EXPECT_EQ(margin, 0);
    }
    // QStringList compares element by element, so the order of the dataset names matters as well
    // as the names.
    QStringList expected = {QStringLiteral("frxDBDataset1"), QStringLiteral("frxDBDataset2")};
    if (GetParam()) {
        expected << QStringLiteral("MultiWeights");
    }
    EXPECT_EQ(r.dataSetNames(), expected);
    bool found = false;
    for (const auto& category : r.variables().categories()) {
        // The category name starts with a space, and the comparison requires it exactly.
        if (category.name == QStringLiteral(" New Category1")) {
            found = true;
            // The headings' texts, and the copy and reprint labels the printing path gives.
            ASSERT_EQ(category.variables.size(), 4u);
            EXPECT_EQ(category.variables[0].name, QStringLiteral("vOwnerName"));
            EXPECT_EQ(category.variables[1].name, QStringLiteral("vOwnerAddress"));
            EXPECT_EQ(category.variables[2].name, QStringLiteral("CopyLabel"));
            EXPECT_EQ(category.variables[3].name, QStringLiteral("ReprintLabel"));
            for (const auto& variable : category.variables) {
                // Every one of the four variables starts with no value in the template.
                EXPECT_TRUE(variable.value.isEmpty()) << variable.name.toStdString();
            }
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(r.script().isEmpty());
    EXPECT_FALSE(r.settings().showPrintDialog);
    EXPECT_FALSE(r.settings().showProgress);

    auto* band = r.findObject<report::Band>(QStringLiteral("TicketFieldBand"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->type(), report::Band::Type::MasterData);
    EXPECT_EQ(band->dataSet(), QStringLiteral("frxDBDataset1"));
    if (GetParam()) {
        for (const char* name : {"DetailData1", "DetailData2"}) {
            auto* detail = r.findObject<report::Band>(QString::fromLatin1(name));
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->type(), report::Band::Type::DetailData);
            EXPECT_EQ(detail->master(), QStringLiteral("TicketFieldBand"));
        }
        // Safe to dereference: the ASSERT in the loop above has already ended the test if either
        // detail band is missing.
        EXPECT_EQ(r.findObject<report::Band>(QStringLiteral("DetailData2"))->columns(), 2);
        EXPECT_DOUBLE_EQ(r.findObject<report::Band>(QStringLiteral("DetailData2"))->columnWidth(), 188.97638);
    } else {
        auto* snapshots = r.findObject<report::Band>(QStringLiteral("SnapshotsBand"));
        ASSERT_NE(snapshots, nullptr);
        EXPECT_EQ(snapshots->dataSet(), QStringLiteral("frxDBDataset2"));
        EXPECT_EQ(snapshots->columns(), 2);
        EXPECT_DOUBLE_EQ(snapshots->columnWidth(), 264.56693);
        EXPECT_DOUBLE_EQ(snapshots->columnGap(), 75.59055);
    }
}

TEST_P(BuiltinTemplates, TextRowsCaptionsAndDataMemos)
{
    // Counts memos directly under TicketFieldBand; the bool condition adds 0 or 1.
    int memos = 0;
    for (report::ReportObject* o : r.objects()) {
        memos += o->isMemo() && o->parent() && o->parent()->name() == QStringLiteral("TicketFieldBand");
    }
    EXPECT_EQ(memos, 84); // two headings, two marks, 40 captions, 40 data memos

    // row is zero-based: 0 to 11 index kRows, 12 to 19 index kCustomRowTops at row - 12.
    for (int row = 0; row < 20; ++row) {
        const bool custom = row >= 12;
        const double rowTop = custom ? kCustomRowTops[row - 12] : kRows[row].top;
        struct Pair {
            QString captionName, caption, field, dataName;
            const Column* captionColumn;
            const Column* valueColumn;
        };
        Pair pairs[2];
        if (custom) {
            // Two custom fields per row, right side first: row 12 (the thirteenth row) gives n =
            // 1, so CustomField1 on the right and CustomField2 on the left; row 19 gives 15 and
            // 16.
            const int n = 2 * (row - 12) + 1;
            for (int side = 0; side < 2; ++side) {
                pairs[side] = {QStringLiteral("mmCustomField%1").arg(n + side),
                               QStringLiteral("ملاحظات"),
                               QStringLiteral("CustomField%1").arg(n + side),
                               QStringLiteral("frxDBDataset1CustomField%1").arg(n + side),
                               nullptr,
                               nullptr};
            }
        } else {
            const TextRow& t = kRows[row];
            pairs[0] = {QString::fromLatin1(t.rightCaptionName),
                        QString::fromUtf8(t.rightCaption),
                        QString::fromLatin1(t.rightField),
                        QString::fromLatin1(t.rightDataName),
                        nullptr,
                        nullptr};
            pairs[1] = {QString::fromLatin1(t.leftCaptionName),
                        QString::fromUtf8(t.leftCaption),
                        QString::fromLatin1(t.leftField),
                        QString::fromLatin1(t.leftDataName),
                        nullptr,
                        nullptr};
        }
        // Columns are set after both branches, the same way for listed and custom rows; side 0 is
        // always the right half.
        pairs[0].captionColumn = &kRightCaption;
        pairs[0].valueColumn = &kRightValue;
        pairs[1].captionColumn = &kLeftCaption;
        pairs[1].valueColumn = &kLeftValue;
        const int g = group(row);
        for (const Pair& p : pairs) {
            MemoView* caption = memo(p.captionName);
            MemoView* data = memo(p.dataName);
            // Stops the test at the first missing memo; memo() has already recorded which name was
            // missing.
            ASSERT_TRUE(caption && data);
            const std::string where = p.captionName.toStdString();
            EXPECT_EQ(caption->text(), p.caption) << where;
            EXPECT_EQ(caption->tag(), 1) << where;
            // Masking with Bold tests only that bit, so any other style bits the memo carries do
            // not matter.
            EXPECT_EQ(caption->fontStyle() & MemoView::Bold, MemoView::Bold) << where;
            EXPECT_EQ(caption->fontHeight(), -21) << where;
            EXPECT_EQ(caption->hAlign(), MemoView::HAlign::Center) << where;
            // The caption of mmTicketNumber is 25 high; every other caption is 24.
            EXPECT_EQ(caption->height(), p.captionName == QStringLiteral("mmTicketNumber") ? 25 : 24) << where;
            EXPECT_EQ(data->text(), QStringLiteral("[frxDBDataset1.\"%1\"]").arg(p.field)) << where;
            EXPECT_EQ(data->dataSet(), QStringLiteral("frxDBDataset1")) << where;
            EXPECT_EQ(data->dataField(), p.field) << where;
            EXPECT_EQ(data->tag(), 0) << where;
            EXPECT_EQ(data->fontHeight(), -19) << where;
            EXPECT_EQ(data->fontStyle() & MemoView::Bold, 0) << where;
            // Custom rows have a fractional data height, hence EXPECT_DOUBLE_EQ rather than
            // EXPECT_EQ.
            EXPECT_DOUBLE_EQ(data->height(), custom ? 24.18897638 : 22) << where;
            // Only these three data fields are right-aligned; every other data memo is centered.
            const bool right = p.field == QStringLiteral("NOTES") || p.field == QStringLiteral("CompanyPhone") ||
                               p.field == QStringLiteral("CompanyVatNumber");
            EXPECT_EQ(data->hAlign(), right ? MemoView::HAlign::Right : MemoView::HAlign::Center) << where;
            // NETWEIGHT alone has word wrap turned off.
            EXPECT_EQ(data->wordWrap(), p.field != QStringLiteral("NETWEIGHT")) << where;
            for (MemoView* m : {caption, data}) {
                EXPECT_EQ(m->fontFamily(), QStringLiteral("Arial")) << where;
                EXPECT_EQ(m->vAlign(), MemoView::VAlign::Center) << where;
                // A memo's top may differ from its row's listed top by up to 1.3, so caption and
                // data in one row need not share the exact same top.
                EXPECT_LE(std::fabs(m->top() - rowTop), 1.3) << where;
                EXPECT_EQ(m->frameLines(), 0) << where;
            }
            // Ranges come from the side's column and the row's group; the actual value is printed
            // on failure to show how far off it is.
            EXPECT_TRUE(p.captionColumn->left[g].contains(caption->left())) << where << " " << caption->left();
            EXPECT_TRUE(p.captionColumn->width[g].contains(caption->width())) << where << " " << caption->width();
            EXPECT_TRUE(p.valueColumn->left[g].contains(data->left())) << where << " " << data->left();
            EXPECT_TRUE(p.valueColumn->width[g].contains(data->width())) << where << " " << data->width();
        }
    }
    // Headings carry tag 2, captions tag 1 and data memos tag 0.
    for (const char* heading : {"mmOwnerName", "mmOwnerAddress"}) {
        MemoView* m = memo(QString::fromLatin1(heading));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->tag(), 2);
        EXPECT_EQ(m->fontHeight(), -21);
        EXPECT_EQ(m->fontStyle() & MemoView::Bold, MemoView::Bold);
    }
    EXPECT_EQ(memo(QStringLiteral("mmOwnerName"))->text(), QStringLiteral("[vOwnerName]"));
    EXPECT_EQ(memo(QStringLiteral("mmOwnerAddress"))->text(), QStringLiteral("[vOwnerAddress]"));
}

// The copy or reprint mark and the weight-source mark print in the strip between the headings and
// row 1, clear of every other view, and in the multi ticket right of the headings' left edge, so
// that the QR symbol beside the headings keeps all the room it grows into.
TEST_P(BuiltinTemplates, MarksPrintInRoomOfTheirOwn)
{
    struct Mark {
        const char* name;
        const char* text;
        const char* field;
        MemoView::HAlign align;
    };
    // mmCopyMark has no data field, so its dataset must be empty; mmSaveTypeMark reads
    // SaveTypeMark from frxDBDataset1.
    const Mark marks[] = {
        {"mmCopyMark", "[CopyLabel][ReprintLabel]", "", MemoView::HAlign::Right},
        {"mmSaveTypeMark", "[frxDBDataset1.\"SaveTypeMark\"]", "SaveTypeMark", MemoView::HAlign::Left},
    };
    const auto* band = r.findObject<report::Band>(QStringLiteral("TicketFieldBand"));
    ASSERT_NE(band, nullptr);
    const MemoView* heading = memo(QStringLiteral("mmOwnerAddress"));
    const MemoView* row1 = memo(QStringLiteral("mmTicketNumber"));
    ASSERT_TRUE(heading && row1);
    for (const Mark& mark : marks) {
        SCOPED_TRACE(mark.name);
        const MemoView* m = memo(QString::fromLatin1(mark.name));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->parent(), band);
        EXPECT_EQ(m->text(), QString::fromUtf8(mark.text));
        EXPECT_EQ(m->dataField(), QString::fromLatin1(mark.field));
        EXPECT_EQ(m->dataSet(), *mark.field ? QStringLiteral("frxDBDataset1") : QString());
        EXPECT_EQ(m->hAlign(), mark.align);
        EXPECT_EQ(m->tag(), 0); // printed on every mission
        EXPECT_FALSE(m->wordWrap());
        // Vertically the mark lies between the bottom of mmOwnerAddress and the top of row 1.
        EXPECT_GE(m->top(), heading->top() + heading->height());
        EXPECT_LE(m->top() + m->height(), row1->top());
        // Horizontally it stays within mmOwnerAddress's left and right edges, with 1e-6 slack on
        // the right.
        EXPECT_GE(m->left(), heading->left());
        EXPECT_LE(m->left() + m->width(), heading->left() + heading->width() + 1e-6);
        const QRectF own(m->left(), m->top(), m->width(), m->height());
        // Every other child of the band, compared by pointer, must not overlap the mark.
        for (const auto& child : band->children()) {
            if (child.get() != m) {
                const QRectF other(child->left(), child->top(), child->width(), child->height());
                const QRectF common = own.intersected(other);
                // An overlap counts only when both its width and height exceed 1e-6, so views that
                // merely touch along an edge pass.
                EXPECT_FALSE(common.width() > 1e-6 && common.height() > 1e-6) << child->name().toStdString();
            }
        }
    }
}

TEST_P(BuiltinTemplates, QrAndPictureSettings)
{
    auto* qr = r.findObject<report::QrView>(QStringLiteral("TicketBarcode"));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->dataSet(), QStringLiteral("frxDBDataset1"));
    EXPECT_EQ(qr->dataField(), QStringLiteral("QR"));
    // Lowest error correction, no quiet zone and 4-unit modules, with no human-readable text under
    // the symbol.
    EXPECT_EQ(qr->errorLevel(), report::QrView::ErrorLevel::L);
    EXPECT_EQ(qr->mode(), report::QrView::Mode::Auto);
    EXPECT_EQ(qr->quietZone(), 0);
    EXPECT_EQ(qr->moduleSize(), 4);
    EXPECT_FALSE(qr->showText());
    EXPECT_EQ(qr->rotation(), 0);
    EXPECT_EQ(qr->zoom(), 1);
    // The QR view's own text, stored in the template apart from its QR data field.
    EXPECT_EQ(qr->text(), QStringLiteral("12345678"));
    auto* picture = r.findObject<report::PictureView>(QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->dataSet(), QStringLiteral("frxDBDataset2"));
    EXPECT_EQ(picture->dataField(), QStringLiteral("ImageData"));
    EXPECT_FALSE(picture->isTransparent());
    EXPECT_FALSE(picture->highQuality());
}

TEST_P(BuiltinTemplates, SaveAndLoadRoundTripUnchanged)
{
    // Save, load into a new report and save again: the two saves must be byte-equal, and the first
    // must equal the built-in data, so loading and saving changes nothing.
    const QByteArray saved = r.saveToData();
    report::Report again;
    again.loadFromData(saved);
    EXPECT_EQ(again.saveToData(), saved);
    EXPECT_EQ(saved, GetParam() ? ticket::builtinMultiTemplate() : ticket::builtinSingleTemplate());
}

namespace {
// Names the instances Single and Multi instead of the default 0 and 1 in test names and output.
std::string templateName(const ::testing::TestParamInfo<bool>& param)
{
    return param.param ? "Multi" : "Single";
}
} // namespace

// false first, so the Single instance runs before the Multi one.
INSTANTIATE_TEST_SUITE_P(Ticket, BuiltinTemplates, ::testing::Values(false, true), templateName);
