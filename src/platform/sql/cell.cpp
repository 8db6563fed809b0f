/*
 * Converts between QVariant and the compact Cell form, and gives cells a numeric view, equality
 * and an index ordering. assign picks a tag from the variant's type. Numbers, flags, dates and
 * times go into the 64-bit integer slot, doubles into the double slot, and text or bytes into an
 * owned heap copy; toVariant reverses this per tag. Dates are Julian day numbers and times are
 * milliseconds since midnight, and packDateTime folds a date-time into one integer.
 */
#include "platform/sql/cell.h"

#include <QTime>

namespace sql {

namespace {
// Milliseconds in one day (24 × 60 × 60 × 1000), the factor that sets the day above the time of
// day in a packed date-time.
constexpr qint64 kMsecsPerDay = 86400000;
}

// Example: Julian day 2451545 at 00:00:01.500 packs to 2451545 × 86400000 + 1500. The time part is
// always below kMsecsPerDay, so later instants pack to larger numbers, and compare can order
// date-times as plain integers.
qint64 Cell::packDateTime(const QDateTime& dt)
{
    // Calendar date and clock time as read, without any time-zone arithmetic.
    return dt.date().toJulianDay() * kMsecsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime Cell::unpackDateTime(qint64 packed)
{
    // Division gives back the Julian day and the remainder gives the milliseconds into it, so
    // 2451545 × 86400000 + 1500 splits into 2451545 and 1500.
    const qint64 day = packed / kMsecsPerDay;
    const int ms = int(packed % kMsecsPerDay);
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms));
}

void Cell::assign(const QVariant& v)
{
    // Releases any owned text or bytes first, so a reused cell never keeps its old payload; a null
    // variant then leaves the cell null.
    clear();
    if (v.isNull()) {
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        m_tag = Tag::Int;
        m_u.i = v.toInt();
        break;
    // Types that can go beyond an int are tagged LargeInt, so toVariant gives them back as
    // qlonglong instead of narrowing them to int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        m_tag = Tag::LargeInt;
        m_u.i = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        m_tag = Tag::Double;
        m_u.d = v.toDouble();
        break;
    case QMetaType::Bool:
        m_tag = Tag::Bool;
        m_u.i = v.toBool() ? 1 : 0;
        break;
    case QMetaType::QDateTime:
        m_tag = Tag::DateTime;
        m_u.i = packDateTime(v.toDateTime());
        break;
    case QMetaType::QDate:
        m_tag = Tag::Date;
        m_u.i = v.toDate().toJulianDay();
        break;
    case QMetaType::QTime:
        m_tag = Tag::Time;
        m_u.i = v.toTime().msecsSinceStartOfDay();
        break;
    // The tag is set only once the copy exists: a failed allocation leaves a null cell.
    case QMetaType::QByteArray:
        m_u.b = new QByteArray(v.toByteArray());
        m_tag = Tag::Bytes;
        break;
    // Every other type, strings included, is kept as its toString text.
    default:
        m_u.s = new QString(v.toString());
        m_tag = Tag::Text;
        break;
    }
}

QVariant Cell::toVariant() const
{
    switch (m_tag) {
    case Tag::Null:
        return {};
    case Tag::Int:
        return QVariant(int(m_u.i));
    case Tag::LargeInt:
        return QVariant(qlonglong(m_u.i));
    case Tag::Double:
        return QVariant(m_u.d);
    case Tag::Bool:
        return QVariant(m_u.i != 0);
    case Tag::Text:
        return QVariant(*m_u.s);
    case Tag::Bytes:
        return QVariant(*m_u.b);
    case Tag::DateTime:
        return QVariant(unpackDateTime(m_u.i));
    case Tag::Date:
        return QVariant(QDate::fromJulianDay(m_u.i));
    case Tag::Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(m_u.i)));
    }
    return {};
}

double Cell::toDouble() const
{
    switch (m_tag) {
    case Tag::Int:
    case Tag::LargeInt:
    case Tag::Bool:
    case Tag::Date:
    case Tag::Time:
    case Tag::DateTime:
        return double(m_u.i);
    case Tag::Double:
        return m_u.d;
    // Text counts as a number only when the trimmed text parses whole: " 12.5 " gives 12.5, "12
    // kg" gives 0.
    case Tag::Text: {
        bool ok = false;
        const double d = m_u.s->trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

bool Cell::operator==(const Cell& other) const
{
    // Cells with different tags are equal only when both are Int, LargeInt or Double with the same
    // value, so Int 3 equals Double 3.0. Text "3" never equals a number, and a Date never equals a
    // DateTime.
    if (m_tag != other.m_tag) {
        const bool numA = m_tag == Tag::Int || m_tag == Tag::LargeInt || m_tag == Tag::Double;
        const bool numB = other.m_tag == Tag::Int || other.m_tag == Tag::LargeInt || other.m_tag == Tag::Double;
        return numA && numB && toDouble() == other.toDouble();
    }
    switch (m_tag) {
    case Tag::Null:
        return true;
    case Tag::Double:
        return m_u.d == other.m_u.d;
    case Tag::Text:
        return *m_u.s == *other.m_u.s;
    case Tag::Bytes:
        return *m_u.b == *other.m_u.b;
    default:
        return m_u.i == other.m_u.i;
    }
}

int Cell::compare(const Cell& a, const Cell& b)
{
    if (a.isNull() || b.isNull()) {
        // Null sorts before every value, and two nulls tie.
        return a.isNull() ? (b.isNull() ? 0 : -1) : 1;
    }
    if (a.m_tag == Tag::Text && b.m_tag == Tag::Text) {
        return a.m_u.s->compare(*b.m_u.s);
    }
    if (a.m_tag == Tag::Bytes && b.m_tag == Tag::Bytes) {
        return a.m_u.b->compare(*b.m_u.b);
    }
    // Same-tag integer kinds, packed date-times included, compare exactly as 64-bit integers
    // instead of as doubles.
    if (a.m_tag == b.m_tag && a.m_tag != Tag::Double) {
        return a.m_u.i < b.m_u.i ? -1 : (a.m_u.i > b.m_u.i ? 1 : 0);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace sql
