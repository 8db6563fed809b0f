#pragma once
// The one unit in which the designer shows positions and sizes, in the inspector and on the rulers,
// as the user picks it; the template itself always keeps the engine's 1/96 inch.

#include <QString>

namespace reportdesigner {

enum class LengthUnit { Millimetre, Centimetre, Inch, LayoutUnit };

// Engine units (1/96 inch) in one of the unit.
double unitSize(LengthUnit unit);
// What the inspector writes after a length: "mm", "cm", "in", "/96 in".
QString unitSymbol(LengthUnit unit);
int unitDecimals(LengthUnit unit);
// The unit's name in the user's preferences, and back (millimetres for anything unknown).
QString unitKey(LengthUnit unit);
LengthUnit unitFromKey(const QString& key);
// Inspector rows that hold a position or size.
bool isLengthProperty(const QString& key);

// Where the user's canvas preferences are kept (organisation and application of the designer's
// settings), read and written as a whole.
struct CanvasPreferences {
    LengthUnit unit = LengthUnit::Millimetre;
    bool rulersFromRight = false;
    bool guides = true;

    static CanvasPreferences load(const QString& organization, const QString& application);
    void save(const QString& organization, const QString& application) const;
};

} // namespace reportdesigner
