// The text a reader gets back from a PDF (pdftotext) is the memo's own text, whatever face draws it:
// ligatures, shared digit shapes and marks included.
//
// How pdftotext reads the rows back: every line comes out in logical order (Arabic from its first
// letter, Latin and digits inside it in their own order), wrapped in the embedding controls
// U+202A/U+202B ... U+202C, which the reader helper removes along with the other bidi controls.
// Arabic words come back as their letters; a lam-alef or "الله" drawn as a glyph of its own comes
// back as its compatibility ligature where the font maps it, so both sides are compared after NFKC
// (words read as typed are proven without NFKC further down). Marks
// (harakat, shadda) come back, but a reader may put a mark before or after its letter, and the
// shadda-with-fatha presentation form folds to a blank and two marks: words with marks are compared
// letter for letter with the marks set aside, and then the marks as a multiset.

#include "reportfixtures.h"

#include "platform/report/output/exporter.h"
#include "platform/report/output/pagepainter.h"
#include "support/readers.h"
#include "support/testenvironment.h"

#include <QFontDatabase>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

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

namespace {

// The words of a ticket's labels and captions, as typed: without a glyph of their own for a whole
// word, without marks.
const char* const kTypedWords[] = {
    "نسخة مكررة", "الأصل", "نسخة 2", "رقم البطاقة", "الوزن الصافي", "أحمد محمد العلي", "يدوي", "شركة الخليج للنقل",
};

// pdftotext's lines as they are, only the embedding controls it wraps them in taken away.
QStringList rawLines(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    QStringList lines;
    for (QString line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        line.remove(controls);
        if (!line.trimmed().isEmpty()) {
            lines << line.trimmed();
        }
    }
    return lines;
}

} // namespace

// A search for a word as typed finds it in a kept PDF: the text layer holds the letters, not the
// presentation forms the Arabic faces name their glyphs by, in every face and weight a ticket uses.
TEST(PdfTextLayerTypedTest, ArabicWordsReadBackAsTyped)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("pdftyped"));
    for (const char* face : {"Arial", "Noto Naskh Arabic", "Noto Sans Arabic", "DejaVu Sans"}) {
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(std::string(face) + (bold ? " bold" : " regular"));
            Report report;
            firstPage(report)->setMarginsMm(0, 0, 0, 0);
            Band* band = addBand(report, QStringLiteral("Title"), Band::Type::ReportTitle, 0, 600);
            double top = 20;
            int n = 0;
            for (const char* word : kTypedWords) {
                MemoView* memo = addMemo(band, QStringLiteral("Word%1").arg(++n), QString::fromUtf8(word), 40, top, 700, 30);
                memo->setFontFamily(QString::fromUtf8(face));
                memo->setFontHeight(-19);
                memo->setFontStyle(bold ? MemoView::Bold : 0);
                memo->setHAlign(MemoView::HAlign::Center);
                top += 40;
            }
            const QString path = folder + QStringLiteral("/%1%2.pdf")
                                              .arg(QString::fromUtf8(face).remove(QLatin1Char(' ')),
                                                   bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
            report.exportPdf(path);
            const QStringList lines = rawLines(path);
            ASSERT_EQ(lines.size(), qsizetype(std::size(kTypedWords))) << lines.join(QLatin1Char('\n')).toStdString();
            for (std::size_t i = 0; i < std::size(kTypedWords); ++i) {
                EXPECT_EQ(lines[qsizetype(i)].toStdString(), std::string(kTypedWords[i]));
            }
        }
    }
}

namespace {

// The faces a PDF embeds, by their names without the subset prefix, as pdffonts lists them.
QStringList embeddedFaces(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(p.waitForFinished(30000));
    QStringList faces;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(QLatin1Char(' '), 0, 0);
        if (name.size() > 7 && name[6] == QLatin1Char('+')) {
            name = name.mid(7);
        }
        faces << name;
    }
    faces.sort();
    return faces;
}

// Each page of a PDF as poppler rasterizes it, in grey.
QList<QImage> rasterized(const QString& path)
{
    const QString prefix = path + QStringLiteral("-page");
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"),
                                                              QStringLiteral("-gray"), path, prefix}),
              0);
    QList<QImage> pages;
    for (int n = 1;; ++n) {
        QImage page(prefix + QStringLiteral("-%1.pgm").arg(n));
        if (page.isNull()) {
            page = QImage(prefix + QStringLiteral("-0%1.pgm").arg(n));
        }
        if (page.isNull()) {
            break;
        }
        pages << page;
    }
    return pages;
}

} // namespace

// Values inserted into a memo's text are wrapped in bidi isolates that none of the memo's faces
// has. The PDF embeds no face just for them, the values read back, and the page looks exactly as it
// does when every line is drawn whole (an underlined line is drawn whole).
TEST(PdfTextLayerFacesTest, InsertedValuesCostNoFaceOfTheirOwnAndLookTheSame)
{
    const struct {
        const char* text;
        const char* expected;
        int style;
    } memos[] = {
        {"رقم السيارة [vPlate]", "رقم السيارة ABC 123", 0},
        {"[vClient]", "شركة الأمل للنقل", MemoView::Bold},
        {"الوزن [vPlate] كغ", "الوزن ABC 123 كغ", MemoView::Underline},
    };
    const QString folder = testsupport::freshFolder(QStringLiteral("pdffaces"));
    for (const bool underlined : {false, true}) {
        SCOPED_TRACE(underlined ? "with an underlined memo" : "without decorations");
        Report report;
        firstPage(report)->setMarginsMm(0, 0, 0, 0);
        report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vPlate"), QStringLiteral("'ABC 123'"));
        report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vClient"),
                               QStringLiteral("'شركة الأمل للنقل'"));
        Band* band = addBand(report, QStringLiteral("Title"), Band::Type::ReportTitle, 0, 600);
        const std::size_t count = underlined ? std::size(memos) : std::size(memos) - 1;
        for (std::size_t i = 0; i < count; ++i) {
            MemoView* memo = addMemo(band, QStringLiteral("Memo%1").arg(i + 1), QString::fromUtf8(memos[i].text), 40,
                                     20 + 50 * double(i), 700, 30);
            memo->setFontFamily(QStringLiteral("Arial"));
            memo->setFontHeight(-21);
            memo->setFontStyle(memos[i].style);
            memo->setHAlign(MemoView::HAlign::Right);
        }
        const QString path = folder + (underlined ? QStringLiteral("/underlined.pdf") : QStringLiteral("/plain.pdf"));
        report.exportPdf(path);

        if (!underlined) {
            for (const QString& face : embeddedFaces(path)) {
                EXPECT_TRUE(face.startsWith(QStringLiteral("LiberationSans")) ||
                            face.startsWith(QStringLiteral("NotoNaskhArabic")))
                    << face.toStdString() << " is embedded, though the memos' faces draw every letter";
            }
        }
        QStringList lines = testsupport::pdfText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        ASSERT_EQ(lines.size(), qsizetype(count)) << lines.join(QLatin1Char('\n')).toStdString();
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(normalized(lines[qsizetype(i)]), normalized(QString::fromUtf8(memos[i].expected)))
                << lines[qsizetype(i)].toStdString();
        }

        // The same page with every line drawn whole, straight onto a PDF of the same size.
        const QString whole = path + QStringLiteral(".whole.pdf");
        {
            QPdfWriter writer(whole);
            const PreparedPage& page = report.prepared().pages.front();
            writer.setResolution(1200);
            writer.setPageSize(QPageSize(QSizeF(page.width * 72.0 / 96.0, page.height * 72.0 / 96.0),
                                         QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            painter.scale(1200 / 96.0, 1200 / 96.0);
            PagePainter::paint(painter, page);
        }
        const QList<QImage> drawn = rasterized(path);
        const QList<QImage> expected = rasterized(whole);
        ASSERT_EQ(drawn.size(), 1);
        ASSERT_EQ(expected.size(), 1);
        EXPECT_TRUE(drawn.front() == expected.front()) << "the page looks different";
    }
}
