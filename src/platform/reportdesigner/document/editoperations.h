#pragma once
// Edits of the report that the designer's commands make: creating objects, placing them on the
// sheet, alignment, stacking order, removal and the clipboard's template form. They change the
// report directly; callers run them inside DesignDocument::change so that each is one undo step.

#include "platform/report/model/band.h"
#include "platform/report/model/view.h"
#include "platform/reportdesigner/designersettings.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <optional>

namespace report {
class Report;
class ReportPage;
class ReportObject;
} // namespace report

namespace reportdesigner {

enum class ViewKind { Memo, Picture, Qr, Line, Rect };
// The kind of object a view of that kind is.
report::ObjectKind objectKindOf(ViewKind kind);

enum class Alignment { Left, Right, Top, Bottom, HCenter, VCenter, SameWidth, SameHeight, DistributeH, DistributeV };

// The page an object is on (nullptr for none).
report::ReportPage* pageOf(const report::ReportObject* object);
// The object's rectangle on the sheet, in 1/96 inch, margins included.
QRectF sheetRect(const report::ReportObject& object);
// Where the object's own coordinates start on the sheet (its parent's origin).
QPointF parentOrigin(const report::ReportObject& object);
// The band width when the band does not set one: the page's printable width.
double bandWidth(const report::Band& band);

// The selected objects without those whose parent (or its parent) is selected too, in report order.
QList<report::ReportObject*> topLevelOnly(const QList<report::ReportObject*>& objects);

// A new view with the report's next free name, the default font and a default size.
// Whether a page (or band) reads right to left: more of its memos are set to, or start with, a
// right-to-left text than the other way.
bool readsRightToLeft(const report::ReportObject& container);
// A new object with the designer's defaults; a new text on a right-to-left page is right aligned
// and right to left.
std::unique_ptr<report::View> createView(ViewKind kind, const report::Report& report, const DesignerSettings& settings,
                                         bool rightToLeft = false);
// Adds a band of the type to the page below its last band; data bands read the first data set.
report::Band* addBand(report::ReportPage& page, report::Band::Type type);
// A new report page with the default paper and margins, added to the report.
report::ReportPage* addPage(report::Report& report, const DesignerSettings& settings);
void applyPageDefaults(report::ReportPage& page, const DesignerSettings& settings);

// Aligns to the first object of the list (its reference); distribution spreads from the outermost.
void align(const QList<report::ReportObject*>& objects, Alignment alignment);
// Mirrors views horizontally inside the printable width of their page: a view at x with width w
// (x from the printable area's left edge) moves to width - x - w, and left and right text alignment
// swap. Bands among the objects mirror the views they hold; each view moves once.
void mirrorHorizontally(const QList<report::ReportObject*>& objects);
// The views a mirror of the whole page moves.
QList<report::ReportObject*> viewsOnPage(const report::ReportPage& page);

// Moves the objects to the top or the bottom of their parent's stacking order (later children draw
// over earlier ones). Returns the objects as they now are.
QList<report::ReportObject*> bringToFront(const QList<report::ReportObject*>& objects);
QList<report::ReportObject*> sendToBack(const QList<report::ReportObject*>& objects);
// Moves a view into another container (band or page) keeping its place on the sheet.
report::ReportObject* moveToParent(report::ReportObject* view, report::ReportObject* container);
void removeObjects(const QList<report::ReportObject*>& objects);

// The objects as a template (the clipboard's form): one page that holds copies of them, views at
// their place on the sheet.
QByteArray objectsToTemplate(const QList<report::ReportObject*>& objects);
// The top left corner, on the sheet, of the views of a template made by objectsToTemplate; none
// when it holds no view. Throws ReportError for data that is not a template.
std::optional<QPointF> templateTopLeft(const QByteArray& data);
// Adds the objects of a template made by objectsToTemplate (or any template's first report page):
// bands to the page, views into the container at their place (offset by the given amount). Names
// are made unique. Returns the added objects; throws ReportError for data that is not a template.
QList<report::ReportObject*> insertTemplate(const QByteArray& data, report::ReportPage& page,
                                            report::ReportObject* container, QPointF offset);

} // namespace reportdesigner
