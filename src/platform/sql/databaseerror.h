#pragma once
// The error of the SQL layer: a clear message and, where the database answered, its own text.

#include "common/error.h"

namespace sql {

class DatabaseError : public common::Error {
public:
    explicit DatabaseError(const QString& message, const QString& databaseText = {})
        : common::Error(databaseText.isEmpty() ? message : message + QLatin1Char('\n') + databaseText),
          m_databaseText(databaseText)
    {}
    const QString& databaseText() const { return m_databaseText; }

private:
    QString m_databaseText;
};

} // namespace sql
