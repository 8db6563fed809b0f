#pragma once
// One stored value of an in-memory row, in 16 bytes: a type tag and either a number or an
// owned pointer to text or bytes. A dataset of 100,000 weighings holds millions of these,
// so they must stay smaller than a QVariant.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace sql {

class Cell {
public:
    enum class Tag : std::uint8_t { Null, Int, LargeInt, Double, Text, DateTime, Date, Time, Bytes, Bool };

    Cell() = default;
    explicit Cell(const QVariant& v) { assign(v); }
    Cell(const Cell& other) { copyFrom(other); }
    Cell(Cell&& other) noexcept : m_tag(other.m_tag)
    {
        m_u = other.m_u;
        other.m_tag = Tag::Null;
    }
    Cell& operator=(const Cell& other)
    {
        if (this != &other) {
            clear();
            copyFrom(other);
        }
        return *this;
    }
    Cell& operator=(Cell&& other) noexcept
    {
        if (this != &other) {
            release();
            m_tag = other.m_tag;
            m_u = other.m_u;
            other.m_tag = Tag::Null;
        }
        return *this;
    }
    ~Cell() { release(); }

    Tag tag() const { return m_tag; }
    bool isNull() const { return m_tag == Tag::Null; }
    void clear()
    {
        release();
        m_tag = Tag::Null;
    }

    void assign(const QVariant& v);
    QVariant toVariant() const;
    // A number for sums and comparisons; 0 for null and texts that are not numbers.
    double toDouble() const;
    qint64 rawInt() const { return m_u.i; }

    bool operator==(const Cell& other) const;
    bool operator!=(const Cell& other) const { return !(*this == other); }
    // Ordering for indexes: null first, numbers by value, texts by code units.
    static int compare(const Cell& a, const Cell& b);

    static qint64 packDateTime(const QDateTime& dt);
    static QDateTime unpackDateTime(qint64 packed);

private:
    void release()
    {
        if (m_tag == Tag::Text) {
            delete m_u.s;
        } else if (m_tag == Tag::Bytes) {
            delete m_u.b;
        }
    }
    // Expects a null cell. The tag follows the payload: when the copy cannot be allocated the
    // cell stays null instead of claiming a pointer it does not own.
    void copyFrom(const Cell& other)
    {
        if (other.m_tag == Tag::Text) {
            m_u.s = new QString(*other.m_u.s);
        } else if (other.m_tag == Tag::Bytes) {
            m_u.b = new QByteArray(*other.m_u.b);
        } else {
            m_u = other.m_u;
        }
        m_tag = other.m_tag;
    }

    union Payload {
        qint64 i;
        double d;
        QString* s;
        QByteArray* b;
    } m_u{0};
    Tag m_tag = Tag::Null;
};

static_assert(sizeof(Cell) == 16, "a cell must stay small");

} // namespace sql
