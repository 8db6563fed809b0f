#pragma once
// The base error class of the application's own code. Operations that report or ignore
// failures catch this class only; anything else passes through to the unhandled-error path.

#include <QString>

#include <exception>

namespace common {

class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace common
