#pragma once
// The result of preparing a report: pages of positioned drawing items with every expression already
// replaced by its value. Painting a prepared page needs nothing else, so PDF, PNG and printer output
// all draw the same items.

#include "platform/report/layout/qrsymbol.h"
#include "platform/report/model/memoview.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QTextLayout;

namespace report {

class ReportObject;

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
// Whether an item puts anything on paper: not a memo with no visible character and no frame or fill.
bool putsInk(const PreparedItem& item);

struct PreparedPage {
    // Sheet size in 1/96 inch; items are placed on the sheet, margins included.
    double width = 0;
    double height = 0;
    // The page is cut from a roll: its height is what printed on it, and a printer is given that size.
    bool roll = false;
    std::vector<PreparedItem> items;
};

// Something the printed result does not show as the template asks: characters that no installed
// font can draw, text cut or made smaller, QR texts too long for a symbol, symbols shrunk to stay on
// the page, pictures that cannot be read.
struct PreparationWarning {
    enum class Kind {
        TextCut,        // lines left out, or a line cut at the memo's sides
        TallerThanPage, // a memo that goes on over pages, cut where a page ends
        TextShrunk,     // the font made smaller to fit
        MissingGlyph,   // characters no installed font draws
        Qr,             // a QR text too long, a symbol made smaller, modules too few pixels
        Picture,        // a picture that cannot be read
    };
    Kind kind = Kind::TextCut;
    // The view the warning is about.
    QString object;
    QString message;

    // "\"OBJECT\": message", as the command line prints it.
    QString line() const { return QStringLiteral("\"%1\": %2").arg(object, message); }
    bool operator==(const PreparationWarning&) const = default;
};

// Where a band or view of the template first printed, for the design canvas, which draws each once.
struct ObjectPlacement {
    const ReportObject* object = nullptr;
    // Index of the prepared page.
    int page = 0;
    // On the sheet; a band's height includes what it grew by.
    QRectF rect;
    // The text a memo or QR symbol printed with (a memo's whole value, before any cut); unset for a
    // view whose expressions could not be evaluated.
    std::optional<QString> value;
};

// What a print offset does to prepared pages that it moved: towards one edge of the sheet, how far the
// farthest ink now goes past it and the most offset towards it that keeps every view on the sheet.
// A view counts with its whole box, where any value of its field may print; only views that were on
// the sheet before the offset moved them count (one designed off it is the template's own fault).
struct OffsetOverrun {
    enum class Edge { Left, Top, Right, Bottom };
    Edge edge = Edge::Right;
    // The offset towards that edge, positive.
    double offsetMm = 0;
    // How far the farthest box reaches past the edge.
    double pastMm = 0;
    // The most offset towards the edge that keeps every box on the sheet.
    double fitsMm = 0;
    // The views moved past the edge, in the order they print, each with how far it reaches past it.
    std::vector<std::pair<QString, double>> objects;

    // "The print offset of 10 mm to the right moves the ticket 6.3 mm past the paper's right edge; at
    // most 3.7 mm fits."
    QString sentence() const;
    // What it does to one view that reaches `pastMm` past the edge: "the print offset of 10 mm to the
    // right moves it 6.3 mm past the paper's right edge; at most 3.7 mm fits for the whole ticket".
    QString viewText(double pastMm) const;

private:
    QString text(const char* sentence, double reachesPastMm) const;
};

struct PreparedReport;
// The overruns of pages that an offset of `offsetMm` (x right, y down) has already moved; empty when
// everything stays on its sheet. A roll is cut lower by as much as the offset moves it down, so its
// bottom edge is never overrun.
std::vector<OffsetOverrun> offsetOverruns(const PreparedReport& prepared, QPointF offsetMm);

struct PreparedReport {
    std::vector<PreparedPage> pages;
    std::vector<PreparationWarning> warnings;
    // Filled only when the preparation was asked to record them (Preparer::Mode::Design).
    std::vector<ObjectPlacement> placements;

    // The warnings as lines, one a warning.
    QStringList warningLines() const;
    // Adds a warning that is not there yet.
    void addWarning(const PreparationWarning& warning);
};

} // namespace report
