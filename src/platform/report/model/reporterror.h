#pragma once
// The one exception type of the report engine. Template files that cannot be read carry the
// line and column of the fault so that the designer can point the user at it.

#include "common/error.h"

namespace report {

class ReportError : public common::Error {
public:
    explicit ReportError(const QString& message) : common::Error(message) {}
    // A fault at a place in a template file; the message starts with "line L, column C: ".
    ReportError(const QString& message, qint64 line, qint64 column)
        : common::Error(QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message)), m_line(line),
          m_column(column)
    {}

    // The same fault with a prefix (such as the file's name) before the message; line and column stay.
    ReportError prefixed(const QString& prefix) const
    {
        ReportError copy(prefix + message());
        copy.m_line = m_line;
        copy.m_column = m_column;
        return copy;
    }

    // 0 when the fault has no place in a file.
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }

private:
    qint64 m_line = 0;
    qint64 m_column = 0;
};

} // namespace report
