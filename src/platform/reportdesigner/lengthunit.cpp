/*
 * Converts between the engine's 1/96-inch layout units and the unit the user picks for display,
 * and keeps the canvas preferences. kUnits is the one table behind unitSize, unitSymbol,
 * unitDecimals, unitKey and unitFromKey, each of which scans it for the unit or the key.
 * CanvasPreferences::load and save read and write three values under the "Canvas" group of the
 * per-user INI settings.
 */
#include "platform/reportdesigner/lengthunit.h"

#include "platform/report/model/page.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSettings>

namespace reportdesigner {

namespace {

struct UnitRow {
    LengthUnit unit;
    // Divides an engine length for display: with 96 for the inch, 192 engine units show as 2 in.
    double size; // engine units in one
    // Only marked for translation here; unitSymbol translates it when asked.
    const char* symbol;
    // The name kept in the settings, never translated; the inch is stored as "inch", not as its
    // symbol.
    const char* key;
    // Decimals shown for a length in this unit.
    int decimals;
};

constexpr UnitRow kUnits[] = {
    {LengthUnit::Millimetre, report::kUnitsPerMm, QT_TRANSLATE_NOOP("reportdesigner", "mm"), "mm", 2},
    {LengthUnit::Centimetre, 10 * report::kUnitsPerMm, QT_TRANSLATE_NOOP("reportdesigner", "cm"), "cm", 3},
    {LengthUnit::Inch, 96, QT_TRANSLATE_NOOP("reportdesigner", "in"), "inch", 3},
    {LengthUnit::LayoutUnit, 1, QT_TRANSLATE_NOOP("reportdesigner", "/96 in"), "layout", 2},
};

const UnitRow& rowOf(LengthUnit unit)
{
    for (const UnitRow& row : kUnits) {
        if (row.unit == unit) {
            return row;
        }
    }
    // A unit missing from the table falls back to the millimetre row.
    return kUnits[0];
}

} // namespace

double unitSize(LengthUnit unit)
{
    return rowOf(unit).size;
}

QString unitSymbol(LengthUnit unit)
{
    return QCoreApplication::translate("reportdesigner", rowOf(unit).symbol);
}

int unitDecimals(LengthUnit unit)
{
    return rowOf(unit).decimals;
}

QString unitKey(LengthUnit unit)
{
    return QString::fromLatin1(rowOf(unit).key);
}

LengthUnit unitFromKey(const QString& key)
{
    for (const UnitRow& row : kUnits) {
        if (key == QLatin1String(row.key)) {
            return row.unit;
        }
    }
    // An unknown or empty key gives millimetres, so an unreadable setting never fails.
    return LengthUnit::Millimetre;
}

bool isLengthProperty(const QString& key)
{
    // Exact, case-sensitive match on these four keys only.
    return key == QLatin1String("left") || key == QLatin1String("top") || key == QLatin1String("width") ||
           key == QLatin1String("height");
}

namespace {
const QString kUnitKey = QStringLiteral("Canvas/Unit");
const QString kRulersKey = QStringLiteral("Canvas/RulersFromRight");
const QString kGuidesKey = QStringLiteral("Canvas/Guides");
} // namespace

CanvasPreferences CanvasPreferences::load(const QString& organization, const QString& application)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, organization, application);
    CanvasPreferences preferences;
    // Millimetres when nothing is stored, and also, through unitFromKey, when the stored key is
    // unknown.
    preferences.unit = unitFromKey(settings.value(kUnitKey, unitKey(LengthUnit::Millimetre)).toString());
    // A right-to-left interface measures the sheet from its right-hand edge, where Arabic lines start.
    preferences.rulersFromRight =
        settings.value(kRulersKey, QGuiApplication::layoutDirection() == Qt::RightToLeft).toBool();
    // Guides are on unless the user has turned them off.
    preferences.guides = settings.value(kGuidesKey, true).toBool();
    return preferences;
}

void CanvasPreferences::save(const QString& organization, const QString& application) const
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, organization, application);
    // The unit is stored by its key, not by its enum number, so reordering LengthUnit keeps stored
    // preferences readable.
    settings.setValue(kUnitKey, unitKey(unit));
    settings.setValue(kRulersKey, rulersFromRight);
    settings.setValue(kGuidesKey, guides);
}

} // namespace reportdesigner
