/*
 * Turns expression text into trees of ExprNode objects and evaluates them against an EvalContext.
 * Parser reads one string by recursive descent: comparison calls additive, additive calls
 * multiplicative, multiplicative calls unary and unary calls primary, so each level binds tighter
 * than the one before. Each node the parser builds is handed to ExpressionCompiler::own, which
 * keeps it alive for the compiler's lifetime. The compiler resolves fields and variables during
 * parsing, caching variables by case-folded name and recording the row sources and special values
 * used. compileText splits a text at its brackets into parts, and TextTemplate::render evaluates
 * them in order through toText.
 */
#include "platform/report/expressions/expression.h"

#include "common/textutil.h"

#include "platform/report/expressions/functions.h"

#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>

namespace report {

using namespace expr;

namespace {

// ---- nodes ---------------------------------------------------------------------------------------

class LiteralNode : public ExprNode {
public:
    explicit LiteralNode(QVariant value) : m_value(std::move(value)) {}
    QVariant evaluate(const EvalContext&) const override { return m_value; }

private:
    QVariant m_value;
};

// Reads the named field from its row source each time it is evaluated, so the result is whatever
// value() gives at that moment; the field name is the spelling that ExpressionCompiler::field
// resolved.
class FieldNode : public ExprNode {
public:
    FieldNode(RowSource* source, QString field) : m_source(source), m_field(std::move(field)) {}
    QVariant evaluate(const EvalContext&) const override { return m_source->value(m_field); }

private:
    // Not owned by the node; it comes from the compiler's row source lookup.
    RowSource* m_source;
    QString m_field;
};

// Stands in for a declared variable, so the node can be cached and returned before the variable's
// own expression has been compiled.
class IndirectNode : public ExprNode {
public:
    // A variable: its expression, compiled once it has been parsed (variables may refer to each other).
    const ExprNode* target = nullptr;
    QVariant evaluate(const EvalContext& context) const override
    {
        // A variable whose value is blank keeps a null target and evaluates to null.
        return target ? target->evaluate(context) : QVariant();
    }
};

enum class Special { Page, TotalPages, Line };
class SpecialNode : public ExprNode {
public:
    explicit SpecialNode(Special which) : m_which(which) {}
    // Reads Page#, TotalPages# or Line# from the context given at evaluation time, not at compile
    // time.
    QVariant evaluate(const EvalContext& context) const override
    {
        switch (m_which) {
        case Special::Page:
            return context.page;
        case Special::TotalPages:
            return context.totalPages;
        case Special::Line:
            return context.line;
        }
        return {};
    }

private:
    Special m_which;
};

class UnaryNode : public ExprNode {
public:
    UnaryNode(QChar op, const ExprNode* operand) : m_op(op), m_operand(operand) {}
    // '!' is logical not; any other operator negates the numeric value. The parser only creates
    // '-' here, because a unary '+' makes no node.
    QVariant evaluate(const EvalContext& context) const override
    {
        const QVariant value = m_operand->evaluate(context);
        if (m_op == u'!') {
            return !toBool(value);
        }
        return -toNumber(value);
    }

private:
    QChar m_op;
    const ExprNode* m_operand;
};

enum class BinaryOp { Add, Sub, Mul, Div, IntDiv, Mod, Eq, Ne, Lt, Gt, Le, Ge, And, Or };

class BinaryNode : public ExprNode {
public:
    BinaryNode(BinaryOp op, const ExprNode* left, const ExprNode* right) : m_op(op), m_left(left), m_right(right) {}
    QVariant evaluate(const EvalContext& context) const override
    {
        // And and Or return before both operands are evaluated, so the right side is skipped when
        // the left decides the result: false and x, or true or x.
        if (m_op == BinaryOp::And) {
            return toBool(m_left->evaluate(context)) && toBool(m_right->evaluate(context));
        }
        if (m_op == BinaryOp::Or) {
            return toBool(m_left->evaluate(context)) || toBool(m_right->evaluate(context));
        }
        const QVariant a = m_left->evaluate(context);
        const QVariant b = m_right->evaluate(context);
        // Text on either side makes + concatenate instead of add: 'No. ' + 5 gives 'No. 5'.
        const bool textual = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
        switch (m_op) {
        case BinaryOp::Add:
            // Two nulls also concatenate, giving an empty string rather than a number.
            if (textual || (a.isNull() && b.isNull())) {
                return QVariant(ExpressionCompiler::toText(a) + ExpressionCompiler::toText(b));
            }
            return toNumber(a) + toNumber(b);
        case BinaryOp::Sub:
            return toNumber(a) - toNumber(b);
        case BinaryOp::Mul:
            return toNumber(a) * toNumber(b);
        // Plain / always yields a double: 7 / 2 gives 3.5.
        case BinaryOp::Div: {
            const double divisor = toNumber(b);
            if (divisor == 0) {
                throw ReportError(QCoreApplication::translate("report", "division by zero"));
            }
            return toNumber(a) / divisor;
        }
        case BinaryOp::IntDiv:
        case BinaryOp::Mod: {
            // div and mod first truncate both operands toward zero: 7.9 div 2.1 becomes 7 div 2 =
            // 3, and a divisor of 0.5 truncates to 0 and is refused. C++ integer rules then give
            // -7 mod 2 = -1.
            const qint64 divisor = qint64(std::trunc(toNumber(b)));
            if (divisor == 0) {
                throw ReportError(QCoreApplication::translate("report", "division by zero"));
            }
            const qint64 dividend = qint64(std::trunc(toNumber(a)));
            return m_op == BinaryOp::IntDiv ? dividend / divisor : dividend % divisor;
        }
        default:
            break;
        }
        // The operands are ordered by one of three rules, tried in turn: dates when either side is
        // date-like, numbers when both are numeric or null but not both null, otherwise text. Two
        // nulls therefore compare as text, and null = null is true because both print as empty.
        int order = 0;
        if (isDateLike(a) || isDateLike(b)) {
            const QDateTime x = toDateTime(a);
            const QDateTime y = toDateTime(b);
            order = x < y ? -1 : (x == y ? 0 : 1);
        } else if ((isNumber(a) || a.isNull()) && (isNumber(b) || b.isNull()) && !(a.isNull() && b.isNull())) {
            const double x = toNumber(a);
            const double y = toNumber(b);
            order = x < y ? -1 : (x == y ? 0 : 1);
        } else {
            // The text order is case-sensitive. The sign is reduced to -1, 0 or 1 so the switch
            // below tests it like the other two rules.
            order = ExpressionCompiler::toText(a).compare(ExpressionCompiler::toText(b));
            order = order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
        switch (m_op) {
        case BinaryOp::Eq:
            return order == 0;
        case BinaryOp::Ne:
            return order != 0;
        case BinaryOp::Lt:
            return order < 0;
        case BinaryOp::Gt:
            return order > 0;
        case BinaryOp::Le:
            return order <= 0;
        case BinaryOp::Ge:
            return order >= 0;
        default:
            return {};
        }
    }

private:
    BinaryOp m_op;
    const ExprNode* m_left;
    const ExprNode* m_right;
};

class FunctionNode : public ExprNode {
public:
    FunctionNode(const FunctionInfo* info, Args args, QString name)
        : m_info(info), m_args(std::move(args)), m_name(std::move(name))
    {}
    QVariant evaluate(const EvalContext& context) const override
    {
        try {
            return m_info->call(m_args, context);
        } catch (const ReportError& error) {
            // A ReportError raised inside the function is rethrown with the function's name in
            // front, as 'name: message', so the failing call can be told apart.
            throw error.retold(QStringLiteral("%1: %2").arg(common::isolatedWhenRightToLeft(m_name), error.message()));
        }
    }

private:
    const FunctionInfo* m_info;
    Args m_args;
    QString m_name;
};

} // namespace

// ---- parser --------------------------------------------------------------------------------------

class Parser {
public:
    Parser(ExpressionCompiler& compiler, const QString& text) : m_compiler(compiler), m_text(text) {}

    // Parses the whole text as one comparison and refuses any characters left over, quoting up to
    // ten of them. Blank text gets an error of its own.
    const ExprNode* parseAll()
    {
        skipBlanks();
        if (atEnd()) {
            fail(QCoreApplication::translate("report", "empty expression"));
        }
        const ExprNode* node = comparison();
        skipBlanks();
        if (!atEnd()) {
            fail(QCoreApplication::translate("report", "unexpected \"%1\"")
                     .arg(common::leftToRightWhenRightToLeft(m_text.mid(m_pos, 10))));
        }
        return node;
    }

private:
    // Each syntax error goes through here, so its message quotes the first 80 characters of the
    // expression. Being [[noreturn]], it can end paths that would otherwise have to return a node.
    [[noreturn]] void fail(const QString& message, ReportError::Fault fault = ReportError::Fault::General) const
    {
        throw ReportError(
            QCoreApplication::translate("report", "%1 in \"%2\"")
                .arg(common::isolatedWhenRightToLeft(message), common::leftToRightWhenRightToLeft(m_text.left(80))),
            fault);
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Gives a null QChar past the end, so lookahead tests simply fail there instead of reading out
    // of range.
    QChar peek(qsizetype ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar(); }
    void skipBlanks()
    {
        while (!atEnd() && peek().isSpace()) {
            ++m_pos;
        }
    }
    // Matches an exact symbol after skipping blanks; the position moves only on a match.
    bool take(QStringView symbol)
    {
        skipBlanks();
        if (QStringView(m_text).mid(m_pos).startsWith(symbol)) {
            m_pos += symbol.size();
            return true;
        }
        return false;
    }
    static bool identStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool identPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
    // Matches a keyword case-insensitively, and only when no letter, digit or underscore follows.
    // So 'AND' is taken as and, while 'order' is not taken as 'or' followed by 'der'.
    bool takeWord(QLatin1String word)
    {
        skipBlanks();
        const qsizetype end = m_pos + word.size();
        if (end <= m_text.size() &&
            QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
            (end == m_text.size() || !identPart(m_text[end]))) {
            m_pos = end;
            return true;
        }
        return false;
    }
    // The compiler takes ownership of the new node; the parser keeps only raw pointers.
    const ExprNode* own(ExprNode* node) { return m_compiler.own(std::unique_ptr<ExprNode>(node)); }

    // Allows at most one comparison per level. After 'a < b' it returns, so in 'a = b = c' the '=
    // c' is left unread and parseAll reports it; parentheses allow deeper nesting.
    const ExprNode* comparison()
    {
        const ExprNode* left = additive();
        skipBlanks();
        // Two-character symbols are tried first. If '<' came before '<>', the text 'a <> b' would
        // take '<' and then fail on '>'.
        static const std::pair<const char16_t*, BinaryOp> ops[] = {
            {u"<>", BinaryOp::Ne}, {u"<=", BinaryOp::Le}, {u">=", BinaryOp::Ge},
            {u"=", BinaryOp::Eq},  {u"<", BinaryOp::Lt},  {u">", BinaryOp::Gt},
        };
        for (const auto& [symbol, op] : ops) {
            if (take(QStringView(symbol))) {
                return own(new BinaryNode(op, left, additive()));
            }
        }
        return left;
    }

    // 'or' sits at the level of + and -, so it binds more loosely than 'and'. The loop makes the
    // level left-associative: 1 - 2 - 3 builds (1 - 2) - 3 = -4.
    const ExprNode* additive()
    {
        const ExprNode* left = multiplicative();
        for (;;) {
            if (take(u"+")) {
                left = own(new BinaryNode(BinaryOp::Add, left, multiplicative()));
            } else if (take(u"-")) {
                left = own(new BinaryNode(BinaryOp::Sub, left, multiplicative()));
            } else if (takeWord(QLatin1String("or"))) {
                left = own(new BinaryNode(BinaryOp::Or, left, multiplicative()));
            } else {
                return left;
            }
        }
    }

    // 'and' binds like *, tighter than any comparison, so 'a = 1 and b = 2' parses as a = (1 and
    // b) and leaves '= 2' unread. Joined comparisons need parentheses: (a = 1) and (b = 2).
    const ExprNode* multiplicative()
    {
        const ExprNode* left = unary();
        for (;;) {
            if (take(u"*")) {
                left = own(new BinaryNode(BinaryOp::Mul, left, unary()));
            } else if (take(u"/")) {
                left = own(new BinaryNode(BinaryOp::Div, left, unary()));
            } else if (takeWord(QLatin1String("div"))) {
                left = own(new BinaryNode(BinaryOp::IntDiv, left, unary()));
            } else if (takeWord(QLatin1String("mod"))) {
                left = own(new BinaryNode(BinaryOp::Mod, left, unary()));
            } else if (takeWord(QLatin1String("and"))) {
                left = own(new BinaryNode(BinaryOp::And, left, unary()));
            } else {
                return left;
            }
        }
    }

    // Each nested sign, 'not' or parenthesis passes through here, so m_depth limits recursion to
    // 64 levels. When fail throws, the depth is not restored, but compile never reuses a Parser.
    const ExprNode* unary()
    {
        if (++m_depth > 64) {
            fail(QCoreApplication::translate("report", "expression nested too deeply"));
        }
        const ExprNode* result = nullptr;
        // A unary '+' adds no node, so +x evaluates exactly as x.
        if (take(u"-")) {
            result = own(new UnaryNode(u'-', unary()));
        } else if (take(u"+")) {
            result = unary();
        } else if (takeWord(QLatin1String("not"))) {
            result = own(new UnaryNode(u'!', unary()));
        } else {
            result = primary();
        }
        --m_depth;
        return result;
    }

    // Example: 'it''s' gives it's. Reaching the end before the closing quote fails.
    QString quoted(QChar quote)
    {
        // At the opening quote; a doubled quote stands for one.
        ++m_pos;
        QString value;
        for (;;) {
            if (atEnd()) {
                fail(QCoreApplication::translate("report", "unterminated text"));
            }
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                if (peek() == quote) {
                    value += quote;
                    ++m_pos;
                    continue;
                }
                return value;
            }
            value += c;
        }
    }

    // Chooses by the first character: a single quote, a parenthesis, a digit (or '.' followed by a
    // digit), an identifier start, or a double quote for a quoted dataset name.
    const ExprNode* primary()
    {
        skipBlanks();
        if (atEnd()) {
            fail(QCoreApplication::translate("report", "the expression ends too early"));
        }
        const QChar c = peek();
        if (c == u'\'') {
            return own(new LiteralNode(quoted(u'\'')));
        }
        if (c == u'(') {
            ++m_pos;
            const ExprNode* inner = comparison();
            if (!take(u")")) {
                fail(QCoreApplication::translate("report", "missing \")\""));
            }
            return inner;
        }
        if (c.isDigit() || (c == u'.' && peek(1).isDigit())) {
            return number();
        }
        if (identStart(c)) {
            return identifier();
        }
        if (c == u'"') {
            // A dataset name in double quotes: "My data"."Field".
            const QString name = quoted(u'"');
            return fieldAfter(name);
        }
        fail(QCoreApplication::translate("report", "unexpected \"%1\"").arg(common::isolatedWhenRightToLeft(c)));
    }

    const ExprNode* number()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && (peek().isDigit() || peek() == u'.')) {
            ++m_pos;
        }
        if (!atEnd() && (peek() == u'e' || peek() == u'E') &&
            (peek(1).isDigit() || ((peek(1) == u'+' || peek(1) == u'-') && peek(2).isDigit()))) {
            m_pos += 2;
            while (!atEnd() && peek().isDigit()) {
                ++m_pos;
            }
        }
        const QString text = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'E')) {
            const qlonglong whole = text.toLongLong(&ok);
            if (ok) {
                return own(new LiteralNode(whole));
            }
        }
        const double value = text.toDouble(&ok);
        if (!ok) {
            fail(QCoreApplication::translate("report", "\"%1\" is not a number")
                     .arg(common::isolatedWhenRightToLeft(text)));
        }
        return own(new LiteralNode(value));
    }

    // Expects a '.' and then a double-quoted field name, as in "Sales"."Amount" or Sales."Amount".
    // ExpressionCompiler::field resolves the name and throws at compile time if it is unknown.
    const ExprNode* fieldAfter(const QString& dataSet)
    {
        skipBlanks();
        if (peek() != u'.') {
            fail(QCoreApplication::translate("report", "a field name must follow \"%1\"")
                     .arg(common::isolatedWhenRightToLeft(dataSet)));
        }
        ++m_pos;
        skipBlanks();
        if (peek() != u'"') {
            fail(QCoreApplication::translate("report", "the field name after \"%1.\" must be in double quotes")
                     .arg(common::isolatedWhenRightToLeft(dataSet)));
        }
        const QString field = quoted(u'"');
        return m_compiler.field(dataSet, field);
    }

    const ExprNode* identifier()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && identPart(peek())) {
            ++m_pos;
        }
        QString name = m_text.mid(start, m_pos - start);
        // A name directly followed by '#' is a special value, matched case-insensitively so PAGE#
        // works. TotalPages# sets the compiler's flag so usesTotalPages reports the need.
        if (peek() == u'#') {
            ++m_pos;
            const QString lower = name.toLower();
            if (lower == QLatin1String("page")) {
                return own(new SpecialNode(Special::Page));
            }
            if (lower == QLatin1String("totalpages")) {
                m_compiler.m_usesTotalPages = true;
                return own(new SpecialNode(Special::TotalPages));
            }
            if (lower == QLatin1String("line")) {
                return own(new SpecialNode(Special::Line));
            }
            fail(QCoreApplication::translate("report", "unknown variable \"%1#\"")
                     .arg(common::isolatedWhenRightToLeft(name)),
                 ReportError::Fault::UnknownName);
        }
        const qsizetype afterName = m_pos;
        skipBlanks();
        // A single dot after the name, blanks allowed, means a dataset field; the peek(1) test
        // keeps '..' from being taken as one.
        if (peek() == u'.' && peek(1) != u'.') {
            return fieldAfter(name);
        }
        const QString lower = name.toLower();
        // true, false and null are checked before variables and functions, so neither can shadow
        // them.
        if (lower == QLatin1String("true") || lower == QLatin1String("false")) {
            return own(new LiteralNode(lower == QLatin1String("true")));
        }
        if (lower == QLatin1String("null")) {
            return own(new LiteralNode(QVariant()));
        }
        // With '(' the name must be a known function, looked up in lower case. Empty parentheses
        // give no arguments; otherwise each argument is a full comparison, separated by commas.
        if (peek() == u'(') {
            ++m_pos;
            const auto it = functions().constFind(lower);
            if (it == functions().cend()) {
                // Thrown directly rather than through fail, so the message names the function
                // without quoting the expression; it is marked UnknownName, unlike syntax faults.
                throw ReportError(QCoreApplication::translate("report", "unknown function \"%1\"")
                                      .arg(common::isolatedWhenRightToLeft(name)),
                                  ReportError::Fault::UnknownName);
            }
            Args args;
            skipBlanks();
            if (peek() == u')') {
                ++m_pos;
            } else {
                for (;;) {
                    args.push_back(comparison());
                    if (take(u",")) {
                        continue;
                    }
                    if (take(u")")) {
                        break;
                    }
                    fail(QCoreApplication::translate("report", "missing \")\" after the arguments of %1")
                             .arg(common::isolatedWhenRightToLeft(name)));
                }
            }
            // The argument count must lie within minArgs..maxArgs. It is checked after parsing, so
            // the message can say how many arguments were given.
            if (int(args.size()) < it->minArgs || int(args.size()) > it->maxArgs) {
                throw ReportError(
                    QCoreApplication::translate("report", "the function \"%1\" takes %2 argument(s), not %3")
                        .arg(common::isolatedWhenRightToLeft(name))
                        .arg(common::isolatedWhenRightToLeft(it->minArgs))
                        .arg(common::isolatedWhenRightToLeft(args.size())));
            }
            return own(new FunctionNode(&*it, std::move(args), name));
        }
        // Restoring afterName undoes the blank skip, so a bare name ends where its letters end. A
        // variable is tried before a zero-argument function, so a declared variable with a
        // function's name shadows that function.
        m_pos = afterName;
        if (const ExprNode* variable = m_compiler.variable(name)) {
            return variable;
        }
        const auto it = functions().constFind(lower);
        if (it != functions().cend() && it->minArgs == 0) {
            return own(new FunctionNode(&*it, {}, name));
        }
        throw ReportError(
            QCoreApplication::translate("report", "unknown variable \"%1\"").arg(common::isolatedWhenRightToLeft(name)),
            ReportError::Fault::UnknownName);
    }

    // Held by reference, so the text must outlive the parser; compile ensures this by parsing
    // within the same call.
    ExpressionCompiler& m_compiler;
    const QString& m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

// ---- compiler ------------------------------------------------------------------------------------

ExpressionCompiler::ExpressionCompiler(const Report& report, SourceLookup sources)
    : m_report(report), m_sources(std::move(sources))
{}

ExpressionCompiler::~ExpressionCompiler() = default;

// Nodes are kept as unique_ptrs in a vector. Growing the vector moves the pointers, not the nodes,
// so the addresses handed out stay valid until the compiler is destroyed.
const ExprNode* ExpressionCompiler::own(std::unique_ptr<ExprNode> node)
{
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

// Each call uses a fresh Parser, so compiling a variable's expression in the middle of another
// parse leaves the outer position untouched.
const ExprNode* ExpressionCompiler::compile(const QString& expression)
{
    Parser parser(*this, expression);
    return parser.parseAll();
}

RowSource* ExpressionCompiler::rowSource(const QString& dataSet) const
{
    // A lookup given at construction replaces the report's own row sources entirely. A null result
    // from either one means the dataset is unknown.
    return m_sources ? m_sources(dataSet) : m_report.rowSource(dataSet);
}

const ExprNode* ExpressionCompiler::field(const QString& dataSet, const QString& fieldName)
{
    RowSource* source = rowSource(dataSet);
    if (!source) {
        throw ReportError(QCoreApplication::translate("report", "unknown dataset \"%1\"")
                              .arg(common::isolatedWhenRightToLeft(dataSet)),
                          ReportError::Fault::UnknownName);
    }
    // An exact field name wins; otherwise the first case-insensitive match in fieldNames order is
    // used, so 'amount' resolves to 'Amount' and the node stores that spelling.
    const QStringList fields = source->fieldNames();
    QString actual;
    if (fields.contains(fieldName)) {
        actual = fieldName;
    } else {
        for (const QString& candidate : fields) {
            if (candidate.compare(fieldName, Qt::CaseInsensitive) == 0) {
                actual = candidate;
                break;
            }
        }
    }
    if (actual.isEmpty()) {
        throw ReportError(
            QCoreApplication::translate("report", "unknown field \"%1\" in dataset \"%2\"")
                .arg(common::isolatedWhenRightToLeft(fieldName), common::isolatedWhenRightToLeft(dataSet)),
            ReportError::Fault::UnknownName);
    }
    // Each source appears once in usedSources, in order of first use.
    if (!m_usedSources.contains(source)) {
        m_usedSources.append(source);
    }
    return own(std::make_unique<FieldNode>(source, actual));
}

// Returns null for an unknown name, so the parser can try a zero-argument function next. Results
// are cached under the case-folded name, so Total and TOTAL share one node.
const ExprNode* ExpressionCompiler::variable(const QString& name)
{
    const QString key = name.toCaseFolded();
    if (const ExprNode* known = m_variables.value(key, nullptr)) {
        return known;
    }
    // What the program gives for this run comes before what the template declares.
    QString runText;
    // A run value is taken as literal text and is never parsed as an expression.
    if (m_report.runValue(name, &runText)) {
        const ExprNode* given = own(std::make_unique<LiteralNode>(runText));
        m_variables.insert(key, given);
        return given;
    }
    const Variables::Variable* declared = m_report.variables().find(name);
    if (!declared) {
        return nullptr;
    }
    // A key still listed in m_compilingVariables is being compiled further up the call chain. A
    // reference back to it is a cycle, whether direct or through another variable, as with a = b
    // and b = a.
    if (m_compilingVariables.contains(key)) {
        throw ReportError(QCoreApplication::translate("report", "the variable \"%1\" refers to itself")
                              .arg(common::isolatedWhenRightToLeft(name)));
    }
    // The IndirectNode is owned before compiling but cached only on success. A variable that
    // failed to compile is compiled again, and fails again, at its next use.
    auto* indirect = new IndirectNode;
    own(std::unique_ptr<ExprNode>(indirect));
    const QString value = declared->value;
    if (!value.trimmed().isEmpty()) {
        m_compilingVariables.append(key);
        try {
            indirect->target = compile(value);
        } catch (const ReportError& error) {
            // The key is removed on both paths, so a failed compile leaves no entry behind that
            // would later report a false cycle.
            m_compilingVariables.removeAll(key);
            throw error.retold(
                QCoreApplication::translate("report", "variable \"%1\": %2")
                    .arg(common::isolatedWhenRightToLeft(name), common::isolatedWhenRightToLeft(error.message())));
        }
        m_compilingVariables.removeAll(key);
    }
    m_variables.insert(key, indirect);
    return indirect;
}

// Example: 'Page [Page#] of [TotalPages#]' becomes four parts: 'Page ', Page#, ' of ' and
// TotalPages#. Outside brackets every character is literal, quotes included, and each '[' starts
// an expression.
TextTemplate ExpressionCompiler::compileText(const QString& text, std::vector<ReportError>* errors)
{
    TextTemplate result;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // Find the matching ']' outside quotes; brackets may nest inside an expression.
        qsizetype j = i + 1;
        int depth = 1;
        QChar quote;
        // Quotes are tracked only to skip brackets inside text literals, so in [IIF(x, ']', y)]
        // the quoted ']' does not end the expression. A doubled quote closes and reopens the
        // quote, which leaves the state right.
        for (; j < text.size(); ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote) {
                    quote = QChar();
                }
            } else if (d == u'\'' || d == u'"') {
                quote = d;
            } else if (d == u'[') {
                ++depth;
            } else if (d == u']' && --depth == 0) {
                break;
            }
        }
        // An unmatched '[' throws whether or not errors is given.
        if (j >= text.size()) {
            throw ReportError(QCoreApplication::translate("report", "\"[\" without \"]\" in \"%1\"")
                                  .arg(common::leftToRightWhenRightToLeft(text.left(80))));
        }
        if (!literal.isEmpty()) {
            result.m_parts.push_back({literal, nullptr});
            literal.clear();
        }
        const ExprNode* node = nullptr;
        // With errors, a faulty expression is recorded and replaced by a null literal, which
        // renders as empty text, and scanning continues.
        if (errors) {
            try {
                node = compile(text.mid(i + 1, j - i - 1));
            } catch (const ReportError& error) {
                errors->push_back(error);
                node = own(std::make_unique<LiteralNode>(QVariant()));
            }
        } else {
            node = compile(text.mid(i + 1, j - i - 1));
        }
        result.m_parts.push_back({QString(), node});
        i = j + 1;
    }
    if (!literal.isEmpty()) {
        result.m_parts.push_back({literal, nullptr});
    }
    return result;
}

// An empty template also counts as constant.
bool TextTemplate::isConstant() const
{
    return std::none_of(m_parts.begin(), m_parts.end(), [](const Part& part) { return part.expression != nullptr; });
}

// Literal parts are copied as they are; each expression is evaluated at this call and printed with
// toText. Errors thrown during evaluation, such as division by zero, pass on to the caller.
QString TextTemplate::render(const EvalContext& context, Values values) const
{
    // A text that is one value alone has no neighbours to be reordered by.
    if (m_parts.size() == 1) {
        // A single part is returned without isolation marks, even for Values::Isolated.
        return m_parts[0].expression ? ExpressionCompiler::toText(m_parts[0].expression->evaluate(context))
                                     : m_parts[0].literal;
    }
    QString result;
    for (const Part& part : m_parts) {
        if (!part.expression) {
            result += part.literal;
            continue;
        }
        const QString value = ExpressionCompiler::toText(part.expression->evaluate(context));
        if (values == Values::Isolated && !value.isEmpty()) {
            // First-strong isolate: the value takes the direction of its own first letter and
            // neither influences nor is influenced by the text around it.
            result += QChar(0x2068) + value + QChar(0x2069);
        } else {
            result += value;
        }
    }
    return result;
}

// Booleans print as True or False. Dates print in ISO form, times as HH:mm:ss, date-times as
// 'yyyy-MM-dd HH:mm:ss' and byte arrays as nothing; everything else goes through
// QVariant::toString.
QString ExpressionCompiler::toText(const QVariant& value)
{
    if (value.isNull()) {
        return QString();
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // A whole double below 1e15 in magnitude prints without decimals, so 3.0 gives 3; the
        // bound keeps the qint64 conversion in range. Other doubles use up to 15 significant
        // digits: 2.5 gives 2.5 and 1e20 gives 1e+20.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
            return QString::number(qint64(number));
        }
        return QString::number(number, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString(); // a blob has no text
    default:
        return value.toString();
    }
}

} // namespace report
