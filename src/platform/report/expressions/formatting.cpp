/*
 * Renders numbers and date-times from Delphi-style format strings, producing digits without
 * locale-specific separators. formatFloat takes the first ';' section, splits it into literal
 * prefix, a digit pattern built from the characters 0 # . and comma, and literal suffix, then
 * pads, trims and groups digits that QString::number has already rounded. formatDateTime walks the
 * format left to right and matches, case-insensitively, the longest token at each position. Quoted
 * text and any other characters are copied literally. A flag remembers whether the previous token
 * was an hour, so m and mm then mean minutes. Neither function keeps state between calls.
 */
#include "platform/report/expressions/formatting.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace report {

QString formatFloat(const QString& format, double value)
{
    // The first section applies (Delphi's ";" sections for negatives and zero are not supported).
    const QString section = format.section(u';', 0, 0);
    QString prefix;
    QString suffix;
    // first and last bound the digit pattern; everything before first is the prefix, everything
    // after last is the suffix.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    if (first < 0) {
        // A format without any pattern character returns that text as it stands and never shows
        // the value.
        return section;
    }
    prefix = section.left(first);
    suffix = section.mid(last + 1);
    const QString pattern = section.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const QString fractionPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool grouping = integerPart.contains(u',');
    // For "#,##0.0#": integerPart "#,##0", fractionPart "0#", so grouping is on, minInteger 1,
    // minDecimals 1, maxDecimals 2.
    const int minInteger = int(integerPart.count(u'0'));
    const int minDecimals = int(fractionPart.count(u'0'));
    const int maxDecimals = int(fractionPart.count(u'0') + fractionPart.count(u'#'));

    // Rounding to maxDecimals happens here, on the magnitude only; the sign is added back at the
    // end. With the example above, 1234.5 gives "1234.50".
    QString digits = QString::number(std::fabs(value), 'f', maxDecimals);
    QString whole = digits.section(u'.', 0, 0);
    QString fraction = digits.section(u'.', 1, 1);
    // Zeros beyond the '0' count are optional '#' places and are dropped, so "50" becomes "5"
    // while minDecimals keeps at least one digit.
    while (fraction.size() > minDecimals && fraction.endsWith(u'0')) {
        fraction.chop(1);
    }
    // Without any '0' in the integer part, a zero integer is left out, so 0.5 with "#.##" gives
    // ".5".
    if (whole == QLatin1String("0") && minInteger == 0) {
        whole.clear();
    }
    while (whole.size() < minInteger) {
        whole.prepend(u'0');
    }
    if (grouping) {
        // Commas go in from the right every three digits: "1234" gets one at index 1 ("1,234"),
        // and "1234567" at 4 then 1 ("1,234,567").
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) {
            whole.insert(i, u',');
        }
    }
    QString result = whole;
    if (!fraction.isEmpty()) {
        result += u'.' + fraction;
    }
    // Zero with "#" leaves both parts empty; this keeps a visible "0".
    if (result.isEmpty()) {
        result = QStringLiteral("0");
    }
    // The minus sign is only shown if a non-zero digit survived rounding, so -0.001 with "0.00"
    // prints "0.00", not "-0.00".
    const bool negative = value < 0 && result.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // The sign goes after the prefix, so "$0" with -5 gives "$-5".
    return prefix + (negative ? QStringLiteral("-") : QString()) + result + suffix;
}

QString formatDateTime(const QString& format, const QDateTime& value)
{
    // An invalid date-time formats as an empty string, whatever the format.
    if (!value.isValid()) {
        return QString();
    }
    const QDate date = value.date();
    const QTime time = value.time();
    const auto two = [](int n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    QString out;
    bool lastWasHour = false;
    qsizetype i = 0;
    // Captures i by reference, so each test looks at the current position in the format.
    const auto startsWith = [&](QLatin1String token) {
        return QStringView(format).mid(i).startsWith(token, Qt::CaseInsensitive);
    };
    while (i < format.size()) {
        const QChar c = format[i];
        // Text between matching single or double quotes is copied without the quotes; an unclosed
        // quote takes the rest of the format.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        bool hour = false;
        // Longer tokens are tested before their prefixes so "yyyy" is not read as two "yy"; a lone
        // "y" matches nothing and is copied as is.
        if (startsWith(QLatin1String("yyyy"))) {
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (startsWith(QLatin1String("yy"))) {
            out += two(date.year() % 100);
            i += 2;
        } else if (startsWith(QLatin1String("mmmm"))) {
            out += QLocale::c().monthName(date.month());
            i += 4;
        } else if (startsWith(QLatin1String("mmm"))) {
            out += QLocale::c().monthName(date.month(), QLocale::ShortFormat);
            i += 3;
        } else if (startsWith(QLatin1String("mm"))) {
            // "mm" is minutes right after an hour token, as in "hh:mm", and the month otherwise.
            out += lastWasHour ? two(time.minute()) : two(date.month());
            i += 2;
        } else if (startsWith(QLatin1String("m"))) {
            out += QString::number(lastWasHour ? time.minute() : date.month());
            i += 1;
        } else if (startsWith(QLatin1String("dddd"))) {
            out += QLocale::c().dayName(date.dayOfWeek());
            i += 4;
        } else if (startsWith(QLatin1String("ddd"))) {
            out += QLocale::c().dayName(date.dayOfWeek(), QLocale::ShortFormat);
            i += 3;
        } else if (startsWith(QLatin1String("dd"))) {
            out += two(date.day());
            i += 2;
        } else if (startsWith(QLatin1String("d"))) {
            out += QString::number(date.day());
            i += 1;
        } else if (startsWith(QLatin1String("hh"))) {
            out += two(time.hour());
            i += 2;
            hour = true;
        } else if (startsWith(QLatin1String("h"))) {
            out += QString::number(time.hour());
            i += 1;
            hour = true;
        } else if (startsWith(QLatin1String("nn"))) {
            out += two(time.minute());
            i += 2;
        } else if (startsWith(QLatin1String("n"))) {
            out += QString::number(time.minute());
            i += 1;
        } else if (startsWith(QLatin1String("ss"))) {
            out += two(time.second());
            i += 2;
        } else if (startsWith(QLatin1String("s"))) {
            out += QString::number(time.second());
            i += 1;
        } else if (startsWith(QLatin1String("zzz"))) {
            out += QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
            i += 3;
        } else if (startsWith(QLatin1String("am/pm"))) {
            // Writes lowercase "am"/"pm"; hour tokens still print 0 to 23.
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
        } else {
            out += c;
            i += 1;
            // A colon or whitespace passes the hour flag through, so the "mm" in "hh:mm" or "h mm"
            // still means minutes; any other literal clears it.
            if (c == u':' || c.isSpace()) {
                hour = lastWasHour; // "hh:mm" — the minutes follow the separator
            }
        }
        lastWasHour = hour;
    }
    return out;
}

} // namespace report
