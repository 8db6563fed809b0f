/*
 * Helpers that treat every alternative of a PreparedItem alike (its rectangle, its name, moving
 * it, whether it carries content or puts ink on paper), and the check of a print offset against
 * the paper's edges. offsetOverruns judges only the edge that each axis's offset pushes toward. It
 * collects the inked items that lie past that edge by no more than the offset's own distance, and
 * records the worst distance per ticket and per named object. OffsetOverrun then formats this
 * through the translated sentences in kOffsetTexts, rounding shown figures so that they stay true.
 * PreparedReport keeps its warnings without duplicates.
 */
#include "platform/report/layout/preparedreport.h"

#include "common/textutil.h"

#include "platform/report/model/page.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include <type_traits>

namespace report {

QRectF itemRect(const PreparedItem& item)
{
    // A line has no rectangle: its box is spanned by its two ends and normalized, so width and
    // height are non-negative whichever way the line runs.
    return std::visit(
        [](const auto& drawn) {
            if constexpr (std::is_same_v<std::decay_t<decltype(drawn)>, LineItem>) {
                return QRectF(drawn.from, drawn.to).normalized();
            } else {
                return drawn.rect;
            }
        },
        item);
}

const QString& itemName(const PreparedItem& item)
{
    // Returns a reference into the item, valid as long as the item is.
    return std::visit([](const auto& drawn) -> const QString& { return drawn.name; }, item);
}

void moveItem(PreparedItem& item, double dy)
{
    translateItem(item, QPointF(0, dy));
}

void translateItem(PreparedItem& item, QPointF offset)
{
    std::visit(
        [offset](auto& drawn) {
            // A line moves both ends; every other alternative moves its rectangle.
            if constexpr (std::is_same_v<std::decay_t<decltype(drawn)>, LineItem>) {
                drawn.from += offset;
                drawn.to += offset;
            } else {
                drawn.rect.translate(offset);
            }
        },
        item);
}

bool isContentItem(const PreparedItem& item)
{
    // A text counts as content when it is not empty, even when it holds only spaces; QR codes and
    // images always count, and every other alternative never does.
    if (const auto* text = std::get_if<TextItem>(&item)) {
        return !text->text.isEmpty();
    }
    return std::holds_alternative<QrItem>(item) || std::holds_alternative<ImageItem>(item);
}

bool putsInk(const PreparedItem& item)
{
    // A frame puts ink when it has any line or a fill that is not fully transparent.
    const auto framed = [](const FrameStyle& frame) {
        return frame.lines != 0 || frame.fill.alpha() > 0;
    };
    if (const auto* text = std::get_if<TextItem>(&item)) {
        // The isolates around an inserted value are drawing instructions, not characters on paper.
        const bool visible = std::any_of(text->text.cbegin(), text->text.cend(),
                                         [](QChar c) { return !c.isSpace() && c.category() != QChar::Other_Format; });
        return visible || framed(text->frame);
    }
    if (const auto* rect = std::get_if<RectItem>(&item)) {
        return framed(rect->frame);
    }
    // Alternatives other than text and rectangle always count as ink.
    return true;
}

namespace {

// Shown figures: how far past is rounded up, and how much fits down, so that both stay true as read.
double roundedUp(double mm)
{
    // Rounds up to a tenth of a millimetre; the 1e-6 keeps rounding noise from adding a tenth. For
    // example, 0.71 shows as 0.8, and a 0.3 stored as 0.3000000001 stays 0.3.
    return std::ceil(mm * 10 - 1e-6) / 10;
}
double roundedDown(double mm)
{
    // Rounds down to a tenth and never below zero: 1.29 shows as 1.2.
    return std::max(0.0, std::floor(mm * 10 + 1e-6) / 10);
}

QString millimetres(double mm)
{
    return QString::number(mm, 'f', 1);
}

} // namespace

namespace {

// One whole sentence per edge, so that a translation can put every part where its language puts
// it: the refusal of a whole ticket, and the finding of one view. In the order of OffsetOverrun::Edge.
struct OffsetTexts {
    // A sentence of its own, starting in upper case.
    const char* ticket;
    // A clause starting in lower case, for use inside a longer message about one view.
    const char* view;
};
const OffsetTexts kOffsetTexts[] = {
    {QT_TRANSLATE_NOOP("report", "The print offset of %1 mm to the left moves the ticket %2 mm past the paper's left "
                                 "edge; at most %3 mm fits."),
     QT_TRANSLATE_NOOP("report", "the print offset of %1 mm to the left moves it %2 mm past the paper's left edge; at "
                                 "most %3 mm fits for the whole ticket")},
    {QT_TRANSLATE_NOOP("report", "The print offset of %1 mm upwards moves the ticket %2 mm past the paper's top edge; "
                                 "at most %3 mm fits."),
     QT_TRANSLATE_NOOP("report", "the print offset of %1 mm upwards moves it %2 mm past the paper's top edge; at most "
                                 "%3 mm fits for the whole ticket")},
    {QT_TRANSLATE_NOOP("report", "The print offset of %1 mm to the right moves the ticket %2 mm past the paper's right "
                                 "edge; at most %3 mm fits."),
     QT_TRANSLATE_NOOP("report", "the print offset of %1 mm to the right moves it %2 mm past the paper's right edge; "
                                 "at most %3 mm fits for the whole ticket")},
    {QT_TRANSLATE_NOOP("report", "The print offset of %1 mm downwards moves the ticket %2 mm past the paper's bottom "
                                 "edge; at most %3 mm fits."),
     QT_TRANSLATE_NOOP("report", "the print offset of %1 mm downwards moves it %2 mm past the paper's bottom edge; at "
                                 "most %3 mm fits for the whole ticket")},
};

} // namespace

QString OffsetOverrun::text(const char* sentence, double reachesPastMm) const
{
    // The offset is shown as given, the distance past the edge rounded up, and what fits rounded
    // down; each figure is isolated in right-to-left text.
    return QCoreApplication::translate("report", sentence)
        .arg(common::isolatedWhenRightToLeft(QString::number(offsetMm)),
             common::isolatedWhenRightToLeft(millimetres(roundedUp(reachesPastMm))),
             common::isolatedWhenRightToLeft(millimetres(roundedDown(fitsMm))));
}

QString OffsetOverrun::sentence() const
{
    // Uses the worst distance over the whole ticket.
    return text(kOffsetTexts[int(edge)].ticket, pastMm);
}

QString OffsetOverrun::viewText(double viewPastMm) const
{
    // Uses the caller's distance for one view, with the ticket's fitsMm.
    return text(kOffsetTexts[int(edge)].view, viewPastMm);
}

std::vector<OffsetOverrun> offsetOverruns(const PreparedReport& prepared, QPointF offsetMm)
{
    using Edge = OffsetOverrun::Edge;
    // Rounding noise of stored coordinates is no overrun.
    constexpr double kTolerance = 0.1;
    std::vector<OffsetOverrun> overruns;
    // Judges one edge; `offset` is the offset's distance toward that edge.
    const auto judge = [&](Edge edge, double offset) {
        // An offset of zero or away from this edge cannot push anything past it.
        if (offset <= 0) {
            return;
        }
        OffsetOverrun overrun;
        overrun.edge = edge;
        overrun.offsetMm = offset;
        const double moved = offset * kUnitsPerMm;
        for (const PreparedPage& page : prepared.pages) {
            for (const PreparedItem& item : page.items) {
                if (!putsInk(item)) {
                    continue;
                }
                const QRectF box = itemRect(item);
                // Positive values mean the item's box reaches beyond this edge of its page.
                const double past = edge == Edge::Left    ? -box.left()
                                    : edge == Edge::Top   ? -box.top()
                                    : edge == Edge::Right ? box.right() - page.width
                                                          : box.bottom() - page.height;
                // Counts only items past the edge by more than the tolerance and by no more than
                // the offset moves them (within the tolerance). Items further out are skipped,
                // since the offset alone does not account for them.
                if (past <= kTolerance || past - moved > kTolerance) {
                    continue;
                }
                const double pastMm = past / kUnitsPerMm;
                overrun.pastMm = std::max(overrun.pastMm, pastMm);
                const QString& name = itemName(item);
                // Unnamed items count toward the ticket's worst distance but are not listed.
                if (name.isEmpty()) {
                    continue;
                }
                // One entry per name, in first-seen order, keeping the item's largest distance.
                const auto known = std::find_if(overrun.objects.begin(), overrun.objects.end(),
                                                [&](const auto& object) { return object.first == name; });
                if (known == overrun.objects.end()) {
                    overrun.objects.emplace_back(name, pastMm);
                } else {
                    known->second = std::max(known->second, pastMm);
                }
            }
        }
        if (overrun.pastMm > 0) {
            // The offset minus the worst overrun: 2 mm to the right with an item 0.7 mm past gives
            // 1.3 mm that fits.
            overrun.fitsMm = std::max(0.0, offset - overrun.pastMm);
            overruns.push_back(std::move(overrun));
        }
    };
    // Order Right, Left, Bottom, Top; an axis yields at most one overrun, since only a positive
    // distance is judged.
    judge(Edge::Right, offsetMm.x());
    judge(Edge::Left, -offsetMm.x());
    judge(Edge::Bottom, offsetMm.y());
    judge(Edge::Top, -offsetMm.y());
    return overruns;
}

QStringList PreparedReport::warningLines() const
{
    QStringList lines;
    for (const PreparationWarning& warning : warnings) {
        lines.append(warning.line());
    }
    return lines;
}

void PreparedReport::addWarning(const PreparationWarning& warning)
{
    // A warning equal to one already kept is dropped, so the first one stays and the order is
    // kept.
    if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end()) {
        warnings.push_back(warning);
    }
}

} // namespace report
