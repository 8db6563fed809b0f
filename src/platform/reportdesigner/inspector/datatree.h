#pragma once
// The data the report can print: its datasets with their fields (drag a field onto a band to place
// it) and the report variables, shown but not edited here. A field the installation gives a title
// shows it before its column name: "رقم البطاقة (TICKETNUMBER)".

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTreeWidget>

namespace reportdesigner {

class DesignDocument;

class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DataTree(DesignDocument* document, QWidget* parent = nullptr);

    // Field names of a dataset when no row source is registered for it.
    void setDataSetFields(const QString& userName, const QStringList& fields);
    QStringList fieldsOf(const QString& userName) const;
    // The installation's titles of a dataset's fields, by field name (any case); a field without
    // one shows its name alone.
    void setFieldTitles(const QString& userName, const QHash<QString, QString>& titles);
    QString titleOf(const QString& userName, const QString& field) const;
    const QMap<QString, QStringList>& knownFields() const { return m_fields; }
    void refreshNow();

signals:
    // A field or variable was double-clicked: its expression ("[ds."field"]", "[variable]").
    void expressionActivated(const QString& expression);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    void scheduleRefresh();

    DesignDocument* m_document;
    QMap<QString, QStringList> m_fields;
    // By lower-case dataset name, then lower-case field name.
    QHash<QString, QHash<QString, QString>> m_titles;
    bool m_refreshPending = false;
};

} // namespace reportdesigner
