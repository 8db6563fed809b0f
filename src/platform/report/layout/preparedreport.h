#pragma once
// The result of preparing a report: pages of positioned drawing items with every expression already
// replaced by its value. Painting a prepared page needs nothing else, so PDF, PNG and printer output
// all draw the same items.

#include "platform/report/model/memoview.h"
#include "platform/report/layout/qrsymbol.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class QTextLayout;

namespace report {

struct FrameStyle {
    int lines = 0;
    double width = 1;
    QColor color = QColor(Qt::black);
    QColor fill;
};

struct TextItem {
    // The view this item was drawn from, so that a layout can be checked object by object.
    QString name;
    QRectF rect;
    FrameStyle frame;
    QString text;
    QFont font;
    QColor color;
    MemoView::HAlign hAlign = MemoView::HAlign::Left;
    MemoView::VAlign vAlign = MemoView::VAlign::Top;
    bool wordWrap = true;
    MemoView::Direction direction = MemoView::Direction::Auto;
    // Whole lines drawn from the first one (-1: as many as fit); the text laid out once with the
    // item's font and width, shared by preparation and painting so that both count the same lines.
    int lineCount = -1;
    int totalLines = 0;
    // The text did not fit even at the smallest size: `text` is its beginning, ending with an ellipsis;
    // totalLines counts the lines of the whole text, widestLine is the width of a line that ran past
    // the memo's sides.
    bool cut = false;
    double widestLine = 0;
    // The font was made smaller than designed so that more (or all) of the text prints.
    bool shrunk = false;
    std::shared_ptr<const QTextLayout> layout;
};

struct ImageItem {
    QString name;
    QRectF rect;
    FrameStyle frame;
    QImage image;
    bool stretch = true;
    bool keepAspect = true;
    bool center = false;
    bool highQuality = false;
};

struct QrItem {
    QString name;
    // The area the symbol (and its text line) takes, after growth for the content.
    QRectF rect;
    FrameStyle frame;
    QrSymbol symbol;
    // What the symbol holds: the text, or the longest prefix of its whole entries that fits.
    QString encoded;
    double moduleSize = 4;
    int quietZone = 0;
    int rotation = 0;
    bool showText = false;
    QString text;
    QColor color = QColor(Qt::black);
};

struct LineItem {
    QString name;
    QPointF from;
    QPointF to;
    double width = 1;
    QColor color = QColor(Qt::black);
};

struct RectItem {
    QString name;
    QRectF rect;
    FrameStyle frame;
};

using PreparedItem = std::variant<TextItem, ImageItem, QrItem, LineItem, RectItem>;

// The area an item takes on its page (a line's from its ends).
QRectF itemRect(const PreparedItem& item);
// The name of the view an item was drawn from.
const QString& itemName(const PreparedItem& item);
// Moves an item down by `dy`.
void moveItem(PreparedItem& item, double dy);
// Moves an item by `offset`.
void translateItem(PreparedItem& item, QPointF offset);
// Whether an item shows content (a text, a symbol, a picture), rather than only framing others.
bool isContentItem(const PreparedItem& item);

struct PreparedPage {
    // Sheet size in 1/96 inch; items are placed on the sheet, margins included.
    double width = 0;
    double height = 0;
    // The page is cut from a roll: its height is what printed on it, and a printer is given that size.
    bool roll = false;
    std::vector<PreparedItem> items;
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
    // Things the printed result does not show as the template asks: characters that no installed
    // font can draw, QR texts too long for a symbol, symbols shrunk to stay on the page.
    QStringList warnings;
};

} // namespace report
