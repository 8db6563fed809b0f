/*
 * Stores variables as ordered categories, each an ordered list, and searches them linearly.
 * Category names compare exactly and variable names without regard to case, so a name lives in
 * only one category at a time.
 */
#include "platform/report/model/variables.h"

namespace report {

void Variables::addCategory(const QString& category)
{
    for (const Category& existing : m_categories) {
        if (existing.name == category) {
            return;
        }
    }
    m_categories.push_back(Category{category, {}});
}

// Removing first turns add into a move: adding "Total" to "Sums" while "total" sits in the unnamed
// category deletes that entry and appends "Total" at the end of "Sums". The loop always finds the
// category, which addCategory has just made sure of.
void Variables::add(const QString& category, const QString& name, const QString& value)
{
    remove(name);
    addCategory(category);
    for (Category& existing : m_categories) {
        if (existing.name == category) {
            existing.variables.push_back(Variable{name, value});
            return;
        }
    }
}

// An existing variable keeps its category, its place and its spelling of the name; only a new one
// goes to the unnamed category.
void Variables::setValue(const QString& name, const QString& value)
{
    if (Variable* variable = findMutable(name)) {
        variable->value = value;
        return;
    }
    add(QString(), name, value);
}

Variables::Variable* Variables::findMutable(const QString& name)
{
    for (Category& category : m_categories) {
        for (Variable& variable : category.variables) {
            if (variable.name.compare(name, Qt::CaseInsensitive) == 0) {
                return &variable;
            }
        }
    }
    return nullptr;
}

const Variables::Variable* Variables::find(const QString& name) const
{
    return const_cast<Variables*>(this)->findMutable(name);
}

bool Variables::contains(const QString& name) const
{
    return find(name) != nullptr;
}

QString Variables::value(const QString& name) const
{
    const Variable* variable = find(name);
    return variable ? variable->value : QString();
}

bool Variables::remove(const QString& name)
{
    for (Category& category : m_categories) {
        for (auto it = category.variables.begin(); it != category.variables.end(); ++it) {
            if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
                category.variables.erase(it);
                return true;
            }
        }
    }
    return false;
}

QStringList Variables::names() const
{
    QStringList result;
    for (const Category& category : m_categories) {
        for (const Variable& variable : category.variables) {
            result.append(variable.name);
        }
    }
    return result;
}

// A named category counts even with no variables, while a lone unnamed category without variables
// leaves the set empty.
bool Variables::isEmpty() const
{
    for (const Category& category : m_categories) {
        if (!category.variables.empty() || !category.name.isEmpty()) {
            return false;
        }
    }
    return true;
}

} // namespace report
