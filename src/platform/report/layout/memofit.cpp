#include "platform/report/layout/memofit.h"

#include "platform/report/model/memoview.h"
#include "platform/report/output/pagepainter.h"
#include "platform/report/layout/textfont.h"

#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace report {

namespace {

constexpr QChar kEllipsis(0x2026);
constexpr QChar kPopIsolate(0x2069);

// How the item's text sits in the item's rectangle with the item's present font.
struct Measure {
    std::shared_ptr<const QTextLayout> layout;
    int total = 0;
    int printed = 0;
    bool sideways = false;

    bool whole() const { return printed >= total && !sideways; }
};

Measure measure(const TextItem& item, const TextLayouter& layouter)
{
    Measure m;
    m.layout = layouter(item);
    m.total = m.layout->lineCount();
    m.printed = std::min(PagePainter::linesThatFit(*m.layout, item.rect.height()), m.total);
    double widest = 0;
    for (int i = 0; i < m.printed; ++i) {
        widest = std::max(widest, m.layout->lineAt(i).naturalTextWidth());
    }
    // The same tolerance as the painter's decision to clip a line at the memo's sides.
    m.sideways = widest > item.rect.width() - 2 * PagePainter::kTextGapX + 0.5;
    return m;
}

// The smallest character height a memo's font gives way to before its text is cut. A memo marked to
// shrink keeps its own limit; any other memo goes down to a size whose letters still come out whole
// on a 203 dpi thermal head, but never grows.
int shrinkFloor(const MemoView& memo, int designed)
{
    if (memo.shrinkToFit()) {
        return std::min(memo.effectiveMinFontHeight(), designed);
    }
    return std::min(kMinPrintedFontHeight, designed);
}

// The text as the layout sees it: QTextLayout breaks lines only at U+2028.
QString layoutString(const QString& text)
{
    QString normal = text;
    normal.remove(QLatin1Char('\r'));
    normal.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return normal;
}

// The first `length` characters ending with an ellipsis, every isolate around an inserted value that
// the cut left open closed again, so that the ellipsis reads at the end of the value it cuts.
QString cutText(const QString& text, qsizetype length)
{
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    QString kept = text.left(length);
    while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == QChar::LineSeparator)) {
        kept.chop(1);
    }
    int open = 0;
    for (const QChar c : kept) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068) {
            ++open;
        } else if (c == kPopIsolate && open > 0) {
            --open;
        }
    }
    kept.append(kEllipsis);
    kept.append(QString(open, kPopIsolate));
    return kept;
}

// Replaces a text that does not fit by its longest beginning that does, ending with an ellipsis.
Measure cutToFit(TextItem& item, const TextLayouter& layouter, const Measure& whole)
{
    const QString text = layoutString(item.text);
    const auto attempt = [&](qsizetype length) {
        TextItem trial = item;
        trial.text = cutText(text, length);
        return std::make_pair(trial.text, measure(trial, layouter));
    };
    // The longest beginning of at most `high` characters that fits, found by halving.
    const auto halve = [&](qsizetype high) {
        qsizetype low = 0;
        auto found = attempt(0);
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            auto candidate = attempt(middle);
            if (candidate.second.whole()) {
                found = std::move(candidate);
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return found;
    };
    std::pair<QString, Measure> best;
    if (whole.printed < whole.total && !whole.sideways) {
        // Wrapped lines: the printed lines end with a whole word, which the ellipsis may push onto
        // a line of its own; one word less at a time, usually once or twice.
        const QTextLine last = whole.layout->lineAt(whole.printed - 1);
        qsizetype end = last.textStart() + last.textLength();
        for (int tries = 0;; ++tries) {
            if (tries == 4) {
                best = halve(end);
                break;
            }
            best = attempt(end);
            if (best.second.whole() || end == 0) {
                break;
            }
            qsizetype previous = end - 1;
            while (previous > 0 && !text.at(previous - 1).isSpace()) {
                --previous;
            }
            end = previous > 0 ? previous : end - 1;
        }
    } else {
        // One line past the sides.
        best = halve(text.size() - 1);
    }
    item.text = best.first;
    return std::move(best.second);
}

} // namespace

MemoFit fitMemoItem(const MemoView& memo, TextItem& item, const TextLayouter& layouter)
{
    MemoFit fit;
    fit.designedPixelSize = item.font.pixelSize();
    Measure m = measure(item, layouter);
    fit.totalLines = m.total;
    if (memo.stretch() && PagePainter::linesHeight(*m.layout, m.total) > item.rect.height() + 0.01) {
        item.rect.setHeight(PagePainter::linesHeight(*m.layout, m.total) + 2 * PagePainter::kTextGapY);
        m = measure(item, layouter);
    }
    if (!m.whole()) {
        // Smaller letters before fewer words: the largest size that holds the whole text, found by
        // halving between the floor and the designed size.
        const int designed = item.font.pixelSize();
        const int floor = shrinkFloor(memo, designed);
        int low = floor;
        int high = designed - 1;
        std::optional<Measure> best;
        int bestSize = designed;
        Measure atFloor;
        if (floor < designed) {
            // Long values do not fit at any size: the smallest answers that at once.
            item.font.setPixelSize(floor);
            atFloor = measure(item, layouter);
            if (atFloor.whole()) {
                best = atFloor;
                bestSize = floor;
                low = floor + 1;
            } else {
                high = floor - 1;
            }
        }
        while (low <= high) {
            const int size = (low + high + 1) / 2;
            item.font.setPixelSize(size);
            Measure trial = measure(item, layouter);
            if (trial.whole()) {
                best = std::move(trial);
                bestSize = size;
                low = size + 1;
            } else {
                high = size - 1;
            }
        }
        if (best) {
            item.font.setPixelSize(bestSize);
            m = std::move(*best);
        } else {
            item.font.setPixelSize(floor);
            m = floor < designed ? std::move(atFloor) : std::move(m);
            fit.cut = true;
            fit.totalLines = m.total;
            fit.printedLines = m.printed;
            fit.clippedSideways = m.sideways;
            if (m.sideways) {
                for (int i = 0; i < m.printed; ++i) {
                    fit.widestLine = std::max(fit.widestLine, m.layout->lineAt(i).naturalTextWidth());
                }
            }
            m = cutToFit(item, layouter, m);
        }
    }
    item.layout = std::move(m.layout);
    item.lineCount = m.printed;
    if (fit.cut) {
        item.cut = true;
        item.totalLines = fit.totalLines;
        item.widestLine = fit.widestLine;
    } else {
        item.totalLines = fit.totalLines = m.total;
        fit.printedLines = m.printed;
    }
    fit.fontPixelSize = item.font.pixelSize();
    item.shrunk = fit.isShrunk();
    fit.height = item.rect.height();
    return fit;
}

void cutToRect(TextItem& item, const TextLayouter& layouter)
{
    Measure m = measure(item, layouter);
    if (!m.whole()) {
        item.cut = true;
        item.totalLines = std::max(item.totalLines, m.total);
        m = cutToFit(item, layouter, m);
    }
    item.layout = std::move(m.layout);
    item.lineCount = m.printed;
}

TextItem memoTextItem(const MemoView& memo, const QFont& font, QPointF topLeft)
{
    TextItem item;
    item.name = memo.name();
    item.rect = QRectF(topLeft, QSizeF(memo.width(), memo.height()));
    item.font = font;
    item.color = memo.textColor();
    item.hAlign = memo.hAlign();
    item.vAlign = memo.vAlign();
    item.wordWrap = memo.wordWrap();
    item.direction = memo.direction();
    return item;
}

MemoFit fitMemoText(const MemoView& memo, const QString& text)
{
    TextItem item = memoTextItem(memo, memoFont(memo));
    item.text = text;
    if (text.isEmpty()) {
        MemoFit fit;
        fit.designedPixelSize = fit.fontPixelSize = item.font.pixelSize();
        fit.height = memo.height();
        return fit;
    }
    return fitMemoItem(memo, item, &PagePainter::layoutText);
}

} // namespace report
