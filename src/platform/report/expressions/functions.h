#pragma once
// The functions expressions may call (IIF, FormatFloat, Copy ...) and the value conversions they share
// with the evaluator. Names are lower case; arguments are evaluated only when a function asks.

#include "platform/report/expressions/expression.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <vector>

namespace report::expr {

bool isNumber(const QVariant& value);
bool isDateLike(const QVariant& value);
// Throws ReportError for a text that is no number or date.
double toNumber(const QVariant& value);
bool toBool(const QVariant& value);
QDateTime toDateTime(const QVariant& value);

using Args = std::vector<const ExprNode*>;
using Function = std::function<QVariant(const Args&, const EvalContext&)>;

struct FunctionInfo {
    int minArgs;
    int maxArgs;
    Function call;
};

const QHash<QString, FunctionInfo>& functions();

} // namespace report::expr
