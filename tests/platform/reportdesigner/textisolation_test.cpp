// What the program puts into a translated sentence (a path, a name, an expression, a number, a
// cause) keeps its own order: every argument given to a translated text goes through one of the
// isolating helpers of common/textutil.h. Read from the sources, so that a new message cannot
// forget it. Also the reviewer's page: with MORVENDA_TRANSLATION_REVIEW=FILE.html this test program
// writes every translated text with sample arguments filled in, English beside Arabic, as the
// program shows them, and the same page as a PDF laid out by the toolkit (scripts/translation-review.sh).

#include "common/textutil.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The index of the bracket that closes the one at `open`, skipping quoted text; -1 when none.
qsizetype closing(const QString& text, qsizetype open)
{
    // Depth counts only round brackets and starts at `open` itself, so text.at(open) must be the
    // '(' whose partner is wanted; for "f(a, \")\")" and open 1 the quoted ')' is skipped and the
    // index of the last ')' comes back.
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // A backslash inside quoted text skips the character after it, so an escaped quote
            // such as \" does not end the quoted text.
            if (c == QLatin1Char('\\')) {
                ++i;
            } else if (c == quote) {
                quote = QChar();
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The index of the bracket that opens the one closing at `close`, skipping quoted text; -1 when none.
qsizetype opening(const QString& text, qsizetype close)
{
    // Walks backwards from `close`, which must hold the ')' so that depth starts at 1; only double
    // quotes are tracked here, and a quote preceded by a backslash does not toggle `quoted`.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = close; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') && (i == 0 || text.at(i - 1) != QLatin1Char('\\'))) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char(')')) {
            ++depth;
        } else if (c == QLatin1Char('(') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Splits the inside of an argument list at commas that are outside quotes and nested round
// brackets, trimming each piece: "a, f(b, c), \"x,y\"" gives "a", "f(b, c)" and "\"x,y\"". An
// empty list still yields one empty piece.
QStringList topLevelArguments(const QString& list)
{
    QStringList parts;
    int depth = 0;
    QChar quote;
    QString current;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (!quote.isNull()) {
            // The escaped character is copied along with its backslash and then skipped, so an
            // escaped quote neither ends the quoted text nor gets judged as a comma.
            if (c == QLatin1Char('\\') && i + 1 < list.size()) {
                current += c;
                current += list.at(++i);
                continue;
            }
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts.append(current.trimmed());
            current.clear();
            continue;
        }
        // Brackets and quotes stay in the piece; only a top-level comma is dropped from it.
        current += c;
    }
    parts.append(current.trimmed());
    return parts;
}

// The call a chain of .arg() hangs on: "QCoreApplication::translate", "texts::cannotOpen", ...
QString receiverOf(const QString& text, qsizetype dot)
{
    // `dot` is the index of ".arg(", so the search starts on the character just before it, which
    // must be the ')' of the call the chain hangs on.
    qsizetype end = dot - 1;
    for (;;) {
        while (end >= 0 && text.at(end).isSpace()) {
            --end;
        }
        // Anything other than ')' before the dot (a variable, a literal) gives an empty name,
        // which the test treats as not translated.
        if (end < 0 || text.at(end) != QLatin1Char(')')) {
            return {};
        }
        const qsizetype open = opening(text, end);
        if (open < 0) {
            return {};
        }
        qsizetype start = open;
        // Letters, digits, '_' and ':' are taken together so that a qualified name such as
        // texts::cannotOpen comes back whole.
        while (start > 0 && (text.at(start - 1).isLetterOrNumber() || text.at(start - 1) == QLatin1Char('_') ||
                             text.at(start - 1) == QLatin1Char(':'))) {
            --start;
        }
        const QString name = text.mid(start, open - start);
        // For "texts::x(a).arg(b).arg(c)" seen from the second ".arg", the name first found is
        // "arg"; start - 2 lands on the ')' of texts::x(a), and the next pass returns "texts::x".
        if (name == QLatin1String("arg") && start > 0 && text.at(start - 1) == QLatin1Char('.')) {
            end = start - 2; // an earlier .arg() of the same chain
            continue;
        }
        return name;
    }
}

TEST(TextIsolationTest, EveryArgumentOfATranslatedTextIsIsolated)
{
    // Arguments of the sentence's own language need nothing: a kind's name in an undo step's name,
    // a count in a group's heading, the zoom in per cent.
    const QStringList sameLanguage = {QStringLiteral("texts::stepInsert"), QStringLiteral("texts::checkGroup"),
                                      QStringLiteral("texts::statusZoom")};
    // A text of the translation itself reads in the sentence's own language.
    const QRegularExpression helper(
        QStringLiteral("^(common::(isolated|leftToRight|isolatedWhenRightToLeft|"
                       "leftToRightWhenRightToLeft)|shown|QCoreApplication::translate)\\("));
    QStringList faults;
    int checked = 0;
    for (const char* folder : {"src/platform/report", "src/platform/reportdesigner", "src/designer", "src/ticket"}) {
        QDirIterator files(testsupport::sourceDir() + QLatin1Char('/') + QLatin1StringView(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            // Every ".arg(" is visited on its own, so each link of a chain has its arguments
            // checked, and each resolves to the same receiver.
            for (qsizetype at = text.indexOf(QLatin1String(".arg(")); at >= 0;
                 at = text.indexOf(QLatin1String(".arg("), at + 1)) {
                const QString receiver = receiverOf(text, at);
                // A text counts as translated when its receiver ends in "translate" or is a
                // texts:: function outside `sameLanguage`.
                const bool translated =
                    receiver.endsWith(QLatin1String("translate")) ||
                    (receiver.startsWith(QLatin1String("texts::")) && !sameLanguage.contains(receiver));
                if (!translated) {
                    continue;
                }
                // ".arg(" has its '(' four characters after the dot, so `open` is that bracket and
                // `list` is what lies between it and its partner.
                const qsizetype open = at + 4;
                const QString list = text.mid(open + 1, closing(text, open) - open - 1);
                for (const QString& argument : topLevelArguments(list)) {
                    ++checked;
                    // The pattern is anchored only at the start, so an argument passes when it
                    // begins with a call to one of the helpers.
                    if (!helper.match(argument).hasMatch()) {
                        faults.append(QStringLiteral("%1:%2: %3")
                                          .arg(path.mid(testsupport::sourceDir().size() + 1))
                                          .arg(text.left(at).count(QLatin1Char('\n')) + 1)
                                          .arg(argument));
                    }
                }
            }
        }
    }
    // A wrong source folder would find nothing and leave `faults` empty, so a minimum count keeps
    // the test from passing without reading anything.
    EXPECT_GT(checked, 100) << "the sources were not read";
    EXPECT_TRUE(faults.isEmpty()) << "not isolated:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// One message of the translation source file, with the fields the review page needs to look up its
// translation.
struct Entry {
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
};

// The XML is read as a flat stream: each element named "name" sets the context for the messages
// after it, each <message> opens a new entry, and the <source> and <comment> that follow fill that
// last entry. A file that cannot be opened gives no entries.
std::vector<Entry> entriesOf(const QString& path)
{
    std::vector<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entries.push_back(
                {context, {}, {}, xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")});
        } else if (xml.name() == QLatin1String("source")) {
            entries.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            entries.back().comment = xml.readElementText();
        }
    }
    return entries;
}

// A sample for argument n of a text, as the program fills it: a path, an expression, a name, a number.
QString sampleArgument(const QString& source, int n)
{
    // The sample is chosen from up to 24 lowercased characters before the first "%n" marker and 12
    // after it, tried in order: path, expression, number, cause, and a name otherwise. For "Line
    // %1" the text before ends with "line ", so the sample is the number -12.5.
    const QString marker = QLatin1Char('%') + QString::number(n);
    const qsizetype at = source.indexOf(marker);
    const QString before = source.left(at).right(24).toLower();
    const QString after = source.mid(at + marker.size(), 12).toLower();
    if (before.contains(QLatin1String("folder")) || before.contains(QLatin1String("template ")) ||
        before.contains(QLatin1String(" to ")) || before.contains(QLatin1String("kept as")) ||
        before.contains(QLatin1String("manual is")) || before.contains(QLatin1String("looked for")) ||
        before.contains(QLatin1String("write ")) || after.startsWith(QLatin1String(" already exists"))) {
        // Samples go through the same isolating helpers the program's arguments must use, so the
        // page shows them as the program would.
        return common::leftToRight(QStringLiteral("/tmp/kestrova/Dalvoren/Kestrova/ticket_templates/وزن-1.tkt"));
    }
    if (before.endsWith(QLatin1String(" in \"")) || before.contains(QLatin1String("unexpected"))) {
        return common::leftToRight(QStringLiteral("[frxDBDataset1.\"TrkPlate\"] + )"));
    }
    if (after.startsWith(QLatin1String(" mm")) || after.startsWith(QLatin1String(" dpi")) ||
        after.startsWith(QLatin1String(" pixels")) || after.startsWith(QLatin1String(" of ")) ||
        before.endsWith(QLatin1String("page ")) || before.endsWith(QLatin1String("than ")) ||
        before.endsWith(QLatin1String("format ")) || after.startsWith(QLatin1String(" bytes")) ||
        after.startsWith(QLatin1String(" x ")) || before.endsWith(QLatin1String("x ")) ||
        before.endsWith(QLatin1String("level ")) || before.endsWith(QLatin1String("version ")) ||
        before.endsWith(QLatin1String("zoom ")) || before.endsWith(QLatin1String("number ")) ||
        after.startsWith(QLatin1String(" deep")) || before.endsWith(QLatin1String("between 1 and ")) ||
        before.endsWith(QLatin1String("line ")) || before.endsWith(QLatin1String("column "))) {
        return common::isolated(QStringLiteral("-12.5"));
    }
    // Text after a colon or at the start of a line takes a cause, such as an error message.
    if (before.endsWith(QLatin1String(": ")) || before.endsWith(QLatin1String("\n"))) {
        return common::isolated(QStringLiteral("Unable to complete network request to host \"db.local\"."));
    }
    return common::isolated(QStringLiteral("mmPlate (لوحة)"));
}

QString filled(QString text, const QString& source, int count)
{
    // "%n" is replaced first, with the plural count; it is -1 for texts without plural forms.
    text.replace(QLatin1String("%n"), QString::number(count));
    for (int n = 1; n <= 10; ++n) {
        // Markers are looked up in the English source, so the translation gets exactly the
        // source's arguments, in whatever order it places them.
        if (source.contains(QLatin1Char('%') + QString::number(n))) {
            // In "%%1(?!\\d)".arg(n) the "%1" is the part replaced, so for n = 2 the pattern is
            // "%2(?!\d)"; the lookahead keeps "%1" from matching the start of "%10".
            text.replace(QRegularExpression(QStringLiteral("%%1(?!\\d)").arg(n)), sampleArgument(source, n));
        }
    }
    return text;
}

// Escaping comes first, so the "<br>" added for each newline is the only markup in the cell.
QString htmlOf(const QString& text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

// This writes the review page and asserts nothing about the texts themselves; it runs only when
// the variable names an output file.
TEST(TextIsolationTest, ReviewPageOfEveryTranslatedText)
{
    const QString output = qEnvironmentVariable("MORVENDA_TRANSLATION_REVIEW");
    if (output.isEmpty()) {
        GTEST_SKIP() << "MORVENDA_TRANSLATION_REVIEW names the page to write (scripts/translation-review.sh)";
    }
    QTranslator arabic;
    // Translations come from the compiled catalogue in the :/i18n resources, while the list of
    // texts, their contexts, comments and plural flags comes from the source file.
    ASSERT_TRUE(arabic.load(QStringLiteral("morvenda_ar"), QStringLiteral(":/i18n")));
    const std::vector<Entry> entries =
        entriesOf(testsupport::sourceDir() + QStringLiteral("/translations/morvenda_ar.ts"));
    ASSERT_FALSE(entries.empty());
    QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Morvenda: Arabic texts</title><style>"
                       "body{font-family:'Noto Sans Arabic','DejaVu Sans',sans-serif}table{border-collapse:collapse}"
                       "td,th{border:1px solid #bbb;padding:4px 8px;vertical-align:top}td.ar{text-align:right}"
                       "small{color:#777}</style></head><body><h1>Morvenda: every translated text, as shown</h1>"
                       "<p>Sample arguments: a path, an expression, a name, a number, a cause; counts 0, 1, 2, 3, 11 "
                       "and 100. Arabic cells read right to left, as the designer lays them out.</p><table>"
                       "<tr><th>Context</th><th>English</th><th>العربية</th></tr>");
    for (const Entry& e : entries) {
        const QByteArray context = e.context.toUtf8();
        const QByteArray source = e.source.toUtf8();
        const QByteArray comment = e.comment.toUtf8();
        // A plural text is shown once for each of the counts 0, 1, 2, 3, 11 and 100, one count per
        // Arabic plural form; any other text is shown once.
        const QList<int> counts = e.numerus ? QList<int>{0, 1, 2, 3, 11, 100} : QList<int>{-1};
        for (const int n : counts) {
            // An empty comment is passed as nullptr, so texts without a disambiguation are looked
            // up without one; an untranslated text shows its English source in the Arabic column.
            const QString translated = arabic.translate(context.constData(), source.constData(),
                                                        comment.isEmpty() ? nullptr : comment.constData(), n);
            page += QStringLiteral("<tr><td><small>%1</small></td><td dir=\"ltr\">%2</td><td class=\"ar\" dir=\"rtl\" "
                                   "align=\"right\">%3</td></tr>")
                        .arg(e.context.toHtmlEscaped(), htmlOf(filled(e.source, e.source, n)),
                             htmlOf(filled(translated.isEmpty() ? e.source : translated, e.source, n)));
        }
    }
    page += QStringLiteral("</table></body></html>\n");
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(page.toUtf8());
    // The same page as the toolkit lays it out, which is how the designer shows these texts
    // (browsers differ in how they treat the isolates).
    QTextDocument document;
    document.setHtml(page);
    // The PDF is written beside the HTML with the same complete base name, so "out/review.html"
    // also yields "out/review.pdf".
    QPdfWriter pdf(QFileInfo(output).path() + QLatin1Char('/') + QFileInfo(output).completeBaseName() +
                   QStringLiteral(".pdf"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    document.print(&pdf);
}

} // namespace
