#pragma once
// Pages of a report. A data page holds the report's internal data (none in this version, but every
// report has one, as designers expect); a report page is a sheet of paper with margins that holds bands
// and views. Paper sizes are in millimetres; layout inside the page is in 1/96 inch.

#include "platform/report/model/reportobject.h"

#include <QByteArray>

namespace report {

// 1/96-inch units per millimetre.
inline constexpr double kUnitsPerMm = 96.0 / 25.4;

class Page : public ReportObject {
public:
    using ReportObject::ReportObject;
};

class DataPage : public Page {
public:
    using Page::Page;
    ObjectKind kind() const override { return ObjectKind::DataPage; }
};

class ReportPage : public Page {
public:
    enum class Orientation { Portrait, Landscape };

    explicit ReportPage(QString name);
    ObjectKind kind() const override { return ObjectKind::ReportPage; }

    // A known name ("A4", "A5", "Letter", "Legal") sets the millimetres too; "Custom" keeps them.
    const QString& paperName() const { return m_paperName; }
    void setPaperName(const QString& name);
    // Paper size in millimetres as held in portrait; orientation swaps them for the sheet.
    double paperWidthMm() const { return m_paperWidthMm; }
    double paperHeightMm() const { return m_paperHeightMm; }
    void setPaperSizeMm(double width, double height);
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }

    double leftMarginMm() const { return m_margins[0]; }
    double topMarginMm() const { return m_margins[1]; }
    double rightMarginMm() const { return m_margins[2]; }
    double bottomMarginMm() const { return m_margins[3]; }
    void setMarginsMm(double left, double top, double right, double bottom);

    // The sheet as printed, in 1/96 inch, orientation applied.
    double sheetWidth() const;
    double sheetHeight() const;
    // The printable area between the margins, in 1/96 inch.
    double contentWidth() const;
    double contentHeight() const;

    // A roll page (thermal paper) is as tall as what prints on it plus its margins and is never split
    // onto a second page; its paper height is only the area the designer shows.
    bool isRoll() const { return m_roll; }
    void setRoll(bool roll) { m_roll = roll; }
    // The picture file (a scan of a pre-printed form) the designer shows under the objects, so that
    // fields can be laid over the form. It is kept in the template and never printed or exported.
    const QByteArray& backgroundImage() const { return m_background; }
    void setBackgroundImage(const QByteArray& data) { m_background = data; }

    // Known paper sizes; false for an unknown name.
    static bool paperSizeForName(const QString& name, double* widthMm, double* heightMm);
    // The roll presets ("Roll 80 mm", "Roll 58 mm"): their paper width, 0 for any other name.
    static double rollWidthForName(const QString& name);
    // Makes the page a roll of that width with the preset's margins.
    void applyRollPreset(const QString& name);

private:
    QString m_paperName;
    double m_paperWidthMm = 210;
    double m_paperHeightMm = 297;
    Orientation m_orientation = Orientation::Portrait;
    double m_margins[4] = {10, 10, 10, 10};
    bool m_roll = false;
    QByteArray m_background;
};

} // namespace report
