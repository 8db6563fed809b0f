#include "platform/report/output/pdftextlayer.h"

#include <QGlyphRun>
#include <QMutex>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <numeric>

namespace report {

namespace {

// Characters the reader never sees as text of their own: bidi controls (values inserted into memo
// text are wrapped in isolates), joiners, the line separator.
bool isInvisible(QChar c)
{
    return c.category() == QChar::Other_Format || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isMark(QChar c)
{
    return c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing;
}

// Arabic faces map their contextual glyphs to the presentation-form code points, and Qt names a glyph
// by the first code point that maps to it: a word would read back as U+FExx characters, which a
// search for the letters as typed never finds. Such glyphs carry their text like the unmapped ones.
bool isPresentationForm(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

bool holdsPresentationForms(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isPresentationForm);
}

// What a reader compares: the compatibility form (presentation forms and ligature code points fold
// back to letters) with whitespace and invisible characters set aside, as a sorted multiset, since
// a reader may list a mark before or after its letter.
QString comparable(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text.normalized(QString::NormalizationForm_KC)) {
        if (!c.isSpace() && !isInvisible(c)) {
            kept.append(c);
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

// The character each glyph of a font reads back as in Qt's PDF output: the first code point of the
// Basic Multilingual Plane that the font's character map gives that glyph. Fonts do not change while
// the program runs, so each face is scanned once.
using ReverseMap = QHash<quint32, char16_t>;

std::shared_ptr<const ReverseMap> reverseMapOf(const QRawFont& font)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const ReverseMap>> known;
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n') +
                        QString::number(font.weight()) + QLatin1Char('\n') + QString::number(int(font.style()));
    QMutexLocker lock(&mutex);
    if (const auto found = known.constFind(key); found != known.cend()) {
        return *found;
    }
    QString all;
    all.reserve(0xFFFF);
    for (char16_t uc = 1; uc != 0; ++uc) {
        if (!QChar::isSurrogate(uc)) {
            all.append(QChar(uc));
        }
    }
    const QList<quint32> glyphs = font.glyphIndexesForString(all);
    auto map = std::make_shared<ReverseMap>();
    for (qsizetype i = 0; i < glyphs.size() && i < all.size(); ++i) {
        if (glyphs[i] != 0 && !map->contains(glyphs[i])) {
            map->insert(glyphs[i], all[i].unicode());
        }
    }
    known.insert(key, map);
    return map;
}

QString readBack(const ReverseMap& map, quint32 glyph)
{
    const char16_t uc = map.value(glyph, 0);
    return uc ? QString(QChar(uc)) : QString();
}

// Qt places glyphs in 1/64 of a unit, the PDF writes them from there: a few hundredths apart at most,
// far less than any glyph's advance.
// The text a span carries. Where the span is one glyph and one compatibility character stands for
// the whole text (the lam-alef ligatures, "fi"), that character: every reader places a single
// character the same way. A word of several glyphs keeps its letters ("محمد" is not U+FDF4).
// Otherwise the characters in the order they stand on the line: readers spread a span's characters
// over its glyphs from left to right and then read a right-to-left line from its right end, so a
// right-to-left span lists its characters from the left (pdftotext reads it back in logical order).
QString spanText(const QString& text, bool rightToLeft, bool oneGlyph)
{
    static const QHash<QString, QChar> ligatures = [] {
        QHash<QString, QChar> map;
        for (char16_t uc = 0xFB00; uc <= 0xFEFC; ++uc) {
            const QString single(QChar{uc});
            const QString folded = single.normalized(QString::NormalizationForm_KC);
            if (folded.size() > 1 && !folded.contains(QLatin1Char(' ')) && !map.contains(folded)) {
                map.insert(folded, QChar(uc));
            }
        }
        return map;
    }();
    if (const auto found = ligatures.constFind(text); oneGlyph && found != ligatures.cend()) {
        return QString(*found);
    }
    if (!rightToLeft) {
        return text;
    }
    QString reversed;
    reversed.reserve(text.size());
    for (qsizetype i = text.size(); i > 0; --i) {
        if (QChar::isLowSurrogate(text[i - 1].unicode()) && i > 1) {
            reversed += text[i - 2];
            reversed += text[i - 1];
            --i;
        } else {
            reversed += text[i - 1];
        }
    }
    return reversed;
}

bool samePoint(const QPointF& a, const QPointF& b, double tolerance = 0.01)
{
    return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance;
}

int findRoot(std::vector<int>& parent, int i)
{
    while (parent[std::size_t(i)] != i) {
        parent[std::size_t(i)] = parent[std::size_t(parent[std::size_t(i)])];
        i = parent[std::size_t(i)];
    }
    return i;
}

} // namespace

struct PdfTextLayer::LineRuns {
    std::shared_ptr<const QTextLayout> keepAlive;
    std::vector<Run> runs; // only runs with spans; positions relative to the layout's origin
};

PdfTextLayer::PdfTextLayer() = default;
PdfTextLayer::~PdfTextLayer() = default;

void PdfTextLayer::beginPage()
{
    m_pages.emplace_back();
}

void PdfTextLayer::addLine(const std::shared_ptr<const QTextLayout>& layout, int lineIndex, const QPointF& origin)
{
    if (m_pages.empty()) {
        beginPage();
    }
    const auto key = qMakePair(layout.get(), lineIndex);
    auto found = m_analysed.constFind(key);
    if (found == m_analysed.cend()) {
        found = m_analysed.insert(key, analyse(layout, lineIndex));
    }
    for (Run run : (*found)->runs) {
        run.start += origin;
        m_pages.back().push_back(std::move(run));
    }
}

std::shared_ptr<const PdfTextLayer::LineRuns> PdfTextLayer::analyse(const std::shared_ptr<const QTextLayout>& layout,
                                                                     int lineIndex)
{
    auto result = std::make_shared<LineRuns>();
    result->keepAlive = layout;
    const QTextLine line = layout->lineAt(lineIndex);
    const QString text = layout->text();
    const int start = line.textStart();
    const int end = start + line.textLength();
    const QList<QGlyphRun> runs = line.glyphRuns();

    // Most lines read back whole; only the others are examined character by character.
    std::vector<std::shared_ptr<const ReverseMap>> maps;
    QString shown;
    for (const QGlyphRun& run : runs) {
        maps.push_back(reverseMapOf(run.rawFont()));
        for (const quint32 glyph : run.glyphIndexes()) {
            shown += readBack(*maps.back(), glyph);
        }
    }
    // A bracket in right-to-left text is drawn with its mirror image's glyph, which reads back as
    // the other bracket: such lines are examined too.
    const QString own = text.mid(start, end - start);
    const bool mirrored = std::any_of(runs.begin(), runs.end(), [](const QGlyphRun& r) { return r.isRightToLeft(); }) &&
                          std::any_of(own.begin(), own.end(), [](QChar c) { return c.hasMirrored(); });
    if (!mirrored && !std::any_of(own.begin(), own.end(), isMark) && !holdsPresentationForms(shown) &&
        comparable(shown) == comparable(own)) {
        return result;
    }

    // Every glyph of the line as a node; a character joins the glyphs it is drawn with.
    std::vector<int> firstNode;
    int nodes = 0;
    for (const QGlyphRun& run : runs) {
        firstNode.push_back(nodes);
        nodes += int(run.glyphIndexes().size());
    }
    std::vector<int> parent(static_cast<std::size_t>(nodes));
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<std::vector<int>> charsOfNode(static_cast<std::size_t>(nodes));
    for (int c = start; c < end; ++c) {
        const int length = QChar::isHighSurrogate(text[c].unicode()) && c + 1 < end ? 2 : 1;
        if (isInvisible(text[c])) {
            c += length - 1;
            continue;
        }
        int firstOfChar = -1;
        for (const QGlyphRun& part : line.glyphRuns(c, length)) {
            const QList<quint32> glyphs = part.glyphIndexes();
            const QList<QPointF> positions = part.positions();
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                for (qsizetype r = 0; r < runs.size(); ++r) {
                    if (runs[r].rawFont() != part.rawFont()) {
                        continue;
                    }
                    const QList<quint32> all = runs[r].glyphIndexes();
                    const QList<QPointF> at = runs[r].positions();
                    for (qsizetype i = 0; i < all.size(); ++i) {
                        if (all[i] != glyphs[g] || !samePoint(at[i], positions[g])) {
                            continue;
                        }
                        const int node = firstNode[std::size_t(r)] + int(i);
                        charsOfNode[std::size_t(node)].push_back(c);
                        if (firstOfChar < 0) {
                            firstOfChar = node;
                        } else {
                            parent[std::size_t(findRoot(parent, node))] = findRoot(parent, firstOfChar);
                        }
                    }
                }
            }
        }
        c += length - 1;
    }

    // Clusters: glyphs joined through shared characters, with the characters they stand for.
    std::map<int, std::vector<int>> clusters;
    for (int node = 0; node < nodes; ++node) {
        if (!charsOfNode[std::size_t(node)].empty()) {
            clusters[findRoot(parent, node)].push_back(node);
        }
    }
    // Glyph ranges of a run that need their text, with the characters (indexes into the text).
    struct Pending {
        int first;
        int last;
        std::vector<int> chars;
    };
    std::map<std::size_t, std::vector<Pending>> pending;
    const auto runOf = [&](int node) {
        return std::size_t(std::upper_bound(firstNode.begin(), firstNode.end(), node) - firstNode.begin() - 1);
    };
    const auto textOf = [&](const std::vector<int>& chars) {
        QString out;
        for (const int c : chars) {
            out += text[c];
            if (QChar::isHighSurrogate(text[c].unicode()) && c + 1 < end) {
                out += text[c + 1];
            }
        }
        return out;
    };
    for (const auto& [root, members] : clusters) {
        std::vector<int> chars;
        QString shownText;
        for (const int node : members) {
            chars.insert(chars.end(), charsOfNode[std::size_t(node)].begin(), charsOfNode[std::size_t(node)].end());
            const std::size_t r = runOf(node);
            shownText += readBack(*maps[r], runs[qsizetype(r)].glyphIndexes()[node - firstNode[r]]);
        }
        std::sort(chars.begin(), chars.end());
        chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
        // Marks are placed above and below their letters, and readers take a raised mark for a line
        // of its own: a word with marks is one span, which reads on the word's line.
        const QString actual = textOf(chars);
        if (!std::any_of(actual.begin(), actual.end(), isMark) && !holdsPresentationForms(shownText) &&
            comparable(shownText) == comparable(actual)) {
            continue;
        }
        const std::size_t r = runOf(members.front());
        const bool oneRun = std::all_of(members.begin(), members.end(), [&](int n) { return runOf(n) == r; });
        const bool contiguous = members.back() - members.front() + 1 == int(members.size());
        if (oneRun && contiguous) {
            pending[r].push_back({members.front() - firstNode[r], members.back() - firstNode[r], chars});
        } else {
            // A cluster spread over fonts: each glyph carries the characters drawn with it.
            for (const int node : members) {
                const std::size_t nr = runOf(node);
                pending[nr].push_back({node - firstNode[nr], node - firstNode[nr], charsOfNode[std::size_t(node)]});
            }
        }
    }
    const auto isBlank = [&](int node) {
        const auto& chars = charsOfNode[std::size_t(node)];
        return !chars.empty() && std::all_of(chars.begin(), chars.end(), [&](int c) { return text[c].isSpace(); });
    };
    for (auto& [r, spans] : pending) {
        // A span covers the whole word around the glyphs that need their text. Readers place a span's
        // characters evenly over its glyphs; the parts of a lam-alef that a face draws as overlapping
        // glyphs would otherwise leave a gap that readers take for a space between words.
        const int count = int(runs[qsizetype(r)].glyphIndexes().size());
        const int base = firstNode[r];
        for (Pending& span : spans) {
            while (span.first > 0 && !isBlank(base + span.first - 1)) {
                --span.first;
                const auto& more = charsOfNode[std::size_t(base + span.first)];
                span.chars.insert(span.chars.end(), more.begin(), more.end());
            }
            while (span.last + 1 < count && !isBlank(base + span.last + 1)) {
                ++span.last;
                const auto& more = charsOfNode[std::size_t(base + span.last)];
                span.chars.insert(span.chars.end(), more.begin(), more.end());
            }
        }
        std::sort(spans.begin(), spans.end(), [](const Pending& a, const Pending& b) { return a.first < b.first; });
        Run run;
        const QGlyphRun& glyphRun = runs[qsizetype(r)];
        run.family = glyphRun.rawFont().familyName();
        run.glyphCount = int(glyphRun.glyphIndexes().size());
        run.start = glyphRun.positions().isEmpty() ? QPointF() : glyphRun.positions().front();
        std::vector<Pending> merged;
        for (Pending& span : spans) {
            if (!merged.empty() && span.first <= merged.back().last + 1) {
                merged.back().last = std::max(merged.back().last, span.last);
                merged.back().chars.insert(merged.back().chars.end(), span.chars.begin(), span.chars.end());
            } else {
                merged.push_back(std::move(span));
            }
        }
        for (Pending& span : merged) {
            std::sort(span.chars.begin(), span.chars.end());
            span.chars.erase(std::unique(span.chars.begin(), span.chars.end()), span.chars.end());
            run.spans.push_back({span.first, span.last, spanText(textOf(span.chars), glyphRun.isRightToLeft(), span.first == span.last)});
        }
        result->runs.push_back(std::move(run));
    }
    return result;
}

// ------------------------------------------------------------------------------------------------
// Rewriting the file Qt wrote: its objects as the cross-reference table lists them, the content of
// the pages that need marked content replaced, a new table.

namespace {

std::optional<QByteArray> inflated(const QByteArray& data)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return std::nullopt;
    }
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof(buffer) - stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

struct PdfFile {
    QByteArray data;
    std::map<int, qsizetype> offsets; // object number -> offset
    std::map<qsizetype, qsizetype> ends; // offset -> where the next object (or the table) starts
    qsizetype xref = 0;
    int count = 0;

    bool parse()
    {
        const qsizetype at = data.lastIndexOf("startxref");
        if (at < 0) {
            return false;
        }
        bool ok = false;
        xref = data.mid(at + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || xref <= 0 || xref >= data.size() || !data.mid(xref).startsWith("xref")) {
            return false;
        }
        const QList<QByteArray> lines = data.mid(xref, at - xref).split('\n');
        if (lines.size() < 2) {
            return false;
        }
        const QList<QByteArray> head = lines[1].trimmed().split(' ');
        const int first = head.value(0).toInt();
        count = head.value(1).toInt();
        if (first != 0 || count <= 0 || lines.size() < count + 2) {
            return false;
        }
        for (int i = 1; i < count; ++i) {
            const QByteArray entry = lines[i + 2].trimmed();
            if (entry.endsWith('n')) {
                offsets[i] = entry.left(10).toLongLong();
            }
        }
        std::vector<qsizetype> starts;
        for (const auto& [n, off] : offsets) {
            starts.push_back(off);
        }
        std::sort(starts.begin(), starts.end());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            ends[starts[i]] = i + 1 < starts.size() ? starts[i + 1] : xref;
        }
        return !offsets.empty() && starts.back() < xref;
    }

    QByteArray object(int number) const
    {
        const auto it = offsets.find(number);
        if (it == offsets.end()) {
            return {};
        }
        return data.mid(it->second, ends.at(it->second) - it->second);
    }
};

int referenceAfter(const QByteArray& body, const char* key)
{
    const QRegularExpression pattern(QString::fromLatin1(key) + QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const auto match = pattern.match(QString::fromLatin1(body));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The decompressed content of a stream object, or nothing when it is not as Qt writes it.
std::optional<QByteArray> streamContent(const PdfFile& file, const QByteArray& body)
{
    const qsizetype begin = body.indexOf("stream\n");
    const qsizetype finish = body.lastIndexOf("endstream");
    if (begin < 0 || finish < begin) {
        return std::nullopt;
    }
    const QByteArray dict = body.left(begin);
    qsizetype length = -1;
    const int lengthObject = referenceAfter(dict, "/Length");
    if (lengthObject > 0) {
        const QList<QByteArray> parts = file.object(lengthObject).split('\n');
        length = parts.value(1).trimmed().toLongLong();
    } else {
        static const QRegularExpression direct(QStringLiteral("/Length\\s+(\\d+)"));
        const auto match = direct.match(QString::fromLatin1(dict));
        length = match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }
    const qsizetype dataStart = begin + 7;
    if (length < 0 || dataStart + length > finish) {
        return std::nullopt;
    }
    const QByteArray raw = body.mid(dataStart, length);
    if (dict.contains("/FlateDecode")) {
        return inflated(raw);
    }
    return dict.contains("/Filter") ? std::nullopt : std::optional<QByteArray>(raw);
}

// One text object as Qt writes it ("BT", font and upright matrix, one glyph a line, "ET") with the
// spans of its run marked, or nothing when it is not of that shape.
std::optional<QByteArray> markTextObject(const QList<QByteArray>& lines, const PdfTextLayer::Run& run)
{
    if (lines.size() < 4 || lines.front() != "BT" || lines.back() != "ET" ||
        qsizetype(run.glyphCount) != lines.size() - 3) {
        return std::nullopt;
    }
    // The glyphs at their places in text space; each span's glyphs are written from left to right
    // so that the span's extent runs from its leftmost to its rightmost glyph (a right-to-left run
    // lists its glyphs from the right, and a reader would take the span for a backward box).
    std::vector<QPointF> at;
    std::vector<QByteArray> glyph;
    QPointF pen;
    for (qsizetype k = 2; k + 1 < lines.size(); ++k) {
        const QList<QByteArray> parts = lines[k].split(' ');
        bool okX = false;
        bool okY = false;
        const QPointF move(parts.value(0).toDouble(&okX), parts.value(1).toDouble(&okY));
        if (parts.size() != 5 || !okX || !okY || parts[2] != "Td" || parts[4] != "Tj") {
            return std::nullopt; // marked already (synthesized bold) or not one glyph a line
        }
        pen += move;
        at.push_back(pen);
        glyph.push_back(parts[3]);
    }
    std::vector<int> order(at.size());
    std::iota(order.begin(), order.end(), 0);
    // A reader takes the span's line from its first glyph and its height from the last, so those
    // two are letters on the baseline, not marks raised above it.
    std::map<double, int> heights;
    for (const QPointF& p : at) {
        ++heights[std::round(p.y() * 100) / 100];
    }
    const double baseline =
        std::max_element(heights.begin(), heights.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    const auto onBaseline = [&](int g) { return std::abs(at[std::size_t(g)].y() - baseline) < 0.01; };
    for (const PdfTextLayer::Span& span : run.spans) {
        if (span.first < 0 || span.last < span.first || span.last >= int(order.size())) {
            return std::nullopt;
        }
        const auto first = order.begin() + span.first;
        const auto last = order.begin() + span.last + 1;
        std::stable_sort(first, last, [&](int a, int b) { return at[std::size_t(a)].x() < at[std::size_t(b)].x(); });
        if (const auto base = std::find_if(first, last, onBaseline); base != last) {
            std::rotate(first, base, base + 1);
        }
        if (const auto base = std::find_if(std::make_reverse_iterator(last), std::make_reverse_iterator(first),
                                           onBaseline);
            base != std::make_reverse_iterator(first)) {
            const auto forward = std::prev(base.base());
            std::rotate(forward, forward + 1, last);
        }
    }
    QByteArray out = lines[0] + '\n' + lines[1] + '\n';
    QPointF last;
    auto span = run.spans.begin();
    for (int g = 0; g < int(order.size()); ++g) {
        if (span != run.spans.end() && span->first == g) {
            out += "/Span << /ActualText <" + pdfHexText(span->text) + "> >> BDC\n";
        }
        const QPointF here = at[std::size_t(order[std::size_t(g)])];
        out += QByteArray::number(here.x() - last.x(), 'f', 6) + ' ' + QByteArray::number(here.y() - last.y(), 'f', 6) +
               " Td " + glyph[std::size_t(order[std::size_t(g)])] + " Tj\n";
        last = here;
        if (span != run.spans.end() && span->last == g) {
            out += "EMC\n";
            ++span;
        }
    }
    out += "ET";
    return out;
}

// The page content with the spans of the runs it holds marked; `used` marks the runs found. Only
// the text objects that start where a recorded run starts are taken apart; the rest is copied.
QByteArray markContent(const QByteArray& content, const std::vector<PdfTextLayer::Run>& runs,
                       const QHash<QByteArray, QString>& fontNames, std::vector<bool>& used)
{
    QByteArray out;
    out.reserve(content.size() + content.size() / 8);
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype begin = content.indexOf("BT\n", pos);
        while (begin > 0 && content.at(begin - 1) != '\n') {
            begin = content.indexOf("BT\n", begin + 3);
        }
        const qsizetype end = begin < 0 ? -1 : content.indexOf("\nET", begin);
        if (begin < 0 || end < 0) {
            break;
        }
        const qsizetype blockEnd = end + 3; // just after "ET"
        out += QByteArrayView(content).sliced(pos, begin - pos);
        pos = blockEnd;
        const QByteArrayView block = QByteArrayView(content).sliced(begin, blockEnd - begin);
        // The font line, then the first glyph's line: "/F7 21 Tf 1 0 0 -1 0 0 Tm", "x y Td <0001> Tj".
        const qsizetype fontEnd = block.indexOf('\n', 3);
        const qsizetype firstEnd = fontEnd < 0 ? -1 : block.indexOf('\n', fontEnd + 1);
        const PdfTextLayer::Run* match = nullptr;
        std::size_t matched = 0;
        if (firstEnd > 0) {
            const QByteArrayView fontLine = block.sliced(3, fontEnd - 3);
            const QList<QByteArray> first = block.sliced(fontEnd + 1, firstEnd - fontEnd - 1).toByteArray().split(' ');
            bool okX = false;
            bool okY = false;
            const QPointF start(first.value(0).toDouble(&okX), -first.value(1).toDouble(&okY));
            const qsizetype blank = fontLine.indexOf(' ');
            if (okX && okY && blank > 0 && fontLine.endsWith(" Tf 1 0 0 -1 0 0 Tm")) {
                const QString family = fontNames.value(fontLine.first(blank).toByteArray());
                for (std::size_t r = 0; r < runs.size(); ++r) {
                    if (!used[r] && runs[r].family == family && samePoint(runs[r].start, start, 0.05)) {
                        match = &runs[r];
                        matched = r;
                        break;
                    }
                }
            }
        }
        std::optional<QByteArray> marked;
        if (match) {
            marked = markTextObject(block.toByteArray().split('\n'), *match);
        }
        if (marked) {
            used[matched] = true;
            out += *marked;
        } else {
            out += block;
        }
    }
    out += QByteArrayView(content).sliced(pos);
    return out;
}

// The family each font resource of a page names: "/F7" -> "Noto Naskh Arabic" as the embedded
// font's name spells it without blanks, matched against the families the runs use.
QHash<QByteArray, QString> fontFamilies(const PdfFile& file, const QByteArray& page,
                                        const std::vector<PdfTextLayer::Run>& runs)
{
    QHash<QByteArray, QString> names;
    QByteArray resources = page;
    const int resourcesObject = referenceAfter(page, "/Resources");
    if (resourcesObject > 0) {
        resources = file.object(resourcesObject);
    }
    const qsizetype fonts = resources.indexOf("/Font <<");
    if (fonts < 0) {
        return names;
    }
    const qsizetype fontsEnd = resources.indexOf(">>", fonts);
    static const QRegularExpression entry(QStringLiteral("(/F\\d+)\\s+(\\d+)\\s+0\\s+R"));
    auto it = entry.globalMatch(QString::fromLatin1(resources.mid(fonts, fontsEnd - fonts)));
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/>]+)"));
    while (it.hasNext()) {
        const auto m = it.next();
        const auto base = baseFont.match(QString::fromLatin1(file.object(m.captured(2).toInt())));
        if (!base.hasMatch()) {
            continue;
        }
        const QString embedded = base.captured(1);
        for (const PdfTextLayer::Run& run : runs) {
            QString compact = run.family;
            compact.remove(QLatin1Char(' '));
            if (embedded.startsWith(compact)) {
                names.insert(m.captured(1).toLatin1(), run.family);
                break;
            }
        }
    }
    return names;
}

} // namespace

QByteArray PdfTextLayer::apply(const QByteArray& pdf) const
{
    const bool needed = std::any_of(m_pages.begin(), m_pages.end(), [](const auto& p) { return !p.empty(); });
    if (!needed) {
        return pdf;
    }
    PdfFile file{pdf, {}, {}, 0, 0};
    if (!file.parse()) {
        return pdf;
    }
    int pagesObject = -1;
    for (const auto& [number, offset] : file.offsets) {
        // Only the dictionary ahead of any stream, without copying the object.
        QByteArrayView body = QByteArrayView(file.data).sliced(offset, file.ends.at(offset) - offset);
        if (const qsizetype stream = body.indexOf("stream"); stream >= 0) {
            body = body.first(stream);
        }
        if (body.contains("/Type /Pages")) {
            pagesObject = number;
            break;
        }
    }
    if (pagesObject < 0) {
        return pdf;
    }
    const QByteArray pages = file.object(pagesObject);
    const qsizetype kidsAt = pages.indexOf("/Kids");
    const qsizetype kidsEnd = pages.indexOf(']', kidsAt);
    if (kidsAt < 0 || kidsEnd < 0) {
        return pdf;
    }
    static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+0\\s+R"));
    std::vector<int> kids;
    auto kidIt = reference.globalMatch(QString::fromLatin1(pages.mid(kidsAt, kidsEnd - kidsAt)));
    while (kidIt.hasNext()) {
        kids.push_back(kidIt.next().captured(1).toInt());
    }
    if (kids.size() != m_pages.size()) {
        return pdf;
    }

    std::map<int, QByteArray> replaced;
    for (std::size_t p = 0; p < kids.size(); ++p) {
        const std::vector<Run>& runs = m_pages[p];
        if (runs.empty()) {
            continue;
        }
        const QByteArray page = file.object(kids[p]);
        const int contents = referenceAfter(page, "/Contents");
        if (contents < 0) {
            continue;
        }
        const auto content = streamContent(file, file.object(contents));
        if (!content) {
            continue;
        }
        std::vector<bool> used(runs.size(), false);
        const QByteArray marked = markContent(*content, runs, fontFamilies(file, page, runs), used);
        if (marked.isEmpty() || std::none_of(used.begin(), used.end(), [](bool u) { return u; })) {
            continue;
        }
        const QByteArray packed = pdfDeflated(marked);
        if (packed.isEmpty()) {
            continue;
        }
        replaced[contents] = QByteArray::number(contents) + " 0 obj\n<<\n/Length " + QByteArray::number(packed.size()) +
                             "\n/Filter /FlateDecode\n>>\nstream\n" + packed + "\nendstream\nendobj\n";
    }
    if (replaced.empty()) {
        return pdf;
    }

    // The objects in the order of the file, the replaced ones in their place, and a new table.
    std::vector<std::pair<qsizetype, int>> order;
    for (const auto& [number, offset] : file.offsets) {
        order.emplace_back(offset, number);
    }
    std::sort(order.begin(), order.end());
    QByteArray out;
    out.reserve(pdf.size() + pdf.size() / 8);
    out += pdf.left(order.front().first);
    std::map<int, qsizetype> offsets;
    for (const auto& [offset, number] : order) {
        offsets[number] = out.size();
        const auto swap = replaced.find(number);
        out += swap != replaced.end() ? swap->second : file.object(number);
    }
    const qsizetype trailerAt = pdf.indexOf("trailer", file.xref);
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt) {
        return pdf;
    }
    const int size = std::max(file.count, offsets.rbegin()->first + 1);
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    for (int n = 1; n < size; ++n) {
        const auto it = offsets.find(n);
        if (it == offsets.end()) {
            out += "0000000000 65535 f \n";
        } else {
            out += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
        }
    }
    out += pdf.mid(trailerAt, startAt - trailerAt);
    out += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QByteArray pdfDeflated(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                 uLong(data.size())) != Z_OK) {
        return {};
    }
    out.truncate(qsizetype(size));
    return out;
}

QByteArray pdfHexText(const QString& text)
{
    QByteArray hex("FEFF");
    for (const QChar c : text) {
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    }
    return hex;
}

} // namespace report
