/*
 * Provides the value conversions that expression evaluation shares and the table of built-in
 * functions, keyed by lower-case name. Each FunctionInfo holds the allowed argument count range
 * and a callable that receives the argument nodes unevaluated together with the evaluation
 * context. A function evaluates an argument only when it calls arg, so iif evaluates just the
 * branch it takes. The table is built on the first call to functions() and is only read
 * afterwards. Conversions throw ReportError for text that is not a number or date. Several
 * functions here return null for a null value instead of converting it.
 */
#include "platform/report/expressions/functions.h"

#include "common/textutil.h"

#include "platform/report/expressions/formatting.h"
#include "platform/report/model/reporterror.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace report::expr {

bool isNumber(const QVariant& value)
{
    // Bool counts as a number here; strings, chars and date types do not, even when their text is
    // numeric.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isDateLike(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime;
}

double toNumber(const QVariant& value)
{
    // Null is tested first, so a null value of any type counts as 0 rather than raising an error.
    if (value.isNull()) {
        return 0;
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? 1 : 0;
    }
    if (isNumber(value)) {
        return value.toDouble();
    }
    bool ok = false;
    const double result = value.toString().trimmed().toDouble(&ok);
    if (!ok) {
        throw ReportError(QCoreApplication::translate("report", "\"%1\" is not a number")
                              .arg(common::isolatedWhenRightToLeft(value.toString().left(40))));
    }
    return result;
}

bool toBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    // Any non-zero number is true, so 0.5 is true.
    if (isNumber(value)) {
        return value.toDouble() != 0;
    }
    // Only the text "true" in any letter case is true; the string "1" is false because text is
    // never parsed as a number here.
    const QString text = value.toString();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QDateTime toDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        // A date alone becomes that date at midnight.
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A time alone is placed on a fixed date so that its time fields can be formatted.
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    default:
        break;
    }
    // Null gives an invalid QDateTime; formatDateTime turns that into empty text.
    if (value.isNull()) {
        return {};
    }
    const QString text = value.toString().trimmed();
    // Tries an ISO date-time with optional milliseconds first, then an ISO date alone at midnight;
    // anything else throws.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        parsed = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    }
    if (!parsed.isValid()) {
        throw ReportError(QCoreApplication::translate("report", "\"%1\" is not a date")
                              .arg(common::isolatedWhenRightToLeft(text.left(40))));
    }
    return parsed;
}

namespace {

QVariant arg(const Args& args, std::size_t index, const EvalContext& context)
{
    // Evaluates the node on every call, so a function that reads the same argument twice evaluates
    // it twice.
    return args[index]->evaluate(context);
}

} // namespace

const QHash<QString, FunctionInfo>& functions()
{
    // A function-local static, so the table is built only once, on the first call.
    static const QHash<QString, FunctionInfo> table = [] {
        QHash<QString, FunctionInfo> t;
        // Argument text goes through ExpressionCompiler::toText, the same conversion the evaluator
        // uses for display.
        const auto text = [](const Args& a, std::size_t i, const EvalContext& c) {
            return ExpressionCompiler::toText(arg(a, i, c));
        };
        // Only the chosen branch is evaluated, so the other branch may hold an expression that
        // would fail.
        t.insert(QStringLiteral("iif"), {3, 3, [](const Args& a, const EvalContext& c) {
                                             return toBool(arg(a, 0, c)) ? arg(a, 1, c) : arg(a, 2, c);
                                         }});
        t.insert(QStringLiteral("formatfloat"),
                 {2, 2, [text](const Args& a, const EvalContext& c) {
                      // The value is read first; when it is null the format argument is never
                      // evaluated and the result is null rather than text.
                      const QVariant value = arg(a, 1, c);
                      return value.isNull() ? QVariant() : QVariant(formatFloat(text(a, 0, c), toNumber(value)));
                  }});
        t.insert(QStringLiteral("formatdatetime"),
                 {2, 2, [text](const Args& a, const EvalContext& c) {
                      const QVariant value = arg(a, 1, c);
                      return value.isNull() ? QVariant() : QVariant(formatDateTime(text(a, 0, c), toDateTime(value)));
                  }});
        // date, time and now all read the context's now, so they agree on one moment for a given
        // context.
        t.insert(QStringLiteral("date"), {0, 0, [](const Args&, const EvalContext& c) {
                                              return QVariant(c.now.date());
                                          }});
        t.insert(QStringLiteral("time"), {0, 0, [](const Args&, const EvalContext& c) {
                                              return QVariant(c.now.time());
                                          }});
        t.insert(QStringLiteral("now"), {0, 0, [](const Args&, const EvalContext& c) {
                                             return QVariant(c.now);
                                         }});
        t.insert(QStringLiteral("uppercase"), {1, 1, [text](const Args& a, const EvalContext& c) {
                                                   return QVariant(text(a, 0, c).toUpper());
                                               }});
        t.insert(QStringLiteral("lowercase"), {1, 1, [text](const Args& a, const EvalContext& c) {
                                                   return QVariant(text(a, 0, c).toLower());
                                               }});
        t.insert(QStringLiteral("trim"), {1, 1, [text](const Args& a, const EvalContext& c) {
                                              return QVariant(text(a, 0, c).trimmed());
                                          }});
        t.insert(QStringLiteral("length"), {1, 1, [text](const Args& a, const EvalContext& c) {
                                                return QVariant(int(text(a, 0, c).size()));
                                            }});
        t.insert(QStringLiteral("copy"), {3, 3, [text](const Args& a, const EvalContext& c) {
                                              // 1-based index, as in Pascal; out-of-range parts give less text, never
                                              // an error.
                                              const QString s = text(a, 0, c);
                                              // Index and count are truncated toward zero, and
                                              // index is clamped up to 1. Copy("Hello", 2, 3)
                                              // gives index 2, count 3 and mid(1, 3), which is
                                              // "ell".
                                              const qint64 index = std::max<qint64>(1, qint64(toNumber(arg(a, 1, c))));
                                              const qint64 count = std::max<qint64>(0, qint64(toNumber(arg(a, 2, c))));
                                              // An index past the end, such as 6 on "Hello", gives
                                              // empty text.
                                              if (index > s.size()) {
                                                  return QVariant(QString());
                                              }
                                              return QVariant(s.mid(index - 1, std::min<qint64>(count, s.size())));
                                          }});
        t.insert(QStringLiteral("pos"), {2, 2, [text](const Args& a, const EvalContext& c) {
                                             // The arguments are (needle, haystack). indexOf
                                             // returns -1 when the needle is absent, giving 0, and
                                             // an empty needle gives 1.
                                             return QVariant(int(text(a, 1, c).indexOf(text(a, 0, c)) + 1));
                                         }});
        t.insert(QStringLiteral("inttostr"),
                 {1, 1, [](const Args& a, const EvalContext& c) {
                      // Truncates toward zero: -2.7 gives "-2".
                      return QVariant(QString::number(qint64(std::trunc(toNumber(arg(a, 0, c))))));
                  }});
        t.insert(QStringLiteral("floattostr"), {1, 1, [](const Args& a, const EvalContext& c) {
                                                    // Uses toText, so the number is shown as the
                                                    // evaluator shows any number, not through a format.
                                                    return QVariant(ExpressionCompiler::toText(toNumber(arg(a, 0, c))));
                                                }});
        t.insert(QStringLiteral("strtofloat"), {1, 1, [](const Args& a, const EvalContext& c) {
                                                    return QVariant(toNumber(arg(a, 0, c)));
                                                }});
        t.insert(QStringLiteral("strtoint"), {1, 1, [](const Args& a, const EvalContext& c) {
                                                  // Truncates like inttostr but returns an integer
                                                  // value, not text.
                                                  return QVariant(qint64(std::trunc(toNumber(arg(a, 0, c)))));
                                              }});
        t.insert(QStringLiteral("round"), {1, 1, [](const Args& a, const EvalContext& c) {
                                               // llround rounds halves away from zero: 2.5 gives 3
                                               // and -2.5 gives -3.
                                               return QVariant(qint64(std::llround(toNumber(arg(a, 0, c)))));
                                           }});
        t.insert(QStringLiteral("abs"), {1, 1, [](const Args& a, const EvalContext& c) {
                                             return QVariant(std::fabs(toNumber(arg(a, 0, c))));
                                         }});
        t.insert(QStringLiteral("datetostr"),
                 {1, 1, [](const Args& a, const EvalContext& c) {
                      // Uses fixed numeric formats that ignore the locale; a null argument gives
                      // null.
                      const QVariant v = arg(a, 0, c);
                      return v.isNull() ? QVariant()
                                        : QVariant(formatDateTime(QStringLiteral("yyyy-mm-dd"), toDateTime(v)));
                  }});
        t.insert(QStringLiteral("timetostr"),
                 {1, 1, [](const Args& a, const EvalContext& c) {
                      const QVariant v = arg(a, 0, c);
                      return v.isNull() ? QVariant()
                                        : QVariant(formatDateTime(QStringLiteral("hh:nn:ss"), toDateTime(v)));
                  }});
        t.insert(QStringLiteral("datetimetostr"),
                 {1, 1, [](const Args& a, const EvalContext& c) {
                      const QVariant v = arg(a, 0, c);
                      return v.isNull()
                                 ? QVariant()
                                 : QVariant(formatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), toDateTime(v)));
                  }});
        return t;
    }();
    return table;
}

} // namespace report::expr
