#pragma once
// Failure of an operating-system service (lock file, settings file). These are not the
// application's own errors: they end the program through the unhandled-error path.

#include <QString>

#include <stdexcept>

namespace os {

class OsError : public std::runtime_error {
public:
    explicit OsError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace os
