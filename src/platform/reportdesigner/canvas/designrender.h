#pragma once
// How an object looks on the design canvas. Views are drawn through the engine's page painter, as
// they will print, from their design-time content: a memo's own text (or its binding written as an
// expression), a QR symbol of its design-time text, an embedded image or a framed placeholder.

#include "platform/report/layout/qrsymbol.h"
#include "platform/report/layout/textfont.h"

#include <QFont>
#include <QRectF>

class QPainter;

namespace report {
class Band;
class MemoView;
class QrView;
class View;
} // namespace report

namespace reportdesigner {

// The font a memo prints with: the engine's own choice.
using report::memoFont;
// The text a memo shows at design time.
QString designText(const report::MemoView& memo);
// The symbol of a text as the QR object encodes it, from a cache: encoding is the costly part of
// drawing a symbol, and the canvas draws the same few often.
report::QrSymbol canvasQrSymbol(const report::QrView& qr, const QString& text);
// The area a view paints in its own coordinates (a QR symbol grows with its content). `text`, when
// given, stands for the design-time text of a memo or QR symbol (the canvas's values view).
QRectF designBounds(const report::View& view, const QString* text = nullptr);
// Paints the view with its top left corner at (0, 0), in 1/96 inch.
void paintView(QPainter& painter, const report::View& view, const QString* text = nullptr);
// The label of a band strip: "Master Data: MasterData1 (dataset)".
QString bandLabel(const report::Band& band);

} // namespace reportdesigner
