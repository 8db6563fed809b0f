/*
 * Implements field access by passing reads and writes to the owning dataset, and formats values
 * for display. formatValue picks a default text per value type or applies the display format, with
 * formatFloat handling numeric patterns; displayText lets a text hook replace that. lookupKeyText
 * gives look-ups one key form across numeric types.
 */
#include "platform/sql/field.h"

#include "platform/sql/clientdataset.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace sql {

QString lookupKeyText(const QVariant& key)
{
    bool ok = false;
    const double d = key.toDouble(&ok);
    // Numbers go through a double, so 7 and 7.0 both give "7"; a string is kept as written, so "7"
    // matches 7 but "7.0" does not.
    if (ok && key.typeId() != QMetaType::QString) {
        return QString::number(d, 'g', 17);
    }
    return key.toString();
}

LookupSource::~LookupSource() = default;

Field::Field(ClientDataSet& owner, QString name, FieldKind kind, FieldType type, int size)
    : m_owner(owner), m_name(std::move(name)), m_kind(kind), m_type(type), m_size(size)
{}

void Field::setLookup(const QString& keyField, LookupSource* source, const QString& sourceKey,
                      const QString& resultField)
{
    m_keyField = keyField;
    m_lookupSource = source;
    m_lookupKey = sourceKey;
    m_lookupResult = resultField;
}

QVariant Field::value() const
{
    return m_owner.readValue(*this);
}

void Field::setValue(const QVariant& value)
{
    m_owner.writeValue(*this, value);
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull()) {
        return {};
    }
    if (v.typeId() == QMetaType::Double) {
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

int Field::asInteger() const
{
    return value().toInt();
}

double Field::asFloat() const
{
    return value().toDouble();
}

QDateTime Field::asDateTime() const
{
    return value().toDateTime();
}

QVariant Field::oldValue() const
{
    // Only data and stored calculated fields have a slot in the row's original values; the other
    // kinds have no old value.
    if (m_kind != FieldKind::Data && m_kind != FieldKind::InternalCalc) {
        return {};
    }
    const std::vector<Cell>* original = m_owner.activeOriginal();
    return original ? (*original)[size_t(m_slot)].toVariant() : QVariant();
}

QString Field::formatValue(const QVariant& v) const
{
    if (v.isNull()) {
        return {};
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (!m_displayFormat.isEmpty()) {
            return formatFloat(m_displayFormat, v.toDouble());
        }
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Int:
    case QMetaType::LongLong:
        // An integer with a display format goes through formatFloat too, so "#,##0" turns 1234
        // into "1,234".
        if (!m_displayFormat.isEmpty()) {
            return formatFloat(m_displayFormat, v.toDouble());
        }
        return v.toString();
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.toString(m_displayFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : m_displayFormat);
    }
    case QMetaType::QDate:
        return v.toDate().toString(m_displayFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd") : m_displayFormat);
    default:
        return v.toString();
    }
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (m_onGetText) {
        return m_onGetText(*this, v);
    }
    return formatValue(v);
}

QString formatFloat(const QString& pattern, double value)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    int mandatory = 0;
    int optional = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            if (pattern[i] == QLatin1Char('0')) {
                ++mandatory;
            } else if (pattern[i] == QLatin1Char('#')) {
                ++optional;
            } else {
                break;
            }
        }
    }
    const bool grouping = pattern.left(point < 0 ? pattern.size() : point).contains(QLatin1Char(','));
    // The digits are laid out from the absolute value so grouping and zero trimming never see a
    // minus sign; the sign is added back at the end.
    QString text = QString::number(std::fabs(value), 'f', mandatory + optional);
    if (optional > 0) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        qsizetype keep = text.size();
        // Trailing zeros are cut only from the optional places: with "0.0##" and 2.5 the text
        // "2.500" becomes "2.5", and with "0.###" and 3.0 "3.000" loses every decimal and then the
        // point, giving "3".
        while (keep > dot + 1 + mandatory && text[keep - 1] == QLatin1Char('0')) {
            --keep;
        }
        if (keep == dot + 1) {
            --keep; // no digits left after the point
        }
        text.truncate(keep);
    }
    if (grouping) {
        qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            dot = text.size();
        }
        // Commas go in every three digits left of the point, stopping before the first digit:
        // "1234567.5" becomes "1,234,567.5".
        for (qsizetype i = dot - 3; i > 0; i -= 3) {
            text.insert(i, QLatin1Char(','));
        }
    }
    // The minus sign is kept only when a nonzero digit survived rounding, so -0.001 with "0.00"
    // prints "0.00" rather than "-0.00".
    const bool negative = value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace sql
