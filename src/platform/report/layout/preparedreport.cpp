#include "platform/report/layout/preparedreport.h"

#include <algorithm>

#include <type_traits>

namespace report {

QRectF itemRect(const PreparedItem& item)
{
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
    if (const auto* text = std::get_if<TextItem>(&item)) {
        return !text->text.isEmpty();
    }
    return std::holds_alternative<QrItem>(item) || std::holds_alternative<ImageItem>(item);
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
    if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end()) {
        warnings.push_back(warning);
    }
}

} // namespace report
