#pragma once
// An in-memory table: loads every row of its provider's statement, keeps an index order, a
// cursor, a simple filter and a change log (per row: the operation and both the current and the
// original values), runs its event hooks at fixed moments, and sends the pending changes back
// through its provider.

#include "platform/sql/cell.h"
#include "platform/sql/field.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace sql {

class DataSetProvider;
class SqlQuery;

// The filter of an in-memory table: a condition "FIELD op number" (op one of < <= > >= = <>)
// and the switch that makes it effective.
class RowFilter {
public:
    // Empty text means no condition; any other form throws DatabaseError and changes nothing.
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Switched on and with a condition to test.
    bool isEffective() const { return m_enabled && !m_field.isEmpty(); }
    const QString& fieldName() const { return m_field; }
    // A null value never matches: a comparison with nothing is never true.
    bool matches(const Cell& value) const;

private:
    enum class Op { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };

    QString m_text;
    bool m_enabled = false;
    QString m_field;
    Op m_op = Op::Equal;
    double m_value = 0;
};

class ClientDataSet : public LookupSource {
public:
    enum class State { Inactive, Browse, Edit, Insert, CalcFields };
    enum class RowStatus : quint8 { Unchanged, Inserted, Modified, Deleted };

    explicit ClientDataSet(QString name = {});
    ~ClientDataSet() override;
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    const QString& name() const { return m_name; }
    void setProvider(DataSetProvider* provider) { m_provider = provider; }
    DataSetProvider* provider() const { return m_provider; }
    // A parameter of the provider's statement (":name").
    void setParam(const QString& name, const QVariant& value);

    // --- fields (declared before opening; the columns of the statement are added on open) ---
    Field& addDataField(const QString& name, FieldType type, int size = 0);
    Field& addLookupField(const QString& name, const QString& keyField, LookupSource* source, const QString& sourceKey,
                          const QString& resultField, int size = 0);
    Field& addCalculatedField(const QString& name, FieldType type, int size = 0, bool stored = false);
    Field& addAggregateField(const QString& name, const QString& sourceField);
    // Gives each field made for a column of the statement its properties (caption, visibility,
    // provider flags), so that a dataset over "select *" need not declare every column.
    void setFieldSetup(std::function<void(Field&)> setup) { m_fieldSetup = std::move(setup); }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const; // throws DatabaseError when absent
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index) const { return *m_fields[size_t(index)]; }

    // --- settings ---
    // Rows are kept in the order of this field (empty: the order of the statement).
    void setIndexFieldNames(const QString& fieldName);
    const QString& indexFieldNames() const { return m_indexField; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setAggregatesActive(bool active);
    bool aggregatesActive() const { return m_aggregatesActive; }
    // A filter of the form "FIELD op number" with op one of < <= > >= = <>; effective while filtered.
    void setFilter(const QString& expression);
    const QString& filter() const { return m_filter.text(); }
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filter.isEnabled(); }

    // --- life ---
    // Runs the provider's statement and loads all its rows; without a provider, opens empty.
    void open();
    // Opens an empty table with the declared fields (no provider).
    void createDataSet();
    // Discards the rows and any pending change.
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // Loads the rows again; refused while changes are pending.
    void refresh();

    // --- cursor ---
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_view.empty(); }
    int recordCount() const { return int(m_view.size()); }
    int recNo() const { return m_view.empty() ? 0 : m_pos + 1; } // 1-based
    void setRecNo(int recNo);
    // Moves to the first row (in index order) whose field equals value; false leaves the cursor.
    bool locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false);

    // --- editing; false when a before-hook refused (silently) ---
    bool append();
    bool insert() { return append(); }
    bool edit();
    bool post();
    void cancel();
    bool remove();
    RowStatus rowStatus() const;

    // --- change log ---
    int changeCount() const;
    // Sends every pending change to the database; stops after more than maxErrors failures
    // (maxErrors < 0: tries every row). A stop rolls the whole apply back. Failed changes stay
    // pending. Returns the number of failures.
    int applyUpdates(int maxErrors);
    // The database's reason for the last failed change, empty after a clean apply.
    const QString& lastApplyError() const { return m_lastApplyError; }
    void cancelUpdates();

    // --- events ---
    using Hook = std::function<void(ClientDataSet&)>;
    using VetoHook = std::function<bool(ClientDataSet&)>; // false cancels silently
    void setBeforeInsert(VetoHook h) { m_beforeInsert = std::move(h); }
    void setAfterInsert(Hook h) { m_afterInsert = std::move(h); }
    void setOnNewRecord(Hook h) { m_onNewRecord = std::move(h); }
    void setBeforePost(VetoHook h) { m_beforePost = std::move(h); }
    void setAfterPost(Hook h) { m_afterPost = std::move(h); }
    void setBeforeDelete(VetoHook h) { m_beforeDelete = std::move(h); }
    void setAfterDelete(Hook h) { m_afterDelete = std::move(h); }
    void setOnCalcFields(Hook h) { m_onCalcFields = std::move(h); }

    // --- reading any row without moving the cursor (for item models) ---
    QVariant valueAt(int row, const Field& field);
    QString displayTextAt(int row, const Field& field);

    // Listeners hear of every change of rows or layout (item models reset on it).
    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // LookupSource
    bool isLookupOpen() const override { return isActive(); }
    QVariant lookupValue(const QString& keyField, const QVariant& key, const QString& resultField) override;

private:
    friend class Field;
    friend class DataSetProvider;

    // Reads or writes calculated values of `target` in `state` until the returned guard ends, which
    // puts both back as they were, also when an exception leaves.
    [[nodiscard]] auto calcScope(State state, std::vector<Cell>* target)
    {
        const State savedState = m_state;
        std::vector<Cell>* savedTarget = m_calcTarget;
        m_state = state;
        m_calcTarget = target;
        return qScopeGuard([this, savedState, savedTarget] {
            m_state = savedState;
            m_calcTarget = savedTarget;
        });
    }

    struct Row {
        std::vector<Cell> values;
        std::unique_ptr<std::vector<Cell>> original; // kept once the row is changed or deleted
        RowStatus status = RowStatus::Unchanged;
        quint32 order = 0; // arrival order, for the statement order and stable sorting
    };

    // Where a stored value of a row comes from in the statement's columns.
    struct ColumnCopy {
        int slot;
        int column;
        int trimTo; // characters kept of a fixed-width text, 0 for none
    };

    Field& addField(const QString& name, FieldKind kind, FieldType type, int size);
    void assignSlots();
    // The steps of loading: fields to columns, then the rows, then what is computed from them.
    void loadRows();
    void requireDeclaredColumns(const QSqlRecord& record) const;
    void bindFieldsToColumns(const QSqlRecord& record);
    std::vector<ColumnCopy> columnCopies() const;
    void readRows(SqlQuery& query, const std::vector<ColumnCopy>& columns);
    void computeStoredCalcFields();
    void rebuildView(const Row* keep = nullptr);
    void sortRows();
    void setPosition(int pos);
    void notify();
    void dataChanged();
    void requireActive() const;
    void requireBrowse();
    void requireWritable() const;
    void checkRequired() const;

    // The stored values that field reads and writes now.
    std::vector<Cell>* activeValues();
    const std::vector<Cell>* activeValues() const;
    const std::vector<Cell>* activeOriginal() const;
    QVariant readValue(const Field& field);
    void writeValue(Field& field, const QVariant& value);
    void computeCalc(std::vector<Cell>& rowValues, bool storeInternal);
    QVariant aggregateValue(const Field& field);
    bool rowMatchesFilter(const Row& row) const;

    QString m_name;
    DataSetProvider* m_provider = nullptr;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, Field*> m_byName; // upper-case name
    int m_rowSlots = 0;
    int m_calcSlots = 0;

    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<Row*> m_view; // rows shown: not deleted, filtered, in index order
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;
    quint32 m_nextOrder = 0;

    State m_state = State::Inactive;
    std::vector<Cell> m_editBuffer;
    Row* m_editRow = nullptr; // the row being edited (null while inserting)

    // Calculated and look-up values of one row, computed on demand.
    std::vector<Cell> m_calcBuffer;
    const void* m_calcFor = nullptr;
    quint64 m_calcVersion = ~quint64(0);
    std::vector<Cell>* m_calcTarget = nullptr; // row receiving stored calculated values

    QString m_indexField;
    bool m_readOnly = false;
    bool m_aggregatesActive = false;
    RowFilter m_filter;

    quint64 m_version = 0; // grows with every change of the rows
    QHash<QString, QVariant> m_aggregates;
    quint64 m_aggregateVersion = ~quint64(0);
    struct LookupIndex {
        quint64 version = ~quint64(0);
        QHash<QString, QVariant> map;
    };
    QHash<QString, LookupIndex> m_lookupIndexes;

    QString m_lastApplyError;

    VetoHook m_beforeInsert;
    Hook m_afterInsert;
    Hook m_onNewRecord;
    VetoHook m_beforePost;
    Hook m_afterPost;
    VetoHook m_beforeDelete;
    Hook m_afterDelete;
    Hook m_onCalcFields;
    std::function<void(Field&)> m_fieldSetup;

    int m_nextListener = 1;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
};

} // namespace sql
