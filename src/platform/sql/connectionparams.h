#pragma once
// A connection's named parameters ("Name=Value" texts), matched without regard to case.

#include <QString>
#include <QStringList>

namespace sql {

class ConnectionParams {
public:
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);
    bool contains(const QString& name) const;
    // The parameters as "Name=Value" texts, in the order they were first set.
    QStringList toStringList() const { return m_items; }

private:
    qsizetype indexOf(const QString& name) const;
    QStringList m_items;
};

} // namespace sql
