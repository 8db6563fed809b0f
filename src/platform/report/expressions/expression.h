#pragma once
// Expressions inside square brackets in memo texts, and the values of report variables. The
// language is the small Pascal-like one template authors know: text literals in single quotes ('' for
// a quote), numbers, dataset fields (frxDBDataset1."TrkPlate"), variables (whose values are
// expressions themselves), + - * / div mod, comparisons, and/or/not, IIF and formatting functions,
// Page# and TotalPages#. Names are resolved when compiled, so an unknown field, variable or function
// is an error that names it before any page is built.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace report {

class Report;
class ReportError;
class RowSource;

// What an expression may ask of the preparation under way.
struct EvalContext {
    int page = 1;
    int totalPages = 1;
    int line = 1;
    QDateTime now;
};

class ExprNode {
public:
    virtual ~ExprNode() = default;
    virtual QVariant evaluate(const EvalContext& context) const = 0;
};

// A text with literal parts and [expression] parts.
class TextTemplate {
public:
    // How inserted values meet the literal text around them. Drawn text isolates them, so that a
    // date, plate or phone number keeps its own order inside Arabic instead of being reordered by
    // its neighbours; data that is read back by machines (a QR payload) must stay exactly the values.
    enum class Values { AsIs, Isolated };

    bool isEmpty() const { return m_parts.empty(); }
    // True when the text has no expression: render() gives the text itself.
    bool isConstant() const;
    QString render(const EvalContext& context, Values values = Values::AsIs) const;

private:
    friend class ExpressionCompiler;
    struct Part {
        QString literal;
        const ExprNode* expression = nullptr;
    };
    std::vector<Part> m_parts;
};

// Compiles expressions against one report's datasets and variables. Nodes live as long as the compiler.
class ExpressionCompiler {
public:
    // Where datasets are found by user name, instead of the report's registered row sources (the
    // design canvas evaluates against sample rows without touching the report's own sources).
    using SourceLookup = std::function<RowSource*(const QString& userName)>;

    explicit ExpressionCompiler(const Report& report, SourceLookup sources = {});
    ~ExpressionCompiler();

    // Throw ReportError naming the unknown name or describing the syntax fault.
    const ExprNode* compile(const QString& expression);
    // With `errors`, every faulty [expression] is recorded there (and prints nothing) instead of
    // stopping at the first.
    TextTemplate compileText(const QString& text, std::vector<ReportError>* errors = nullptr);
    // A node that reads a field; throws when the dataset is not registered or has no such field.
    const ExprNode* field(const QString& dataSet, const QString& fieldName);
    RowSource* rowSource(const QString& dataSet) const;

    // Every row source that compiled expressions read.
    const QList<RowSource*>& usedSources() const { return m_usedSources; }

    // Whether anything compiled so far needs the total page count.
    bool usesTotalPages() const { return m_usesTotalPages; }

    // The text a value prints as: null prints nothing, whole numbers without decimals.
    static QString toText(const QVariant& value);

private:
    friend class Parser;
    const ExprNode* variable(const QString& name);
    const ExprNode* own(std::unique_ptr<ExprNode> node);

    const Report& m_report;
    SourceLookup m_sources;
    std::vector<std::unique_ptr<ExprNode>> m_nodes;
    QHash<QString, const ExprNode*> m_variables;
    QStringList m_compilingVariables;
    bool m_usesTotalPages = false;
    QList<RowSource*> m_usedSources;
};

} // namespace report
