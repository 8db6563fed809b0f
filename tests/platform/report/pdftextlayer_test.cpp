// The text a reader gets back from a PDF (pdftotext) is the memo's own text, whatever face draws it:
// ligatures, shared digit shapes and marks included.
//
// How pdftotext reads the rows back: every line comes out in logical order (Arabic from its first
// letter, Latin and digits inside it in their own order), wrapped in the embedding controls
// U+202A/U+202B ... U+202C, which the reader helper removes along with the other bidi controls.
// Arabic letters come back as presentation forms (U+FExx) and lam-alef and "الله" as their
// compatibility ligatures where the font maps them, so both sides are compared after NFKC. Marks
// (harakat, shadda) come back, but a reader may put a mark before or after its letter, and the
// shadda-with-fatha presentation form folds to a blank and two marks: words with marks are compared
// letter for letter with the marks set aside, and then the marks as a multiset.

#include "reportfixtures.h"

#include "platform/report/exporter.h"
#include "support/readers.h"
#include "support/testenvironment.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <algorithm>

using namespace report;
using namespace reporttest;

namespace {

struct Row {
    const char* name;
    const char* text;
    bool marks = false; // compare letters in order and marks as a multiset
};

// Each ligature form, digits of three kinds, mixed lines, Latin ligatures, the ticket's captions.
const Row kRows[] = {
    {"lamAlef", "لا سلام إلا"},
    {"lamAlefHamzaAbove", "الأجرة الأمل"},
    {"lamAlefHamzaBelow", "الإمارات لإ"},
    {"lamAlefMadda", "الآن لآلئ"},
    {"allah", "الله عبد الله"},
    {"tatweel", "مـــحمد الـــوزن"},
    {"arabicIndicDigits", "الوزن ٠١٢٣٤٥٦٧٨٩"},
    {"easternArabicIndicDigits", "الوزن ۰۱۲۳۴۵۶۷۸۹"},
    {"europeanDigitsInArabic", "الوزن الصافي 12500 كغ"},
    {"mixedArabicLatin", "شركة الأمل ABC 123 للنقل"},
    {"latinLigatures", "fine flow office"},
    {"ticketCaptions", "الوزن الصافي الأجرة تاريخ الوزن الفارغ"},
    {"harakat", "مُحَمَّد السَّلَامُ عَلَيْكُمْ", true},
    {"shaddaOnLamAlef", "الْأَلَّا إِلَّا", true},
};

bool isMark(QChar c)
{
    return c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining;
}

// pdftotext moves the blank between a left-to-right run (digits, Latin) and the Arabic that follows
// it to the run's other side ("الصافي 12500 كغ" reads "الصافي  12500كغ"), so lines are compared with
// their blanks set aside; the characters and their order are compared exactly.
QString normalized(const QString& text)
{
    QString kept;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC)) {
        if (!c.isSpace()) {
            kept.append(c);
        }
    }
    return kept;
}

QString letters(const QString& text)
{
    QString kept;
    for (const QChar c : normalized(text)) {
        if (!isMark(c) && !c.isSpace()) {
            kept.append(c);
        }
    }
    return kept;
}

QString marks(const QString& text)
{
    QString kept;
    for (const QChar c : normalized(text)) {
        if (isMark(c)) {
            kept.append(c);
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

// One memo a row, one row a line, in the face given (Latin falls back as the engine's font list says).
QStringList readBackRows(const QString& face, bool bold)
{
    Report report;
    firstPage(report)->setMarginsMm(0, 0, 0, 0);
    Band* band = addBand(report, QStringLiteral("Title"), Band::Type::ReportTitle, 0, 1000);
    double top = 20;
    int n = 0;
    for (const Row& row : kRows) {
        MemoView* memo = addMemo(band, QStringLiteral("Row%1").arg(++n), QString::fromUtf8(row.text), 40, top, 700, 30);
        memo->setFontFamily(face);
        memo->setFontHeight(-21);
        memo->setFontStyle(bold ? MemoView::Bold : 0);
        memo->setHAlign(MemoView::HAlign::Right);
        top += 40;
    }
    const QString path = testsupport::freshFolder(QStringLiteral("pdftext")) + QStringLiteral("/rows.pdf");
    report.exportPdf(path);
    return testsupport::pdfText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class PdfTextLayerTest : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(PdfTextLayerTest, EveryRowReadsBackAsItsText)
{
    const QString face = QString::fromUtf8(std::get<0>(GetParam()));
    ASSERT_TRUE(QFontDatabase::families().contains(face)) << "font not installed: " << face.toStdString();
    QStringList lines = readBackRows(face, std::get<1>(GetParam()));
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    ASSERT_EQ(lines.size(), qsizetype(std::size(kRows))) << lines.join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        const QString expected = QString::fromUtf8(row.text);
        const QString got = lines[qsizetype(i)];
        if (row.marks) {
            EXPECT_EQ(letters(got), letters(expected)) << row.name << ": " << got.toStdString();
            EXPECT_EQ(marks(got), marks(expected)) << row.name << ": " << got.toStdString();
        } else {
            EXPECT_EQ(normalized(got), normalized(expected)) << row.name << ": " << got.toStdString();
        }
    }
}

// The faces the engine's font list may draw Arabic with (the first two in its order, DejaVu Sans
// where the system falls back to it), regular and bold as the ticket's data and captions use them.
INSTANTIATE_TEST_SUITE_P(Faces, PdfTextLayerTest,
                         ::testing::Combine(::testing::Values("Noto Naskh Arabic", "Noto Sans Arabic", "DejaVu Sans"),
                                            ::testing::Bool()),
                         [](const auto& row) {
                             QString name = QString::fromUtf8(std::get<0>(row.param));
                             name.remove(QLatin1Char(' '));
                             return (name + (std::get<1>(row.param) ? QStringLiteral("Bold")
                                                                      : QStringLiteral("Regular")))
                                 .toStdString();
                         });
