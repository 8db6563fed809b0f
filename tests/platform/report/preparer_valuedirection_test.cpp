// Values inside Arabic ticket text, read back from the PDF: a value inserted by an expression keeps
// its own order, the same characters typed into the memo are ordered by the bidirectional algorithm.

#include "platform/report/model/memoryrowsource.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/report.h"
#include "support/readers.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

struct Case {
    const char* name;
    const char* field;
    const char* caption; // Arabic text before the value
    const char* value;
    const char* after; // Arabic text after the value
    // How the typed text reads back: the algorithm resolves the value's digits as Arabic numbers, so
    // separators between them take the Arabic direction and the groups come out in reverse.
    const char* typedReading;
};

const Case kCases[] = {
    {"Date", "date", "التاريخ", "2026-12-13", "", "13-12-2026"},
    {"Plate", "plate", "رقم السيارة", "ABC-123", "المسجلة", "ABC-123"},
    {"Phone", "phone", "الهاتف", "+966 11 234 5678", "", "5678 234 11 966+"},
    {"NegativeWeight", "weight", "الوزن", "-1500", "كغ", "1500-"},
};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QString joined(const Case& c, const QString& value)
{
    QString text = utf8(c.caption) + QLatin1Char(' ') + value;
    if (*c.after != '\0') {
        text += QLatin1Char(' ') + utf8(c.after);
    }
    return text;
}

// The PDF text line that holds the caption; the reader yields one line per printed memo row.
QString lineWith(const QString& pdfText, const QString& caption, int occurrence)
{
    int seen = 0;
    for (const QString& line : pdfText.split(QLatin1Char('\n'))) {
        if (line.contains(caption) && seen++ == occurrence) {
            return line;
        }
    }
    return {};
}

class ValueDirectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList fields;
        QVariantMap row;
        for (const Case& c : kCases) {
            fields << utf8(c.field);
            row.insert(utf8(c.field), utf8(c.value));
        }
        m_rows.setFieldNames(fields);
        m_rows.appendRow(row);
        m_report.setRowSource(QStringLiteral("frxDBDataset1"), &m_rows);
        ReportPage* page = m_report.reportPages().front();
        page->setMarginsMm(0, 0, 0, 0);
        auto band = std::make_unique<Band>(QStringLiteral("TicketFieldBand"), Band::Type::MasterData);
        band->setGeometry(0, 20, 793.7, 700);
        band->setDataSet(QStringLiteral("frxDBDataset1"));
        double top = 10;
        for (const Case& c : kCases) {
            const QString inserted = joined(c, QStringLiteral("[frxDBDataset1.\"%1\"]").arg(utf8(c.field)));
            addMemo(*band, QStringLiteral("inserted") + utf8(c.name), inserted, top);
            addMemo(*band, QStringLiteral("typed") + utf8(c.name), joined(c, utf8(c.value)), top + 40);
            top += 80;
        }
        page->addChild(std::move(band));
    }

    static void addMemo(Band& band, const QString& name, const QString& text, double top)
    {
        auto memo = std::make_unique<MemoView>(name);
        memo->setGeometry(100, top, 600, 24);
        memo->setText(text);
        memo->setFontFamily(QStringLiteral("Arial"));
        memo->setFontHeight(-19);
        memo->setHAlign(MemoView::HAlign::Right);
        band.addChild(std::move(memo));
    }

    MemoryRowSource m_rows;
    Report m_report;
};

} // namespace

TEST_F(ValueDirectionTest, InsertedValuesKeepTheirOrderTypedTextFollowsTheAlgorithm)
{
    const QString path = testsupport::freshFolder(QStringLiteral("value-direction")) + QStringLiteral("/ticket.pdf");
    m_report.exportPdf(path);
    const QString text = testsupport::pdfText(path);

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString inserted = lineWith(text, utf8(c.caption), 0);
        const QString typed = lineWith(text, utf8(c.caption), 1);
        EXPECT_TRUE(inserted.contains(utf8(c.value))) << inserted.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(typed.contains(utf8(c.typedReading))) << typed.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ValueDirectionTest, OnlyValuesInsideDrawnTextAreIsolated)
{
    // A memo that is one value alone and a QR payload built from an expression: neither has text
    // around its value, and the payload must stay exactly the characters a scanner reads.
    auto* band = m_report.findObject<Band>(QStringLiteral("TicketFieldBand"));
    addMemo(*band, QStringLiteral("valueAlone"), QStringLiteral("[frxDBDataset1.\"date\"]"), 400);
    auto qr = std::make_unique<QrView>(QStringLiteral("TicketBarcode"));
    qr->setGeometry(100, 440, 84, 84);
    qr->setText(QStringLiteral("KV;D1;[frxDBDataset1.\"date\"]"));
    band->addChild(std::move(qr));
    m_report.prepare();

    QStringList expected;
    for (const Case& c : kCases) {
        expected << joined(c, QChar(0x2068) + utf8(c.value) + QChar(0x2069)) << joined(c, utf8(c.value));
    }
    expected << QStringLiteral("2026-12-13");
    QStringList drawn;
    QString payload;
    for (const PreparedItem& item : m_report.prepared().pages.at(0).items) {
        if (const auto* memo = std::get_if<TextItem>(&item)) {
            drawn << memo->text;
        } else if (const auto* symbol = std::get_if<QrItem>(&item)) {
            payload = symbol->text;
        }
    }
    EXPECT_EQ(drawn.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(payload, QStringLiteral("KV;D1;2026-12-13"));
}
