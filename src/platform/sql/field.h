#pragma once
// A column of an in-memory dataset: its definition (name, type, size, caption, formats, kind)
// and access to its value in the dataset's current row.

#include <QString>
#include <QVariant>

#include <functional>

namespace sql {

class ClientDataSet;

enum class FieldType {
    Unknown,
    Integer,
    SmallInt,
    LargeInt,
    Float,
    String,
    FixedChar,
    Date,
    Time,
    DateTime,
    Blob,
    Boolean
};

enum class FieldKind {
    Data,         // a column of the statement
    Lookup,       // a text taken from another dataset by key
    Calculated,   // computed by the calculation rule whenever the row is read
    InternalCalc, // computed the same way and stored with the row, so that totals can sum it
    Aggregate     // a total over all rows
};

// How the provider uses a data field when it applies changes.
enum ProviderFlag : int {
    InUpdate = 1, // written by inserts and updates
    InWhere = 2,  // compared with its original value to find the row
    InKey = 4     // part of the key
};

// A dataset that look-up fields read from: an in-memory table, or the rows of a query.
class LookupSource {
public:
    virtual ~LookupSource();
    virtual bool isLookupOpen() const = 0;
    // The result column of the first row whose key column equals key; null when there is none.
    virtual QVariant lookupValue(const QString& keyField, const QVariant& key, const QString& resultField) = 0;
    // Called when a dataset that looks up in this source opens.
    virtual void refreshLookups() {}
};

// The text a look-up compares keys by: 7, 7.0 and "7" find the same row.
QString lookupKeyText(const QVariant& key);

class Field {
public:
    Field(ClientDataSet& owner, QString name, FieldKind kind, FieldType type, int size);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    ClientDataSet& dataSet() const { return m_owner; }
    const QString& fieldName() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    FieldType dataType() const { return m_type; }
    void setDataType(FieldType type) { m_type = type; }
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    bool isRequired() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    // The caption shown as a column title; the field name when none is set.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString& label) { m_label = label; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    const QString& editFormat() const { return m_editFormat; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    int providerFlags() const { return m_providerFlags; }
    void setProviderFlags(int flags) { m_providerFlags = flags; }
    bool isBlob() const { return m_type == FieldType::Blob; }
    bool isDynamic() const { return m_dynamic; }

    // Look-up definition.
    void setLookup(const QString& keyField, LookupSource* source, const QString& sourceKey, const QString& resultField);
    const QString& keyFields() const { return m_keyField; }
    LookupSource* lookupSource() const { return m_lookupSource; }
    const QString& lookupKeyField() const { return m_lookupKey; }
    const QString& lookupResultField() const { return m_lookupResult; }
    // Aggregate definition: the sum of a field over all rows.
    void setAggregateSource(const QString& fieldName) { m_aggregateSource = fieldName; }
    const QString& aggregateSource() const { return m_aggregateSource; }

    // Value in the current row (or the row being edited).
    QVariant value() const;
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    int asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    // The value the row had when it was read (null for a new row).
    QVariant oldValue() const;
    // The text shown for the value: the display-text rule when set, else the formatted value.
    QString displayText() const;
    // The formatted text of a value, without the display-text rule.
    QString formatValue(const QVariant& value) const;

    // Hooks: a change of the value (by a screen or by code), and the display text.
    using ChangeHook = std::function<void(Field&)>;
    using TextHook = std::function<QString(const Field&, const QVariant& value)>;
    void setOnChange(ChangeHook hook) { m_onChange = std::move(hook); }
    void setOnGetText(TextHook hook) { m_onGetText = std::move(hook); }
    bool hasTextHook() const { return bool(m_onGetText); }

private:
    friend class ClientDataSet;
    friend class DataSetProvider;

    ClientDataSet& m_owner;
    QString m_name;
    FieldKind m_kind;
    FieldType m_type;
    int m_size;
    bool m_required = false;
    QString m_label;
    bool m_visible = true;
    QString m_displayFormat;
    QString m_editFormat;
    int m_providerFlags = InUpdate | InWhere;
    bool m_dynamic = false;
    bool m_setupDone = false;
    bool m_fixedCharTrim = false;
    QString m_keyField;
    LookupSource* m_lookupSource = nullptr;
    QString m_lookupKey;
    QString m_lookupResult;
    QString m_aggregateSource;
    ChangeHook m_onChange;
    TextHook m_onGetText;
    int m_slot = -1;   // storage position: row slot for data and stored fields, calc slot otherwise
    int m_column = -1; // column of the statement for data fields
};

// Formats a number by a pattern such as "#,##0.00" or "0.###": the digits after the point
// (0 = always shown, # = shown when not zero) and thousands separators when the pattern has a comma.
QString formatFloat(const QString& pattern, double value);

} // namespace sql
