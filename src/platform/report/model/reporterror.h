#pragma once
// The one exception type of the report engine. Template files that cannot be read carry the
// line and column of the fault so that the designer can point the user at it.

#include "common/error.h"
#include "common/textutil.h"

#include <QCoreApplication>

namespace report {

class ReportError : public common::Error {
public:
    // What went wrong, for callers that sort faults without reading their (translated) messages.
    enum class Fault {
        General,
        UnknownName, // a dataset, field, variable, function or master band that does not exist
    };

    explicit ReportError(const QString& message, Fault fault = Fault::General) : common::Error(message), m_fault(fault)
    {}
    // A fault at a place in a template file; the message starts with "line L, column C: " (translated).
    ReportError(const QString& message, qint64 line, qint64 column)
        : common::Error(QCoreApplication::translate("report", "line %1, column %2: %3")
                            .arg(common::isolatedWhenRightToLeft(line), common::isolatedWhenRightToLeft(column),
                                 common::isolatedWhenRightToLeft(message))),
          m_line(line), m_column(column)
    {}

    // The same fault told with another message (one that says where it happened); kind, line and column stay.
    ReportError retold(const QString& message) const
    {
        ReportError copy(message, m_fault);
        copy.m_line = m_line;
        copy.m_column = m_column;
        return copy;
    }
    // The same fault with a prefix (such as the file's name) before the message.
    ReportError prefixed(const QString& prefix) const { return retold(prefix + message()); }

    Fault fault() const { return m_fault; }

    // 0 when the fault has no place in a file.
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }

private:
    Fault m_fault = Fault::General;
    qint64 m_line = 0;
    qint64 m_column = 0;
};

} // namespace report
