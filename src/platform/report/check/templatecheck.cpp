/*
 * Checks a report template and returns its findings, errors first. Checker::run compiles every
 * name the template uses and prepares the report only when none is unknown. It then judges the
 * prepared pages for cut or shrunk text, missing glyphs, small QR modules, views at or past the
 * page edge and views the print offset pushes off the paper. It also checks the design's own
 * overlaps, overlaps as printed, and views printing into margins or page footers. The passes share
 * m_reported and m_pairs so that each view and kind, and each overlapping pair, is named once,
 * which makes their order matter.
 */
#include "platform/report/check/templatecheck.h"

#include "common/textutil.h"

#include "platform/report/expressions/expression.h"
#include "platform/report/layout/memofit.h"
#include "platform/report/layout/textfont.h"
#include "platform/report/layout/viewlayout.h"
#include "platform/report/model/band.h"
#include "platform/report/model/boundview.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/output/pagepainter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <variant>

namespace report {

// The findings' texts are translated in the context "report"; a program without a translator (the
// command line) reports them in English.

namespace {

using Severity = Finding::Severity;
using Kind = Finding::Kind;

// Rounding noise of stored coordinates (18.89765 + 24 against 42.8976) is no overlap and no reach.
constexpr double kTolerance = 0.1;

// Converts layout units to millimetres with one decimal: 2.5 * kUnitsPerMm gives "2.5".
QString mm(double units)
{
    return QString::number(units / kUnitsPerMm, 'f', 1);
}

// A name or number put into a finding: isolated when the findings read right to left.
QString shown(const QString& text)
{
    return common::isolatedWhenRightToLeft(text);
}
QString shown(qint64 number)
{
    return shown(QString::number(number));
}

// Holds the state of one check; run() ends by moving m_findings out.
class Checker {
public:
    // The print offset is scaled from millimetres to layout units; prepared rects are moved back
    // by it so they are judged as designed.
    explicit Checker(Report& report) : m_report(report), m_shift(report.printOffsetMm() * kUnitsPerMm) {}

    std::vector<Finding> run()
    {
        // Preparation needs every name to compile, since an unknown name would stop it with only
        // its first fault. The design's overlaps need no preparation and are checked either way.
        const bool compiled = checkNames();
        const bool prepared = compiled && prepare();
        if (prepared) {
            checkPrepared();
            checkOffset();
        }
        checkOverlaps();
        if (prepared) {
            // After the design's overlaps, so that a pair lying over each other as designed is named once.
            checkPrintedOverlaps();
            checkBodies();
        }
        return sorted();
    }

private:
    void add(Severity severity, Kind kind, const QString& object, const QString& message,
             const QString& other = QString())
    {
        m_findings.push_back(Finding{severity, kind, object, message, other});
    }

    void addExpressionError(const QString& object, const ReportError& error)
    {
        // An unknown name gets its own kind; every other compile fault is a bad expression.
        add(Severity::Error, error.fault() == ReportError::Fault::UnknownName ? Kind::UnknownName : Kind::BadExpression,
            object, error.message());
    }

    // Every name every expression and binding uses, so that all faults show at once rather than the
    // first that stops preparation.
    bool checkNames()
    {
        // The compiler resolves data sets and fields against the report, and bands are checked
        // with it too.
        ExpressionCompiler compiler(m_report);
        const std::size_t before = m_findings.size();
        for (const ReportObject* object : m_report.objects()) {
            if (object->isBand()) {
                const auto& band = static_cast<const Band&>(*object);
                // A band has no text to compile: only its data set and master are checked, and the
                // continue skips the view steps.
                if (!band.dataSet().isEmpty() && !compiler.rowSource(band.dataSet())) {
                    add(Severity::Error, Kind::UnknownName, band.name(),
                        QCoreApplication::translate("report", "unknown dataset \"%1\"").arg(shown(band.dataSet())));
                }
                if (!band.master().isEmpty() && !m_report.findObject<Band>(band.master())) {
                    add(Severity::Error, Kind::UnknownName, band.name(),
                        QCoreApplication::translate("report", "unknown master band \"%1\"").arg(shown(band.master())));
                }
                continue;
            }
            QString text;
            if (const auto* memo = dynamic_cast<const MemoView*>(object)) {
                text = memo->text();
            } else if (const auto* qr = dynamic_cast<const QrView*>(object)) {
                text = qr->text();
            }
            // Faults the compiler lists and a fault it throws are gathered alike, so one object
            // shows all of them.
            std::vector<ReportError> errors;
            try {
                compiler.compileText(text, &errors);
            } catch (const ReportError& error) {
                errors.push_back(error);
            }
            if (const auto* bound = dynamic_cast<const BoundView*>(object);
                bound && !bound->dataSet().isEmpty() && !bound->dataField().isEmpty()) {
                try {
                    compiler.field(bound->dataSet(), bound->dataField());
                } catch (const ReportError& error) {
                    errors.push_back(error);
                }
            }
            // A memo that prints a field both through its text and its binding names it once.
            QSet<QString> told;
            // Duplicates are recognised by their message text alone.
            for (const ReportError& error : errors) {
                if (!told.contains(error.message())) {
                    told.insert(error.message());
                    addExpressionError(object->name(), error);
                }
            }
        }
        // True only when this pass added no finding.
        return m_findings.size() == before;
    }

    // Preparation messages start with the object's name in quotes.
    static std::pair<QString, QString> splitNamed(const QString& message)
    {
        // "\"Memo1\": too long" splits into {"Memo1", "too long"}; a message without the quoted
        // prefix gives an empty object and the whole message.
        if (message.startsWith(QLatin1Char('"'))) {
            const qsizetype end = message.indexOf(QStringLiteral("\": "), 1);
            if (end > 0) {
                return {message.mid(1, end - 1), message.mid(end + 3)};
            }
        }
        return {QString(), message};
    }

    bool prepare()
    {
        try {
            m_report.prepare();
        } catch (const std::exception& error) {
            // The application's own error supplies message(); any other exception falls back to
            // what() in the local encoding.
            const auto* own = dynamic_cast<const common::Error*>(&error);
            const auto [object, message] = splitNamed(own ? own->message() : QString::fromLocal8Bit(error.what()));
            add(Severity::Error, Kind::Preparation, object, message);
            return false;
        }
        using Warned = PreparationWarning::Kind;
        for (const PreparationWarning& warning : m_report.preparationWarnings()) {
            // Cut text and missing characters are judged here per memo, with more to say.
            if (warning.kind == Warned::TextCut || warning.kind == Warned::TextShrunk ||
                warning.kind == Warned::MissingGlyph) {
                continue;
            }
            // QR warnings get their own kind, and all other preparation warnings stay Preparation
            // warnings.
            add(Severity::Warning, warning.kind == Warned::Qr ? Kind::QrPayload : Kind::Preparation, warning.object,
                warning.message);
        }
        return true;
    }

    void checkPrepared()
    {
        for (const PreparedPage& page : m_report.prepared().pages) {
            for (const PreparedItem& item : page.items) {
                // Text and QR items get their own checks. Every drawn item, of whatever
                // alternative, is then placed against its page.
                std::visit(
                    [&](const auto& drawn) {
                        using Item = std::decay_t<decltype(drawn)>;
                        if constexpr (std::is_same_v<Item, TextItem>) {
                            checkText(drawn);
                        } else if constexpr (std::is_same_v<Item, QrItem>) {
                            checkQr(drawn);
                        }
                        // As designed: what the station's offset does is judged by checkOffset.
                        checkPlace(drawn.name, itemRect(item).translated(-m_shift), page);
                    },
                    item);
            }
        }
        // Reported only after every page has been seen, since a later page may print the same
        // symbol with smaller modules; the map yields them in name order.
        for (const auto& [name, qr] : m_worstQr) {
            reportQr(name, qr);
        }
    }

    static QString reportKey(const QString& name, Kind kind)
    {
        // For example, TextCut and "Memo1" give TextCut's enum value, a colon and "Memo1", so one
        // view can be named once per kind.
        return QString::number(int(kind)) + QLatin1Char(':') + name;
    }

    bool once(const QString& name, Kind kind)
    {
        // True the first time a name and kind are seen, false after. checkBodies reads the same
        // set, so a view named here is skipped there.
        const QString key = reportKey(name, kind);
        if (m_reported.contains(key)) {
            return false;
        }
        m_reported.insert(key);
        return true;
    }

    void checkText(const TextItem& item)
    {
        const auto* memo = m_report.findObject<MemoView>(item.name);
        if (!memo || item.text.isEmpty() || !item.layout) {
            return;
        }
        // Printed lines are lineCount capped at totalLines: 5 laid out of 8 gives "5 of its 8
        // lines".
        const int printed = std::min(item.lineCount, item.totalLines);
        double widest = item.widestLine;
        // Measured per line only when the item is not cut; otherwise widestLine from layout stands
        // alone.
        for (int i = 0; i < printed && !item.cut; ++i) {
            widest = std::max(widest, item.layout->lineAt(i).naturalTextWidth());
        }
        // A line counts as losing its ends when it is wider than the memo minus both text gaps, by
        // more than half a unit.
        const bool sideways = widest > item.rect.width() - 2 * PagePainter::kTextGapX + 0.5;
        if (printed < item.totalLines && once(item.name, Kind::TextCut)) {
            add(Severity::Warning, Kind::TextCut, item.name,
                QCoreApplication::translate("report", "the text is cut with this data: %1 of its %2 lines print")
                    .arg(shown(printed), shown(item.totalLines)));
        }
        // Both cut findings share the TextCut key, so when lines are missing the width finding is
        // not added as well.
        if (sideways && once(item.name, Kind::TextCut)) {
            add(Severity::Warning, Kind::TextCut, item.name,
                QCoreApplication::translate(
                    "report", "the text is cut with this data: a line %1 mm wide loses its ends in a memo %2 mm wide")
                    .arg(shown(mm(widest)), shown(mm(item.rect.width() - 2 * PagePainter::kTextGapX))));
        }
        // The designed height is compared by magnitude and at least 1: a height of -12 printed at
        // 10 pixels reports "from 12 to 10".
        const int designed = std::max(1, std::abs(memo->fontHeight()));
        if (item.font.pixelSize() < designed && once(item.name, Kind::TextShrunk)) {
            add(Severity::Warning, Kind::TextShrunk, item.name,
                QCoreApplication::translate("report", "the font shrinks from %1 to %2 pixels to fit this data")
                    .arg(shown(designed), shown(item.font.pixelSize())));
        }
        checkGlyphs(item);
    }

    void checkGlyphs(const TextItem& item)
    {
        QStringList missing;
        QFontMetricsF metrics(item.font);
        const QString fontKey = item.font.families().join(QLatin1Char(','));
        for (const char32_t code : item.text.toUcs4()) {
            // Printable ASCII, 0x20 to 0x7F, and code points that draw nothing are not checked.
            if ((code >= 0x20 && code < 0x80) || !isDrawnCharacter(code)) {
                continue;
            }
            // The cache is keyed by font families and code point, so a character repeated across
            // items asks the font metrics once.
            const QString key = fontKey + QLatin1Char(':') + QString::number(quint32(code));
            auto known = m_glyphs.constFind(key);
            if (known == m_glyphs.cend()) {
                known = m_glyphs.insert(key, metrics.inFontUcs4(code));
            }
            // Padded to four upper-case hex digits: code 0xE9 is named "U+00E9".
            const QString name = QStringLiteral("U+%1").arg(quint32(code), 4, 16, QLatin1Char('0')).toUpper();
            if (!*known && !missing.contains(name)) {
                missing.append(name);
            }
        }
        if (!missing.isEmpty() && once(item.name, Kind::MissingGlyph)) {
            add(Severity::Warning, Kind::MissingGlyph, item.name,
                QCoreApplication::translate("report", "no installed font can draw %1")
                    .arg(shown(missing.join(QStringLiteral(", ")))));
        }
    }

    void checkQr(const QrItem& item)
    {
        if (!item.symbol.isValid()) {
            return; // preparation says the text is too long for any symbol
        }
        // A symbol printed more than once is judged where its modules are smallest.
        const auto known = m_worstQr.find(item.name);
        if (known == m_worstQr.end() || item.moduleSize < known->second.moduleSize) {
            // Keeps the item whose modules are smallest among all pages for this name.
            m_worstQr[item.name] = item;
        }
    }

    void reportQr(const QString& name, const QrItem& item)
    {
        const auto* qr = m_report.findObject<QrView>(name);
        if (!qr) {
            return;
        }
        const double moduleMm = item.moduleSize / kUnitsPerMm;
        QStringList dots;
        bool tooFewDots = false;
        for (const int dpi : kCheckedPrinterDpis) {
            // A module's units times dpi over 96 gives its dots: 3 units at 203 dpi gives 6.34375,
            // shown as "6.34".
            const double count = item.moduleSize * dpi / 96.0;
            // Judged as shown: the smallest module allowed is 1.998 dots at 203 dpi.
            tooFewDots = tooFewDots || std::round(count * 100) / 100 < kQrMinModuleDots;
            dots.append(QCoreApplication::translate("report", "%1 dots at %2 dpi")
                            .arg(shown(QString::number(count, 'f', 2)), shown(dpi)));
        }
        // No finding when the module reaches kQrMinModule, within 1e-9, and every checked dpi
        // gives enough dots.
        if (moduleMm >= kQrMinModule / kUnitsPerMm - 1e-9 && !tooFewDots) {
            return;
        }
        const QrSymbol::Level level = qrLevel(qr->errorLevel());
        const QrSymbol::Mode mode = item.symbol.mode();
        // The level's index picks its letter from "LMQH".
        const QChar levelName = QLatin1Char("LMQH"[int(level)]);
        // Whole sentences for bytes and for characters; the payload's size is what the count agrees with.
        const qsizetype payload = QrSymbol::payloadBytes(item.encoded, mode).size();
        const QString sentence =
            mode == QrSymbol::Mode::Byte
                ? QCoreApplication::translate(
                      "report",
                      "QR modules of %1 mm (%2) are too small for ticket printers, which need at least %3 mm "
                      "and %4 dots; the payload of %n bytes fills a version %5 symbol that holds %6 at "
                      "level %7 (%8 in the largest symbol)",
                      nullptr, int(payload))
                : QCoreApplication::translate(
                      "report",
                      "QR modules of %1 mm (%2) are too small for ticket printers, which need at least %3 mm "
                      "and %4 dots; the payload of %n characters fills a version %5 symbol that holds %6 at "
                      "level %7 (%8 in the largest symbol)",
                      nullptr, int(payload));
        // The arguments are filled in order: module size, dots per dpi, the minimum in mm and
        // dots, the symbol's version, its capacity at that version, the level letter, and the
        // capacity at version 40.
        add(Severity::Warning, Kind::QrDensity, name,
            sentence.arg(shown(QString::number(moduleMm, 'f', 2)), shown(dots.join(QStringLiteral(", "))),
                         shown(QString::number(kQrMinModule / kUnitsPerMm, 'f', 2)),
                         shown(QString::number(kQrMinModuleDots)), shown(item.symbol.version()),
                         shown(QrSymbol::capacity(level, mode, item.symbol.version())), shown(QString(levelName)),
                         shown(QrSymbol::capacity(level, mode, 40))));
    }

    void checkPlace(const QString& name, const QRectF& rect, const PreparedPage& page)
    {
        if (name.isEmpty()) {
            return;
        }
        // Each value is positive by how far the rect passes that edge and negative by how far
        // inside it stays. For a page 800 units wide, a right side at 805 gives overRight 5.
        const double overLeft = -rect.left();
        const double overTop = -rect.top();
        const double overRight = rect.right() - page.width;
        const double overBottom = rect.bottom() - page.height;
        const double worst = std::max({overLeft, overTop, overRight, overBottom});
        // One whole sentence per edge, so that a translation can put the edge where its language does.
        const int edge = worst == overLeft ? 0 : worst == overTop ? 1 : worst == overRight ? 2 : 3;
        if (worst > kTolerance) {
            if (once(name, Kind::OutsidePage)) {
                const char* const beyond[] = {
                    QT_TRANSLATE_NOOP("report", "reaches %1 mm beyond the left edge of the page"),
                    QT_TRANSLATE_NOOP("report", "reaches %1 mm beyond the top edge of the page"),
                    QT_TRANSLATE_NOOP("report", "reaches %1 mm beyond the right edge of the page"),
                    QT_TRANSLATE_NOOP("report", "reaches %1 mm beyond the bottom edge of the page"),
                };
                add(Severity::Warning, Kind::OutsidePage, name,
                    QCoreApplication::translate("report", beyond[edge]).arg(shown(mm(worst))));
            }
            // A view past the edge returns here, so it is never also named as near the edge.
            return;
        }
        // With a margin of M mm, a view whose closest side lies d mm inside the page, with d below
        // M, has worst -d and is named with d mm.
        if (worst > -kPrintableMargin + kTolerance && once(name, Kind::NearPageEdge)) {
            const char* const near[] = {
                QT_TRANSLATE_NOOP("report", "lies %1 mm from the left edge of the page, inside the %2 mm that "
                                            "printers leave blank"),
                QT_TRANSLATE_NOOP("report", "lies %1 mm from the top edge of the page, inside the %2 mm that "
                                            "printers leave blank"),
                QT_TRANSLATE_NOOP("report", "lies %1 mm from the right edge of the page, inside the %2 mm that "
                                            "printers leave blank"),
                QT_TRANSLATE_NOOP("report", "lies %1 mm from the bottom edge of the page, inside the %2 mm that "
                                            "printers leave blank"),
            };
            add(Severity::Warning, Kind::NearPageEdge, name,
                QCoreApplication::translate("report", near[edge]).arg(shown(mm(-worst)), shown(mm(kPrintableMargin))));
        }
    }

    // The views the station's print offset moves off the paper: printing refuses such a ticket.
    void checkOffset()
    {
        // Errors, one per view however many overruns list it.
        for (const OffsetOverrun& overrun : m_report.offsetOverruns()) {
            for (const auto& [name, past] : overrun.objects) {
                if (!once(name, Kind::OffsetCut)) {
                    continue;
                }
                add(Severity::Error, Kind::OffsetCut, name, overrun.viewText(past));
            }
        }
    }

    // Whether a segment runs through the inside of a rectangle (not along or up to its edges).
    static bool crossesInside(QPointF from, QPointF to, const QRectF& rect)
    {
        // Shrinking by the tolerance makes a segment lying along an edge or stopping at one miss
        // the inside.
        const QRectF inside = rect.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
        if (inside.width() <= 0 || inside.height() <= 0) {
            return false;
        }
        // Liang-Barsky clipping: the part of the segment inside has positive length.
        double enter = 0;
        double leave = 1;
        const double dx = to.x() - from.x();
        const double dy = to.y() - from.y();
        // The segment is from + t * (dx, dy) with t from 0 to 1. Each pair p, q bounds t against
        // one side of the inside.
        const double p[] = {-dx, dx, -dy, dy};
        const double q[] = {from.x() - inside.left(), inside.right() - from.x(), from.y() - inside.top(),
                            inside.bottom() - from.y()};
        for (int i = 0; i < 4; ++i) {
            // A segment parallel to a side and outside it can never enter.
            if (p[i] == 0) {
                if (q[i] < 0) {
                    return false;
                }
                continue;
            }
            const double t = q[i] / p[i];
            // Sides approached from outside raise enter, and sides left lower leave.
            if (p[i] < 0) {
                enter = std::max(enter, t);
            } else {
                leave = std::min(leave, t);
            }
        }
        // For a rect at (2,2) of size 4 and a segment from (0,5) to (10,5), enter is 0.21 and
        // leave 0.59, so it crosses.
        return leave - enter > 1e-9;
    }

    static QRectF designRect(const ReportObject& view)
    {
        // Normalised so that a view with a negative width or height, such as a line drawn
        // leftwards, still gives a proper box.
        return QRectF(view.left(), view.top(), view.width(), view.height()).normalized();
    }

    void checkOverlaps()
    {
        // Every object's children are examined, then each report page's; an object without visible
        // view children adds nothing.
        for (const ReportObject* container : m_report.objects()) {
            checkOverlapsIn(*container);
        }
        for (const ReportPage* page : m_report.reportPages()) {
            checkOverlapsIn(*page);
        }
    }

    void checkOverlapsIn(const ReportObject& container)
    {
        std::vector<const View*> views;
        for (const auto& child : container.children()) {
            // Invisible views never take part in an overlap.
            if (child->isView() && static_cast<const View&>(*child).isVisible()) {
                views.push_back(static_cast<const View*>(child.get()));
            }
        }
        std::vector<QRectF> rects;
        rects.reserve(views.size());
        for (const View* view : views) {
            rects.push_back(designRect(*view));
        }
        // Boxes apart from each other (a line's box may be flat) share nothing: most pairs of a large
        // template end here.
        const auto apart = [](const QRectF& a, const QRectF& b) {
            // Strict comparisons let boxes that only touch, or a flat line box lying on an edge,
            // go on to the exact test.
            return a.right() < b.left() || b.right() < a.left() || a.bottom() < b.top() || b.bottom() < a.top();
        };
        for (std::size_t i = 0; i < views.size(); ++i) {
            for (std::size_t j = i + 1; j < views.size(); ++j) {
                const QRectF& a = rects[i];
                const QRectF& b = rects[j];
                if (apart(a, b)) {
                    continue;
                }
                const View& first = *views[i];
                const View& second = *views[j];
                bool overlap = false;
                const bool firstLine = first.kind() == ObjectKind::Line;
                const bool secondLine = second.kind() == ObjectKind::Line;
                if (firstLine && secondLine) {
                    overlap = false; // lines that cross or meet make a table, not a clash
                } else if (firstLine || secondLine) {
                    const View& line = firstLine ? first : second;
                    // The line runs from its top-left corner by its width and height, and is
                    // tested against the other view's box.
                    const QPointF from(line.left(), line.top());
                    const QPointF to(line.left() + line.width(), line.top() + line.height());
                    overlap = crossesInside(from, to, firstLine ? b : a);
                } else {
                    const QRectF common = a.intersected(b);
                    // A rectangle drawn around other views is a box, not a clash.
                    const bool boxed = (first.kind() == ObjectKind::Rect && a.contains(b)) ||
                                       (second.kind() == ObjectKind::Rect && b.contains(a));
                    // Two boxes must share more than the tolerance in both directions to clash.
                    overlap = !boxed && common.width() > kTolerance && common.height() > kTolerance;
                }
                if (overlap) {
                    // Recording the pair here makes checkPrintedOverlaps skip it later.
                    m_pairs.insert(pairKey(first.name(), second.name()));
                    // The finding goes to the later child, naming the earlier one as the other
                    // object.
                    add(Severity::Warning, Kind::Overlap, second.name(),
                        QCoreApplication::translate("report", "lies over \"%1\" in \"%2\"")
                            .arg(shown(first.name()), shown(container.name())),
                        first.name());
                }
            }
        }
    }

    static QString pairKey(const QString& a, const QString& b)
    {
        const QString first = a.toLower();
        const QString second = b.toLower();
        // Order and case do not matter: ("B","a") and ("A","b") both give "a\nb".
        return first < second ? first + QLatin1Char('\n') + second : second + QLatin1Char('\n') + first;
    }

    // What an item puts on paper, for judging what prints over what: content (a text, a symbol, a
    // picture), a frame or fill without content, or a line.
    enum class Ink { Content, Frame, Line };

    // Points into the prepared page's items and their names, and is used only while one page is
    // being examined.
    struct Printed {
        const PreparedItem* item;
        const QString* name;
        Ink ink;
        QRectF rect;
    };

    // The design's rules on paper: frames and lines among themselves make tables; a line clashes with
    // content it runs through, a frame with content it cuts across rather than boxes in; contents clash
    // where they share an area.
    static bool printsOver(const Printed& a, const Printed& b)
    {
        // Frames and lines never clash with one another.
        if (a.ink != Ink::Content && b.ink != Ink::Content) {
            return false;
        }
        if (a.ink == Ink::Line || b.ink == Ink::Line) {
            const Printed& line = a.ink == Ink::Line ? a : b;
            const Printed& other = a.ink == Ink::Line ? b : a;
            // Only a LineItem is given Ink::Line, so this get holds the line alternative.
            const auto& drawn = std::get<LineItem>(*line.item);
            return crossesInside(drawn.from, drawn.to, other.rect);
        }
        const auto boxes = [](const Printed& frame, const Printed& inside) {
            // The frame's rect is widened by the tolerance, so content that touches the frame's
            // edges is still boxed in.
            return frame.ink == Ink::Frame &&
                   frame.rect.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(inside.rect);
        };
        if (boxes(a, b) || boxes(b, a)) {
            return false;
        }
        const QRectF common = a.rect.intersected(b.rect);
        return common.width() > kTolerance && common.height() > kTolerance;
    }

    // How much larger an item printed than its view was designed: a symbol grown for its payload, a
    // stretched memo.
    double grownBy(const Printed& printed) const
    {
        // A view designed at 100 by 20 units that printed at 100 by 35 grew by 15. Lines and items
        // with no view grew by 0.
        const ReportObject* view = m_report.findObject(*printed.name);
        if (!view || printed.ink == Ink::Line) {
            return 0;
        }
        return std::max(0.0, printed.rect.width() - std::abs(view->width())) +
               std::max(0.0, printed.rect.height() - std::abs(view->height()));
    }

    // Whether a band's view was designed hanging out of its band, over whatever prints next to it.
    bool outOfItsBand(const QString& name) const
    {
        const ReportObject* view = m_report.findObject(name);
        if (!view || !view->parent() || !view->parent()->isBand()) {
            return false;
        }
        const ReportObject& band = *view->parent();
        const QRectF box = designRect(*view);
        // The designed box is judged against the band's own extent, from 0 to the band's width and
        // height.
        return box.top() < -kTolerance || box.left() < -kTolerance || box.bottom() > band.height() + kTolerance ||
               box.right() > band.width() + kTolerance;
    }

    int orderOf(const QString& name)
    {
        // Built on the first call. Unknown names rank -1, as if earliest.
        if (m_order.isEmpty()) {
            const std::vector<ReportObject*> objects = m_report.objects();
            for (std::size_t i = 0; i < objects.size(); ++i) {
                m_order.insert(objects[i]->name().toLower(), int(i));
            }
        }
        return m_order.value(name.toLower(), -1);
    }

    // Of two views printing over each other, the one that came onto the other: the one that grew more,
    // else the one designed hanging out of its band, else the later one, as the design's overlaps say.
    bool cameOnto(const Printed& a, const Printed& b)
    {
        const double grownA = grownBy(a);
        const double grownB = grownBy(b);
        // The growth difference decides only when it passes the tolerance; band overhang and then
        // design order break the remaining ties.
        if (std::abs(grownA - grownB) > kTolerance) {
            return grownA > grownB;
        }
        const bool outA = outOfItsBand(*a.name);
        if (outA != outOfItsBand(*b.name)) {
            return outA;
        }
        return orderOf(*a.name) > orderOf(*b.name);
    }

    // Views that print over each other on the prepared pages, each pair once, and not again when they
    // lie over each other as designed.
    void checkPrintedOverlaps()
    {
        const auto& pages = m_report.prepared().pages;
        for (std::size_t number = 0; number < pages.size(); ++number) {
            std::vector<Printed> items;
            items.reserve(pages[number].items.size());
            for (const PreparedItem& item : pages[number].items) {
                const QString& name = itemName(item);
                if (name.isEmpty()) {
                    continue;
                }
                const Ink ink = isContentItem(item)                      ? Ink::Content
                                : std::holds_alternative<LineItem>(item) ? Ink::Line
                                                                         : Ink::Frame;
                items.push_back(Printed{&item, &name, ink, itemRect(item)});
            }
            // Sorted by top so the inner loop can stop early; the stable sort keeps page order
            // among equal tops.
            std::stable_sort(items.begin(), items.end(),
                             [](const Printed& a, const Printed& b) { return a.rect.top() < b.rect.top(); });
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Printed& a = items[i];
                for (std::size_t j = i + 1; j < items.size(); ++j) {
                    const Printed& b = items[j];
                    // Starting at a's bottom, less the tolerance, still counts as below a.
                    if (b.rect.top() >= a.rect.bottom() - kTolerance) {
                        break; // everything after starts lower still
                    }
                    // Items of the same view, compared case-insensitively, never clash with each
                    // other.
                    if (a.name->compare(*b.name, Qt::CaseInsensitive) == 0 || !printsOver(a, b)) {
                        continue;
                    }
                    const QString key = pairKey(*a.name, *b.name);
                    // Pairs overlapping as designed, or already named on an earlier page, are
                    // skipped, so each pair is named at most once.
                    if (m_pairs.contains(key)) {
                        continue;
                    }
                    m_pairs.insert(key);
                    const bool aCame = cameOnto(a, b);
                    // The finding goes to the view that came onto the other, naming the covered
                    // view as the other object.
                    const QString& object = aCame ? *a.name : *b.name;
                    const QString& other = aCame ? *b.name : *a.name;
                    add(Severity::Warning, Kind::PrintedOverlap, object,
                        QCoreApplication::translate("report", "prints over \"%1\" on page %2")
                            .arg(shown(other), shown(number + 1)),
                        other);
                }
            }
        }
    }

    // Cached per view name by bodyOf.
    struct Body {
        const ReportPage* page = nullptr;
        // Whether the view prints in the page's body (not in a page header or footer band, not
        // straight on the page): those keep clear of the page footers.
        bool inBody = false;
    };

    Body bodyOf(const QString& name)
    {
        const auto known = m_bodies.constFind(name);
        if (known != m_bodies.cend()) {
            return *known;
        }
        Body body;
        const ReportObject* view = m_report.findObject(name);
        const ReportObject* container = view ? view->parent() : nullptr;
        if (container && container->isBand()) {
            const Band::Type type = static_cast<const Band*>(container)->type();
            // Every band type except page header and page footer counts as body.
            body.inBody = type != Band::Type::PageHeader && type != Band::Type::PageFooter;
        }
        // Walks up to the enclosing report page; a view with no page is skipped by checkBodies.
        for (const ReportObject* up = container; up; up = up->parent()) {
            if (up->kind() == ObjectKind::ReportPage) {
                body.page = static_cast<const ReportPage*>(up);
                break;
            }
        }
        m_bodies.insert(name, body);
        return body;
    }

    static double footersOf(const ReportPage& page)
    {
        // Only page footer bands lying directly on the page are summed.
        double footers = 0;
        for (const auto& child : page.children()) {
            if (child->isBand() && static_cast<const Band&>(*child).type() == Band::Type::PageFooter) {
                footers += child->height();
            }
        }
        return footers;
    }

    // Views printing into the margins, and a body's views printing into the page footers. Page
    // headers, footers and views straight on the page stand where the template puts them, so only
    // the margins bound them; a view already off the sheet or in its blank edge is named for that.
    void checkBodies()
    {
        const auto& pages = m_report.prepared().pages;
        for (std::size_t number = 0; number < pages.size(); ++number) {
            const PreparedPage& sheet = pages[number];
            for (const PreparedItem& item : sheet.items) {
                const QString& name = itemName(item);
                // Views already named by checkPlace or by this pass are skipped, which needs
                // checkPrepared to have run first.
                if (name.isEmpty() || m_reported.contains(reportKey(name, Kind::OutsideBody)) ||
                    m_reported.contains(reportKey(name, Kind::OutsidePage)) ||
                    m_reported.contains(reportKey(name, Kind::NearPageEdge))) {
                    continue;
                }
                const Body body = bodyOf(name);
                if (!body.page) {
                    continue;
                }
                const ReportPage& page = *body.page;
                const QRectF rect = itemRect(item).translated(-m_shift);
                // Margins are converted to units. A left margin of 10 mm with the rect starting at
                // 8 mm gives overLeft 2 mm.
                const double overLeft = page.leftMarginMm() * kUnitsPerMm - rect.left();
                const double overTop = page.topMarginMm() * kUnitsPerMm - rect.top();
                const double overRight = rect.right() - (sheet.width - page.rightMarginMm() * kUnitsPerMm);
                const double overBottom = rect.bottom() - (sheet.height - page.bottomMarginMm() * kUnitsPerMm);
                const double worst = std::max({overLeft, overTop, overRight, overBottom});
                if (worst > kTolerance) {
                    const int edge = worst == overLeft ? 0 : worst == overTop ? 1 : worst == overRight ? 2 : 3;
                    const char* const into[] = {
                        QT_TRANSLATE_NOOP("report", "prints %1 mm into the left margin on page %2"),
                        QT_TRANSLATE_NOOP("report", "prints %1 mm into the top margin on page %2"),
                        QT_TRANSLATE_NOOP("report", "prints %1 mm into the right margin on page %2"),
                        QT_TRANSLATE_NOOP("report", "prints %1 mm into the bottom margin on page %2"),
                    };
                    m_reported.insert(reportKey(name, Kind::OutsideBody));
                    add(Severity::Warning, Kind::OutsideBody, name,
                        QCoreApplication::translate("report", into[edge])
                            .arg(shown(mm(worst)), shown(QString::number(number + 1))));
                    // One margin finding per view, and no footer check after it.
                    continue;
                }
                // On a roll the page footers follow the body wherever it ends.
                const double footers = body.inBody && !sheet.roll ? footersOf(page) : 0;
                if (footers <= 0) {
                    continue;
                }
                const double overFooter =
                    rect.bottom() - (sheet.height - page.bottomMarginMm() * kUnitsPerMm - footers);
                if (overFooter > kTolerance) {
                    m_reported.insert(reportKey(name, Kind::OutsideBody));
                    add(Severity::Warning, Kind::OutsideBody, name,
                        QCoreApplication::translate("report", "prints %1 mm into the page footers on page %2")
                            .arg(shown(mm(overFooter)), shown(number + 1)));
                }
            }
        }
    }

    std::vector<Finding> sorted()
    {
        QHash<QString, int> order;
        const std::vector<ReportObject*> objects = m_report.objects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            order.insert(objects[i]->name().toLower(), int(i));
        }
        // Findings whose object is empty or unknown rank after every object.
        const auto rank = [&](const Finding& finding) {
            return order.value(finding.object.toLower(), int(objects.size()));
        };
        // Errors come first, then position in the report's objects; the stable sort keeps the
        // order of the passes among equals.
        std::stable_sort(m_findings.begin(), m_findings.end(), [&](const Finding& a, const Finding& b) {
            if (a.severity != b.severity) {
                return a.severity == Severity::Error;
            }
            return rank(a) < rank(b);
        });
        return std::move(m_findings);
    }

    Report& m_report;
    // Where the print offset moved the prepared pages, in units.
    QPointF m_shift;
    std::vector<Finding> m_findings;
    // Keys built by reportKey, shared between the text, place and body passes.
    QSet<QString> m_reported;
    // Whether a font family list draws a code point, keyed as in checkGlyphs.
    QHash<QString, bool> m_glyphs;
    // The smallest-module item per QR view, keyed by name.
    std::map<QString, QrItem> m_worstQr;
    // Pairs of views (lower-case names) already named as lying over each other.
    QSet<QString> m_pairs;
    QHash<QString, int> m_order;
    QHash<QString, Body> m_bodies;
};

} // namespace

QString Finding::line() const
{
    // With an object the line reads "error: Memo1: message"; without one it reads "warning:
    // message".
    const bool error = severity == Severity::Error;
    if (object.isEmpty()) {
        return (error ? QCoreApplication::translate("report", "error: %1")
                      : QCoreApplication::translate("report", "warning: %1"))
            .arg(message);
    }
    return (error ? QCoreApplication::translate("report", "error: %1: %2")
                  : QCoreApplication::translate("report", "warning: %1: %2"))
        .arg(shown(object), message);
}

// The report is taken by reference because the check prepares it in place.
std::vector<Finding> checkTemplate(Report& report)
{
    return Checker(report).run();
}

// True when at least one finding is an error; an empty list has none.
bool hasErrors(const std::vector<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.severity == Finding::Severity::Error; });
}

} // namespace report
