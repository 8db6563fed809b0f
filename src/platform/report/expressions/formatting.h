#pragma once
// Delphi-style number and date formats, as template authors write them in FormatFloat and
// FormatDateTime.

#include <QDateTime>
#include <QString>

namespace report {

QString formatFloat(const QString& format, double value);
QString formatDateTime(const QString& format, const QDateTime& value);

} // namespace report
