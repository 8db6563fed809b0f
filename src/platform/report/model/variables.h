#pragma once
// The report's variables, grouped in named categories as the designer shows them. A variable's value
// is an expression, evaluated at preparation: a caller that means a text passes a quoted literal
// ('O''Brien'); an empty value prints nothing.

#include <QString>
#include <QStringList>

#include <vector>

namespace report {

class Variables {
public:
    struct Variable {
        QString name;
        QString value;
    };
    struct Category {
        QString name;
        std::vector<Variable> variables;
    };

    // Categories in file order; the first category has an empty name and holds the variables that
    // belong to none.
    const std::vector<Category>& categories() const { return m_categories; }

    // Adds the category when it does not exist yet (its name is kept as given, blanks included).
    void addCategory(const QString& category);
    // Adds or replaces a variable in a category (an empty category name means none). A variable
    // of the same name in another category is moved.
    void add(const QString& category, const QString& name, const QString& value = {});
    // Sets the value of a variable, adding it without a category when it does not exist.
    void setValue(const QString& name, const QString& value);
    // Variable names compare without regard to case, as in expressions.
    bool contains(const QString& name) const;
    QString value(const QString& name) const;
    const Variable* find(const QString& name) const;
    bool remove(const QString& name);
    QStringList names() const;
    void clear() { m_categories.clear(); }
    bool isEmpty() const;

private:
    Variable* findMutable(const QString& name);
    std::vector<Category> m_categories;
};

} // namespace report
