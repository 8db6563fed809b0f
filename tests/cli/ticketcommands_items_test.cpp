// The printed ticket on data an installation really has: a weighing whose every printed field is
// filled to its column width in Arabic, with all 16 custom fields in use, rendered from the database
// by morvenda-cli with both built-in templates and checked from outside: the drawn items it lists,
// the PDF's text boxes, the QR decoded from the pictures, the ink near the page edges.

#include "clirun.h"

#include "data/firebirddatamodule.h"
#include "platform/sql/sqlquery.h"
#include "support/readers.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QSet>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using clitest::CliRun;
using clitest::runCli;
using clitest::Item;
using clitest::readItems;

namespace {

constexpr double kUnitsPerMm = 96 / 25.4;
// Item rectangles are in units of 96 per inch, and pdftotext reports points at 72 per inch, so one
// unit is 0.75 pt; dividing a point value by this turns it into units, e.g. 72 pt / 0.75 = 96
// units.
constexpr double kPointsPerUnit = 72.0 / 96.0;
// The ticket number used in three places: the stored weighing, the NO entry of the expected QR
// field and the `--ticket` argument of the full-width renders.
constexpr int kTicket = 50;

// Linear search that returns the first item with this exact name, or nullptr when there is none;
// the pointer points into `items` and is valid only while that vector lives and is not resized.
const Item* findItem(const std::vector<Item>& items, const QString& name)
{
    for (const Item& item : items) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

// Arabic words filling exactly `length` characters, starting with a lead word so that every field
// differs and can be told apart in the printed text.
QString arabicText(const QString& lead, int length)
{
    // The words are cycled in order, so a long field repeats them; only the lead word makes one
    // field differ from another.
    static const QStringList words = {
        QStringLiteral("حمولة"), QStringLiteral("رمل"),     QStringLiteral("مغسول"),  QStringLiteral("شاحنة"),
        QStringLiteral("الميزان"), QStringLiteral("مستودع"), QStringLiteral("الطريق"), QStringLiteral("الدائري"),
        QStringLiteral("الرياض"), QStringLiteral("تسليم"),  QStringLiteral("بحص"),    QStringLiteral("مشروع")};
    QString text = lead;
    // Each pass appends a space and the next word, wrapping with `i % words.size()`, and stops
    // once the text reaches `length`; if the lead is already that long, nothing is appended.
    for (int i = 0; text.size() < length; ++i) {
        text += QLatin1Char(' ') + words.at(i % words.size());
    }
    // The last word usually overshoots, so the text is cut back to exactly `length` characters; a
    // lead longer than `length` is cut as well.
    text.truncate(length);
    // When the cut lands just after a word, the final character is a space, and it is replaced
    // with a letter (U+0628) so that the length stays the same and the text ends in a letter.
    if (text.endsWith(QLatin1Char(' '))) {
        text[length - 1] = QChar(0x0628);
    }
    return text;
}

// A weighing as the weighbridge stores it and the values its ticket prints.
struct FullWidthWeighing {
    // The notes, truck notes, product, address and code are 500 characters each, and the driver,
    // company and user are 100.
    QString notes = arabicText(QStringLiteral("ملاحظة"), 500);
    QString truckNotes = arabicText(QStringLiteral("سيارة"), 500);
    // The 11-character Latin-digit prefix plus 39 Arabic characters makes the plate 50 characters
    // long.
    QString plate = QStringLiteral("أ ب ج 1234 ") + arabicText(QStringLiteral("لوحة"), 39);
    QString product = arabicText(QStringLiteral("مادة"), 500);
    QString driver = arabicText(QStringLiteral("سائق"), 100);
    QString company = arabicText(QStringLiteral("شركة"), 100);
    QString user = arabicText(QStringLiteral("مستخدم"), 100);
    QString warehouse = arabicText(QStringLiteral("مستودع"), 50);
    QString address = arabicText(QStringLiteral("عنوان"), 500);
    // The phone and fax strings are 50 characters each, three numbers joined by " / ".
    QString phone = QStringLiteral("+966 11 234 5678 / +966 50 123 4567 / +966 55 9876");
    QString fax = QStringLiteral("+966 11 234 5679 / +966 11 234 5680 / +966 11 2345");
    QString vat = QStringLiteral("300123456700003 / 300123456700011 / 3001234567000");
    QString code = arabicText(QStringLiteral("كود"), 500);
    QStringList customTitles;
    QStringList customValues;

    // Builds the 16 custom-field titles and values at 50 characters each, with the field's index
    // in the lead word (for example "قيمة1" … "قيمة16"), so each of the 32 strings is distinct.
    FullWidthWeighing()
    {
        for (int i = 1; i <= 16; ++i) {
            customTitles << arabicText(QStringLiteral("عنوان%1").arg(i), 50);
            customValues << arabicText(QStringLiteral("قيمة%1").arg(i), 50);
        }
    }

    // The QR field of the ticket: every present value under its key, in key order, held to the
    // field's 2048 characters. The ticket record keeps 200 characters of a product name.
    QString qrField() const
    {
        // Key/value pairs in the order the ticket writes them; NO carries kTicket (50), and W1, W2
        // and NW repeat the weights inserted by storeFullWidthWeighing (42870 − 14250 = 28620),
        // with D1 and D2 its two times to the minute.
        QStringList entries = {QStringLiteral("NO"), QString::number(kTicket),
                               QStringLiteral("W1"), QStringLiteral("14250"),
                               QStringLiteral("D1"), QStringLiteral("2026-12-13 09:05"),
                               QStringLiteral("W2"), QStringLiteral("42870"),
                               QStringLiteral("D2"), QStringLiteral("2026-12-13 09:40"),
                               QStringLiteral("NW"), QStringLiteral("28620"),
                               QStringLiteral("NT"), notes,
                               QStringLiteral("PN"), plate,
                               QStringLiteral("PD"), product.left(200),
                               QStringLiteral("DV"), driver,
                               QStringLiteral("CO"), company,
                               QStringLiteral("UN"), user,
                               QStringLiteral("WH"), warehouse,
                               QStringLiteral("CAD"), address,
                               QStringLiteral("CTL"), phone,
                               QStringLiteral("CFX"), fax,
                               QStringLiteral("CVT"), vat,
                               QStringLiteral("VN"), truckNotes};
        // The custom values follow as C1 to C16, after the fixed keys.
        for (int i = 0; i < 16; ++i) {
            entries << QStringLiteral("C%1").arg(i + 1) << customValues.at(i);
        }
        // The field starts with "KV;" and joins every key and value with ';'; the 500/500/200/500
        // values plus 16×50 custom values alone come to 2500 characters, so `left(2048)` always
        // cuts here, possibly inside a value.
        return (QStringLiteral("KV;") + entries.join(QLatin1Char(';'))).left(2048);
    }
};

// A thin wrapper over one data module for the setup statements; it keeps a reference, so the
// module must outlive it.
class Statements {
public:
    // Keeps only a reference to the module; nothing is opened or copied here.
    explicit Statements(data::TFirebirdDataModule& module) : m_module(module) {}

    void exec(const QString& statement, const QVariantMap& params = {})
    {
        // Statements that return no rows go through the shared test helper, with named parameters
        // bound from the map.
        testsupport::execSql(m_module, statement, params);
    }

    // Runs a query with each map entry bound as a named parameter and returns the first column of
    // the first row, or an invalid QVariant when no row comes back.
    QVariant value(const QString& statement, const QVariantMap& params)
    {
        sql::SqlQuery q(m_module.DBConnection);
        q.setSql(statement);
        for (auto it = params.begin(); it != params.end(); ++it) {
            q.setParam(it.key(), it.value());
        }
        q.open();
        return q.eof() ? QVariant() : q.value(0);
    }

private:
    data::TFirebirdDataModule& m_module;
};

// Adds the full-width weighing to the demo database with ticket number kTicket and puts all 16
// custom fields in use.
void storeFullWidthWeighing(const FullWidthWeighing& w)
{
    // Writes straight into the local database file that the fixture created with the demo data.
    auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    Statements db(*module);
    // Looks a row's key up by the unique name just inserted; an invalid result (no row) becomes 0
    // through `toInt()`.
    const auto key = [&](const QString& statement, const QString& name) {
        return db.value(statement, {{QStringLiteral("name"), name}}).toInt();
    };
    // The inserts do not return their keys, so each new company, driver, truck, product and
    // warehouse is found again by its full-width name when the weighing's parameters are built.
    db.exec(QStringLiteral("insert into tblCompanies (NAME, PHONE, FAX, CODE, ADDRESS, VATNUMBER, USRID, POSVISIBLE) "
                           "values (:name, :phone, :fax, :code, :address, :vat, 1, 1)"),
            {{QStringLiteral("name"), w.company},
             {QStringLiteral("phone"), w.phone},
             {QStringLiteral("fax"), w.fax},
             {QStringLiteral("code"), w.code},
             {QStringLiteral("address"), w.address},
             {QStringLiteral("vat"), w.vat}});
    db.exec(QStringLiteral("insert into tblDrivers (NAME, USRID, POSVISIBLE) values (:name, 1, 1)"),
            {{QStringLiteral("name"), w.driver}});
    db.exec(QStringLiteral("insert into tblTrucks (TRKPLATE, USRID, LOCKTARE, POSVISIBLE, TTID) "
                           "values (:name, 1, 0, 1, 1)"),
            {{QStringLiteral("name"), w.plate}});
    db.exec(QStringLiteral("insert into tblProducts (NAME, USRID, POSVISIBLE) values (:name, 1, 1)"),
            {{QStringLiteral("name"), w.product}});
    db.exec(QStringLiteral("insert into tblWarehouses (NAME, USRID, POSVISIBLE) values (:name, 1, 1)"),
            {{QStringLiteral("name"), w.warehouse}});
    // User 1, who is given as USRID on every row inserted here, gets the 100-character full name.
    db.exec(QStringLiteral("update tblUsers set FULLNAME = :name where USRID = 1"), {{QStringLiteral("name"), w.user}});
    // All existing custom-field definitions are removed, so the only ones left are the 16 inserted
    // in the loop below.
    db.exec(QStringLiteral("delete from tblBackupFields"));
    // Parameters for the final insert; `second` is bound to both WEIGHTDATETIME and
    // SECONDWEIGHTDATETIME.
    QVariantMap weighing = {
        {QStringLiteral("ticket"), kTicket},
        {QStringLiteral("first"), QDateTime(QDate(2026, 12, 13), QTime(9, 5))},
        {QStringLiteral("second"), QDateTime(QDate(2026, 12, 13), QTime(9, 40))},
        {QStringLiteral("notes"), w.notes},
        {QStringLiteral("truckNotes"), w.truckNotes},
        {QStringLiteral("trk"), key(QStringLiteral("select TRKID from tblTrucks where TRKPLATE = :name"), w.plate)},
        {QStringLiteral("drv"), key(QStringLiteral("select DRVID from tblDrivers where NAME = :name"), w.driver)},
        {QStringLiteral("cmp"), key(QStringLiteral("select CMPID from tblCompanies where NAME = :name"), w.company)},
        {QStringLiteral("prd"), key(QStringLiteral("select PRDID from tblProducts where NAME = :name"), w.product)},
        {QStringLiteral("whs"), key(QStringLiteral("select WHSID from tblWarehouses where NAME = :name"), w.warehouse)},
    };
    QString customColumns;
    QString customParams;
    // For field i this defines tblCustomField{i} as active with its title, stores the value, looks
    // up its CF{i}ID, and extends the column and parameter lists; for i = 1 they gain ", CF1ID"
    // and ", :cf1".
    for (int i = 1; i <= 16; ++i) {
        const QString table = QStringLiteral("tblCustomField%1").arg(i);
        db.exec(QStringLiteral("insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, FIELDTYPE) "
                               "values (:table, 'Y', :title, 0, 0)"),
                {{QStringLiteral("table"), table}, {QStringLiteral("title"), w.customTitles.at(i - 1)}});
        db.exec(QStringLiteral("insert into %1 (FIELDVALUE, USRID, POSVISIBLE) values (:value, 1, 1)").arg(table),
                {{QStringLiteral("value"), w.customValues.at(i - 1)}});
        weighing.insert(QStringLiteral("cf%1").arg(i),
                        key(QStringLiteral("select CF%1ID from %2 where FIELDVALUE = :name").arg(i).arg(table),
                            w.customValues.at(i - 1)));
        customColumns += QStringLiteral(", CF%1ID").arg(i);
        customParams += QStringLiteral(", :cf%1").arg(i);
    }
    // Sets the configured count of custom fields to 16, so all the definitions above are counted
    // as in use.
    db.exec(QStringLiteral("update tblConfig set CONFIGVALUE = '16' where CONFIGPARAM = 'BACKUP_FIELDS_COUNT'"));
    // `arg(customColumns, customParams)` fills %1 with the 16 CF column names and %2 with the
    // matching placeholders, keeping both lists in the same order, CF1 to CF16.
    db.exec(QStringLiteral("insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, "
                           "SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, UNIT, FIRSTWEIGHTRECORDED, "
                           "SECONDWEIGHTRECORDED, ONETIMEONLY, RECORDSAVETYPE, TRKID, DRVID, CMPID, PRDID, WHSID, "
                           "USRID, PCID, NOTES, TRUCKNOTES, TTID%1) values (:ticket, :second, 14250, :first, 42870, "
                           ":second, 28620, 'kg', 'Y', 'Y', 'N', 0, :trk, :drv, :cmp, :prd, :whs, 1, 1, :notes, "
                           ":truckNotes, 1%2)")
                .arg(customColumns, customParams),
            weighing);
}

// The boxes of the words pdftotext finds, per page, in points.
std::vector<std::vector<QRectF>> pdfWords(const QString& pdf)
{
    // `pdftotext -bbox` writes an HTML page to stdout (the "-" output) with one tag per page and
    // one per word, carrying its box in points.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // One pattern matches both tags; the `<page ` branch has no groups, so an empty first capture
    // marks the start of a page and a non-empty one a word.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
    std::vector<std::vector<QRectF>> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // A page tag opens a new list, and each word goes into the last list opened; words matched
        // before any page tag are dropped.
        if (match.captured(1).isEmpty()) {
            pages.emplace_back();
        } else if (!pages.empty()) {
            pages.back().push_back(QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                          QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())));
        }
    }
    return pages;
}

// Rasterises a single page with pdftoppm and loads the PNG; a missing output file yields a null
// QImage.
QImage rasterise(const QString& pdf, int dpi, int page)
{
    // The dpi is part of the file prefix, and `-singlefile` leaves out the page suffix, so the
    // file is always prefix + ".png"; the per-page loop below writes each page in turn to that
    // same name.
    const QString prefix = pdf + QStringLiteral("-r%1").arg(dpi);
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                               QString::number(page), QStringLiteral("-l"), QString::number(page),
                                               QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QImage(prefix + QStringLiteral(".png"));
}

// The dark pixels within `margin` of the image's edges, as "x,y" of the first one found.
QString inkNearEdge(const QImage& page, int margin)
{
    // Scans in row order and reports the first pixel darker than 200 of 255 in the edge band, or
    // an empty string when the band has no such pixel.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        // A whole row counts as edge when it lies within `margin` of the top or bottom; on other
        // rows only the left and right bands are tested.
        const bool nearTopOrBottom = y < margin || y >= grey.height() - margin;
        for (int x = 0; x < grey.width(); ++x) {
            if ((nearTopOrBottom || x < margin || x >= grey.width() - margin) && line[x] < 200) {
                return QStringLiteral("%1,%2").arg(x).arg(y);
            }
        }
    }
    return {};
}

// The payload the symbol carries is the start of the QR field and ends where an entry ends.
void expectWholeEntryPrefix(const QByteArray& decoded, const QString& field, const char* source)
{
    // Checks that the payload is a prefix of the field, that it ends at the field's end or just
    // before a ';', and that its ';' count is even.
    SCOPED_TRACE(source);
    const QString carried = QString::fromUtf8(decoded);
    ASSERT_FALSE(carried.isEmpty()) << "no QR symbol was read";
    EXPECT_TRUE(field.startsWith(carried)) << carried.toStdString();
    EXPECT_TRUE(carried.size() == field.size() || field.at(carried.size()) == QLatin1Char(';'))
        << "the symbol ends inside an entry: " << carried.right(40).toStdString();
    // "KV;NO;50" has two separators and ends after a value, while "KV;NO" has one and ends after a
    // key, so an odd count means a key was cut off from its value.
    EXPECT_EQ(carried.count(QLatin1Char(';')) % 2, 0) << "a key without its value";
}

// The module size of the symbol drawn in `area` (pixels) of a page rasterised at `dpi`, in mm: the
// top-left finder pattern is seven modules wide.
double moduleMm(const QImage& page, const QRect& area, int dpi)
{
    // Takes the first row in `area` that holds a pixel darker than 128; that row is the top edge
    // of the top-left finder pattern, which is one solid dark run seven modules wide.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = std::max(0, area.top()); y <= std::min(grey.height() - 1, area.bottom()); ++y) {
        const uchar* line = grey.constScanLine(y);
        int x = std::max(0, area.left());
        // Skips the light pixels from the area's left edge; if this row has no dark pixel inside
        // the area, the next row is tried.
        while (x <= area.right() && line[x] >= 128) {
            ++x;
        }
        if (x > area.right()) {
            continue;
        }
        int run = 0;
        // Counts the dark run from that point, and the run may continue past the area's right edge
        // up to the image width.
        while (x + run < grey.width() && line[x + run] < 128) {
            ++run;
        }
        // Pixels per module are the run divided by 7, converted to mm with 25.4/dpi; a run of 35
        // px at 300 dpi gives 5 px per module, about 0.423 mm. A value of 0 means no dark pixel
        // was found.
        return run / 7.0 * 25.4 / dpi;
    }
    return 0;
}

// Rectangles count as overlapping only when they share more than 0.01 units in both directions, so
// items that merely touch along an edge pass.
bool overlap(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    return common.width() > 0.01 && common.height() > 0.01;
}

class TicketItemsTest : public ::testing::Test {
protected:
    // Each test starts from a newly created demo database made by the CLI itself, and the file is
    // removed again afterwards.
    void SetUp() override
    {
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        ASSERT_EQ(runCli({QStringLiteral("create-database"), QStringLiteral("--demo")}).exitCode, 0);
    }
    void TearDown() override { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }

    // Renders a stored ticket as PDF and PNG with its item list; returns the folder.
    static CliRun render(const QString& folder, const QString& templateName, int ticket, const QString& output,
                         const QString& itemsName)
    {
        // The output format is chosen from the file extension; the items file is written next to
        // it in the same folder, and the CLI run's result is returned.
        const QString kind = output.endsWith(QStringLiteral(".pdf")) ? QStringLiteral("--pdf") : QStringLiteral("--png");
        return runCli({QStringLiteral("render"), QStringLiteral("--builtin"), templateName, QStringLiteral("--ticket"),
                       QString::number(ticket), kind, folder + QLatin1Char('/') + output, QStringLiteral("--items"),
                       folder + QLatin1Char('/') + itemsName});
    }
};

} // namespace

// Renders demo ticket 1 with the single template and checks three items against their exact place
// on the page, along with the start of the QR payload.
TEST_F(TicketItemsTest, ItemsListEveryDrawnItemWhereItIsDrawn)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("items-demo"));
    const CliRun run = render(folder, QStringLiteral("single"), 1, QStringLiteral("t.pdf"), QStringLiteral("items"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const std::vector<Item> items = readItems(folder + QStringLiteral("/items"));

    struct Case {
        const char* name;
        const char* kind;
        const char* text;
        QRectF rect;
    };
    // Positions on the page: the ticket band prints first, at the top of the sheet (zero margins), so
    // an object's top within the band is its top on the page.
    const Case cases[] = {
        {"mmTrkPlate", "memo", "رقم السيارة", QRectF(289.57483, 96.89765, 153, 24)},
        {"frxDBDataset1TrkPlate", "memo", "أ ب ج 1234", QRectF(50.57483, 96.89765, 233, 22)},
        {"frxDBDataset1FIRSTWEIGHT", "memo", "14250", QRectF(456.57483, 201.89765, 170, 22)},
    };
    // Each case must be on page 1, have the given kind and text, and match its rectangle to within
    // 1e-6 units.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Item* item = findItem(items, QString::fromUtf8(c.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->page, 1);
        EXPECT_EQ(item->kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(item->text, QString::fromUtf8(c.text));
        EXPECT_NEAR(item->rect.left(), c.rect.left(), 1e-6);
        EXPECT_NEAR(item->rect.top(), c.rect.top(), 1e-6);
        EXPECT_NEAR(item->rect.width(), c.rect.width(), 1e-6);
        EXPECT_NEAR(item->rect.height(), c.rect.height(), 1e-6);
    }
    const Item* qr = findItem(items, QStringLiteral("TicketBarcode"));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->kind, QStringLiteral("qr"));
    // Demo ticket 1 has a first weight of 14250, so its payload starts with the same keys as the
    // field built by qrField.
    EXPECT_TRUE(qr->text.startsWith(QStringLiteral("KV;NO;1;W1;14250;"))) << qr->text.toStdString();
}

TEST_F(TicketItemsTest, FullWidthWeighingPrintsWholeAndScannable)
{
    // The weighing is stored once and rendered with both built-in templates.
    const FullWidthWeighing weighing;
    storeFullWidthWeighing(weighing);
    const QString field = weighing.qrField();

    for (const char* templateName : {"single", "multi"}) {
        SCOPED_TRACE(templateName);
        const QString folder = testsupport::freshFolder(QStringLiteral("full-width-") + QLatin1String(templateName));
        // The PDF and PNG renders write separate item files; only the PDF's items are read, and
        // they serve both the word checks and the 300 dpi QR checks.
        const CliRun pdf = render(folder, QLatin1String(templateName), kTicket, QStringLiteral("t.pdf"),
                                  QStringLiteral("items"));
        ASSERT_EQ(pdf.exitCode, 0) << pdf.errors.toStdString();
        const CliRun png = render(folder, QLatin1String(templateName), kTicket, QStringLiteral("t.png"),
                                  QStringLiteral("items-png"));
        ASSERT_EQ(png.exitCode, 0) << png.errors.toStdString();
        const std::vector<Item> items = readItems(folder + QStringLiteral("/items"));
        const Item* symbol = findItem(items, QStringLiteral("TicketBarcode"));
        ASSERT_NE(symbol, nullptr);

        const int pages = testsupport::pdfPages(folder + QStringLiteral("/t.pdf")).pages;

        // A cut payload is a warning of the preparation, reported and named on the symbol's item.
        if (symbol->text != field) {
            EXPECT_FALSE(symbol->warnings.isEmpty());
            EXPECT_TRUE(pdf.errors.contains(QStringLiteral("warning: \"TicketBarcode\""))) << pdf.errors.toStdString();
        }

        // No two drawn items overlap.
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (items[i].page == items[j].page && overlap(items[i].rect, items[j].rect)) {
                    ADD_FAILURE() << items[i].name.toStdString() << " overlaps " << items[j].name.toStdString();
                }
            }
        }

        // Every word the PDF holds lies in a memo of its page: nothing is drawn outside its box.
        const auto words = pdfWords(folder + QStringLiteral("/t.pdf"));
        // pdfWords yields one list per page tag, so the page count must match the count the PDF
        // reports.
        ASSERT_EQ(int(words.size()), pages);
        for (int page = 0; page < pages; ++page) {
            for (const QRectF& word : words[size_t(page)]) {
                // Word boxes are in points and item rectangles in units, so the centre is divided
                // by 0.75 before the test.
                const QPointF centre = word.center() / kPointsPerUnit;
                // The loop does not stop at the first match, so when memos overlap the last memo
                // in the list that holds the centre is kept.
                const Item* home = nullptr;
                for (const Item& item : items) {
                    if (item.page == page + 1 && item.kind == QStringLiteral("memo") &&
                        item.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(centre)) {
                        home = &item;
                    }
                }
                ASSERT_NE(home, nullptr) << "a word outside every memo at " << centre.x() << "," << centre.y();
                // A line's glyph box may reach past the memo by the face's ascent and descent, but a
                // line cut through its middle leaves more of it outside than inside.
                const QRectF box(word.topLeft() / kPointsPerUnit, word.bottomRight() / kPointsPerUnit);
                const QRectF inside = box.intersected(home->rect);
                // At least 60% of the word's height must fall inside its memo; a word box 20 units
                // tall needs 12 units inside.
                EXPECT_GE(inside.height(), box.height() * 0.6)
                    << home->name.toStdString() << ": a line drawn partly outside its memo at " << box.top();
            }
        }

        // The symbol decodes from the screen-resolution picture and from the PDF printed at 300 dpi.
        expectWholeEntryPrefix(testsupport::decodeQr(QImage(folder + QStringLiteral("/t.png"))).bytes, field,
                               "96 dpi PNG");
        // The PDF is rasterised only on the symbol's page, at printer resolution.
        const QImage printed = rasterise(folder + QStringLiteral("/t.pdf"), 300, symbol->page);
        expectWholeEntryPrefix(testsupport::decodeQr(printed).bytes, field, "PDF at 300 dpi");
        // The payload decoded from the print must be exactly the text the items file reports for
        // the symbol.
        EXPECT_EQ(QString::fromUtf8(testsupport::decodeQr(printed).bytes), symbol->text);

        // The figures of the rendered ticket, for the record of the change.
        const QRectF area(symbol->rect.topLeft() * 300 / 96, symbol->rect.size() * 300 / 96);
        // An untruncated field with n pairs has exactly 2n separators ("KV;" plus the 2n − 1
        // between values), so halving the ';' count gives the entries; a cut field rounds down.
        std::printf("[figures] %s: QR field %lld bytes (%lld entries), %lld entries on the symbol, module %.3f mm, "
                    "%d page(s); warnings: %s\n",
                    templateName, qlonglong(field.toUtf8().size()), qlonglong(field.count(QLatin1Char(';')) / 2),
                    qlonglong(symbol->text.count(QLatin1Char(';')) / 2), moduleMm(printed, area.toRect(), 300), pages,
                    symbol->warnings.join(QStringLiteral(" | ")).toStdString().c_str());

        // Nothing is printed where a printer cannot reach.
        for (int page = 1; page <= pages; ++page) {
            const QImage sheet = rasterise(folder + QStringLiteral("/t.pdf"), 300, page);
            // 4.2 mm at 300 dpi is 49.6 pixels, which `int` truncates to a 49-pixel band.
            const int margin = int(4.2 / 25.4 * 300);
            EXPECT_EQ(inkNearEdge(sheet, margin), QString()) << "ink within 4.2 mm of the edge of page " << page;
        }
    }
}

// Renders demo ticket 1 with the multi template, whose detail band prints one row per
// sub-weighing.
TEST_F(TicketItemsTest, MultiWeighingTicketKeepsItsSymbolClearAndItsSubWeighingsInOrder)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("items-multi"));
    const CliRun run = render(folder, QStringLiteral("multi"), 1, QStringLiteral("t.pdf"), QStringLiteral("items"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const std::vector<Item> items = readItems(folder + QStringLiteral("/items"));
    const Item* symbol = findItem(items, QStringLiteral("TicketBarcode"));
    ASSERT_NE(symbol, nullptr);
    // The lowest bottom edge of any page-1 item outside the MultiWeights band marks where the
    // ticket band ends.
    double ticketBottom = 0;
    std::vector<const Item*> subNets;
    for (const Item& item : items) {
        // Every other item, on any page, is tested against the symbol, but only same-page pairs
        // can fail.
        if (&item != symbol) {
            EXPECT_FALSE(item.page == symbol->page && overlap(item.rect, symbol->rect))
                << "the QR symbol is drawn over " << item.name.toStdString();
        }
        if (item.name == QStringLiteral("MultiWeightsNETWEIGHT")) {
            subNets.push_back(&item);
        } else if (item.page == 1 && !item.name.startsWith(QStringLiteral("MultiWeights"))) {
            ticketBottom = std::max(ticketBottom, item.rect.bottom());
        }
    }
    // The demo ticket is expected to have exactly three sub-weighings.
    ASSERT_EQ(subNets.size(), 3u);
    // The rows come in the dataset's order, by product: the two loads of product 1, then product 2.
    QStringList printed;
    for (const Item* net : subNets) {
        printed << net->text;
    }
    // The two loads of product 1 are compared as a set because their order is not checked; only
    // product 2's row must come third.
    EXPECT_EQ(QSet<QString>(printed.begin(), printed.begin() + 2),
              (QSet<QString>{QStringLiteral("9470"), QStringLiteral("9550")}));
    EXPECT_EQ(printed.value(2), QStringLiteral("9600"));
    // The first row starts right below the ticket band; each next one a band height below the one
    // before, or at the top of the next page's body when the page is full.
    constexpr double kDetailTop = 9.89765;
    constexpr double kDetailHeight = 41.57483;
    // The first row must share a page with the symbol and start kDetailTop below the ticket band.
    EXPECT_EQ(subNets[0]->page, symbol->page);
    EXPECT_NEAR(subNets[0]->rect.top(), ticketBottom + kDetailTop, 1.0);
    for (size_t i = 1; i < subNets.size(); ++i) {
        SCOPED_TRACE(printed.value(int(i)).toStdString());
        if (subNets[i]->page == subNets[i - 1]->page) {
            EXPECT_NEAR(subNets[i]->rect.top(), subNets[i - 1]->rect.top() + kDetailHeight, 1.0);
        } else {
            EXPECT_EQ(subNets[i]->page, subNets[i - 1]->page + 1);
            // A page the ticket goes on to starts below the sheet's blank edge (4.2 mm).
            EXPECT_NEAR(subNets[i]->rect.top(), 4.2 * 96 / 25.4 + kDetailTop, 1.0);
        }
    }
}
