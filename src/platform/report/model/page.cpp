/*
 * Paper sizes and sheet geometry of a report page. Paper names resolve case-insensitively through
 * a fixed table of sizes in millimetres. setPaperName keeps an unknown name but leaves the size as
 * it was. applyRollPreset turns a roll name into a portrait roll page with 5 mm margins. Sheet and
 * content sizes convert millimetres to layout units with kUnitsPerMm, swapping width and height in
 * landscape.
 */
#include "platform/report/model/page.h"

namespace report {

ReportPage::ReportPage(QString name) : Page(std::move(name)), m_paperName(QStringLiteral("A4")) {}

bool ReportPage::paperSizeForName(const QString& name, double* widthMm, double* heightMm)
{
    struct Paper {
        const char* name;
        double width;
        double height;
    };
    // Widths and heights are in millimetres, for portrait orientation.
    static constexpr Paper papers[] = {
        {"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
        {"A6", 105, 148}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
        // A roll's height is where the designer stops showing paper; a printed ticket takes its own.
        {"Roll 80 mm", 80, 200}, {"Roll 58 mm", 58, 200},
    };
    for (const Paper& paper : papers) {
        // The match ignores case, so "a4" finds A4.
        if (name.compare(QLatin1String(paper.name), Qt::CaseInsensitive) == 0) {
            *widthMm = paper.width;
            *heightMm = paper.height;
            return true;
        }
    }
    return false;
}

double ReportPage::rollWidthForName(const QString& name)
{
    double width = 0;
    double height = 0;
    // A name counts only if it starts with "Roll " (checked case-sensitively, unlike the table
    // lookup) and is in the table. "Roll 80 mm" gives 80, while "roll 80 mm" and "A4" give 0.
    return name.startsWith(QLatin1String("Roll ")) && paperSizeForName(name, &width, &height) ? width : 0;
}

void ReportPage::applyRollPreset(const QString& name)
{
    // A name that is no known roll leaves the page untouched.
    if (rollWidthForName(name) <= 0) {
        return;
    }
    setPaperName(name);
    m_orientation = Orientation::Portrait;
    m_roll = true;
    // Clear of the edge where printers stop printing (kPrintableMargin), which thermal heads also keep.
    setMarginsMm(5, 5, 5, 5);
}

void ReportPage::setPaperName(const QString& name)
{
    m_paperName = name;
    double width = 0;
    double height = 0;
    // An unknown name is still stored, but the paper keeps its previous size.
    if (paperSizeForName(name, &width, &height)) {
        m_paperWidthMm = width;
        m_paperHeightMm = height;
    }
}

void ReportPage::setPaperSizeMm(double width, double height)
{
    m_paperWidthMm = width;
    m_paperHeightMm = height;
}

void ReportPage::setMarginsMm(double left, double top, double right, double bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
}

double ReportPage::sheetWidth() const
{
    // Landscape swaps the paper's sides, so A4 landscape is 297 mm wide.
    return (m_orientation == Orientation::Portrait ? m_paperWidthMm : m_paperHeightMm) * kUnitsPerMm;
}

double ReportPage::sheetHeight() const
{
    return (m_orientation == Orientation::Portrait ? m_paperHeightMm : m_paperWidthMm) * kUnitsPerMm;
}

double ReportPage::contentWidth() const
{
    // Margins are held as left, top, right, bottom, as setMarginsMm stores them. A4 portrait with
    // 5 mm side margins leaves 200 mm, in layout units.
    return sheetWidth() - (m_margins[0] + m_margins[2]) * kUnitsPerMm;
}

double ReportPage::contentHeight() const
{
    return sheetHeight() - (m_margins[1] + m_margins[3]) * kUnitsPerMm;
}

} // namespace report
