#pragma once
// Turns a report and its datasets into prepared pages: report title, page header and footer on every
// page, master data bands once per row, their detail bands over all rows of their datasets after each
// master row, multi-column bands, a new page when a band does not fit, and the report summary.

#include "platform/report/expressions/expression.h"
#include "platform/report/layout/preparedreport.h"
#include "platform/report/layout/viewlayout.h"

#include <QHash>
#include <QSet>

#include <map>
#include <memory>
#include <unordered_map>

namespace report {

class Report;
class ReportPage;
class Band;
class ReportObject;
class View;
class MemoView;
class QrView;

class Preparer {
public:
    // Bounds on the result, so that a hostile template cannot exhaust memory while preparing.
    static constexpr int kMaxPages = 20000;
    static constexpr qint64 kMaxItems = 5000000;

    // Print: a view whose expressions fail stops the preparation. Design (the design canvas's data
    // views): such a view prints nothing and the rest goes on, and where every band and view first
    // printed is recorded in the result's placements.
    enum class Mode { Print, Design };

    explicit Preparer(const Report& report, Mode mode = Mode::Print, ExpressionCompiler::SourceLookup sources = {});
    ~Preparer();

    // Throws ReportError naming the object and what is wrong with it.
    PreparedReport run();

private:
    struct Compiled;

    void compileAll();
    void compileView(const View& view);
    void layoutAll();
    void layoutPage(const ReportPage& page);
    void printDataBand(const Band& band);
    void printBand(const Band& band);
    // Lays the band out at m_y; while it runs past the body, its symbols give back what they grew
    // (their modules shrink towards the smallest that scans). Returns the band's growth.
    ViewLayout layoutBandOnPage(const Band& band, double left, std::vector<PreparedItem>& items, qint64 itemsBefore);
    // Records where a band or view printed the first time it did (design mode).
    void recordPlacement(const ReportObject& object, const QRectF& rect);
    void recordPlacements(const ViewLayout& layout);
    // Places a band's items that run past the body: what starts above the first item that does not fit
    // stays (frames cut at the body's end), the rest continues on the next page. Returns the bottom of
    // the band on the page where it ends.
    double continueOnNextPages(std::vector<PreparedItem> items, double bandBottom);
    // Makes an item no taller than `height`: a text keeps the lines that fit, cut with an ellipsis.
    void fitToHeight(PreparedItem& item, double height);
    void startPage(const std::vector<const Band*>* titles = nullptr);
    void finishPage();
    void closeColumns();
    double addItems(const ReportObject& container, double originX, double originY);
    double layoutViews(const ReportObject& container, double originX, double originY, std::vector<PreparedItem>& items);
    QRectF addView(const View& view, double x, double y, std::vector<PreparedItem>& items);
    // The layout of a memo's text, shared by the memos of this preparation that print the same.
    std::shared_ptr<const QTextLayout> layoutFor(const TextItem& item);
    void fitText(const MemoView& memo, TextItem& item);
    QrSymbol symbolFor(const QrView& qr, const QString& text);
    using Warning = PreparationWarning::Kind;
    void warn(Warning kind, const QString& object, const QString& message);
    // Takes back the warnings after the first `count`, those of a layout that is not kept.
    void takeBackWarnings(std::size_t count);
    void checkGlyphs(const View& view, const QString& text, const QFont& font);
    QImage decodeImage(const QByteArray& bytes, const View& view);
    [[noreturn]] void rethrow(const ReportObject& object, const std::exception& error) const;

    const Report& m_report;
    Mode m_mode;
    ExpressionCompiler m_compiler;
    // Design mode: the first value each memo and QR symbol printed with, and what was recorded.
    QHash<const View*, QString> m_values;
    QSet<const ReportObject*> m_placed;
    std::map<const ReportObject*, std::unique_ptr<Compiled>> m_compiled;
    QHash<QString, QrSymbol> m_symbols;
    struct LayoutKey {
        QString text;
        QFont font;
        double width = 0;
        int options = 0;
        bool operator==(const LayoutKey& other) const
        {
            return width == other.width && options == other.options && text == other.text && font == other.font;
        }
    };
    struct LayoutKeyHash {
        std::size_t operator()(const LayoutKey& key) const noexcept;
    };
    std::unordered_map<LayoutKey, std::shared_ptr<const QTextLayout>, LayoutKeyHash> m_layouts;
    QHash<quint64, bool> m_glyphCache;
    QSet<QString> m_warned; // the lines of m_result.warnings, to find one fast

    PreparedReport m_result;
    EvalContext m_context;

    // Layout state of the page being built.
    const ReportPage* m_page = nullptr;
    std::vector<const Band*> m_pageHeaders;
    std::vector<const Band*> m_pageFooters;
    std::vector<const ReportObject*> m_pageViews;
    std::map<const Band*, std::vector<const Band*>> m_details;
    double m_y = 0;
    double m_bottom = 0;    // where the body of the page must end
    double m_footerTop = 0; // where the page footers start
    bool m_hasBody = false;
    qint64 m_items = 0;
    // Symbols of the band being laid out: where they should end when the band is to fit its page, and
    // where they were placed.
    SymbolBottoms m_qrSoftBottom;
    std::vector<PlacedSymbol> m_placedQrs;
    const Band* m_columnBand = nullptr;
    int m_column = 0;
    double m_rowTop = 0;
};

} // namespace report
