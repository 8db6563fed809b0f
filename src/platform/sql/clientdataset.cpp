/*
 * Keeps a query's result as an in-memory table of rows, with a cursor, an edit buffer and a change
 * log that is later written back through the provider. open and refresh run the provider's query,
 * match the statement's columns to the declared fields, copy each row into Cell slots and sort the
 * rows. rebuildView then lists the undeleted rows that pass the filter, and the cursor moves over
 * that view. Edits go to m_editBuffer until post turns them into an Inserted or Modified row that
 * keeps its original values, and applyUpdates sends the pending rows inside a transaction.
 * Calculated, look-up and aggregate values are computed on demand and cached against m_version,
 * which each data change bumps.
 */
#include "platform/sql/clientdataset.h"

#include "common/messages.h"
#include "platform/sql/databaseerror.h"
#include "platform/sql/datasetprovider.h"
#include "platform/sql/sqlconnection.h"
#include "platform/sql/wiretypes.h"
#include "platform/sql/sqlquery.h"
#include "platform/sql/transaction.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace sql {

namespace {

// Converts a value given by code or a screen to the field's type; throws when it does not convert.
QVariant coerce(const Field& field, const QVariant& value)
{
    // Null stays null for every field type. For numeric fields a blank string also becomes null,
    // so clearing a numeric edit box stores null instead of failing. "abc" for an Integer field
    // sets ok to false and throws below.
    if (value.isNull()) {
        return {};
    }
    bool ok = true;
    QVariant out;
    switch (field.dataType()) {
    case FieldType::Integer:
    case FieldType::SmallInt: {
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty()) {
                return {};
            }
            // Strings are trimmed before parsing, so " 42 " stores 42.
            out = t.toInt(&ok);
        } else {
            out = value.toInt(&ok);
        }
        break;
    }
    case FieldType::LargeInt:
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) {
            return {};
        }
        out = value.toLongLong(&ok);
        break;
    case FieldType::Float:
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) {
            return {};
        }
        out = value.toDouble(&ok);
        break;
    case FieldType::DateTime:
        // Dates and date-times have no blank-string case: an empty or unparseable string gives an
        // invalid value and so the error below.
        out = value.toDateTime();
        ok = out.toDateTime().isValid();
        break;
    case FieldType::Date:
        out = value.toDate();
        ok = out.toDate().isValid();
        break;
    case FieldType::String:
    case FieldType::FixedChar:
        out = value.toString();
        break;
    // Other field types are stored as given, without any check.
    default:
        out = value;
        break;
    }
    if (!ok) {
        throw DatabaseError(
            QStringLiteral("'%1' is not a valid value for the field %2.").arg(value.toString(), field.fieldName()));
    }
    return out;
}

QString lookupIndexKey(const QString& keyField, const QString& resultField)
{
    // The two upper-cased names are joined by a control character, so key A with result BC cannot
    // share an index with key AB and result C. Look-ups that differ only in case share one index.
    return keyField.toUpper() + QLatin1Char('\x1f') + resultField.toUpper();
}

} // namespace

ClientDataSet::ClientDataSet(QString name) : m_name(std::move(name)) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::setParam(const QString& name, const QVariant& value)
{
    // Parameters live on the provider's query, so a dataset filled only by code cannot take any.
    if (!m_provider) {
        throw DatabaseError(QStringLiteral("%1 has no provider.").arg(m_name));
    }
    m_provider->query().setParam(name, value);
}

Field& ClientDataSet::addField(const QString& name, FieldKind kind, FieldType type, int size)
{
    // The field list is fixed while the dataset is open, because slots are assigned from it when
    // the dataset opens.
    if (isActive()) {
        throw DatabaseError(QStringLiteral("Cannot add the field %1 to the open dataset %2.").arg(name, m_name));
    }
    if (findField(name)) {
        throw DatabaseError(QStringLiteral("Duplicate field name %1 in %2.").arg(name, m_name));
    }
    m_fields.push_back(std::make_unique<Field>(*this, name, kind, type, size));
    Field* f = m_fields.back().get();
    // Field names are unique regardless of case: the map key is upper-cased, so
    // findField("weight") finds a field added as "Weight".
    m_byName.insert(name.toUpper(), f);
    return *f;
}

Field& ClientDataSet::addDataField(const QString& name, FieldType type, int size)
{
    return addField(name, FieldKind::Data, type, size);
}

Field& ClientDataSet::addLookupField(const QString& name, const QString& keyField, LookupSource* source,
                                     const QString& sourceKey, const QString& resultField, int size)
{
    // Look-up fields are always String, and their value comes from the source at read time, not
    // from a stored slot.
    Field& f = addField(name, FieldKind::Lookup, FieldType::String, size);
    f.setLookup(keyField, source, sourceKey, resultField);
    return f;
}

Field& ClientDataSet::addCalculatedField(const QString& name, FieldType type, int size, bool stored)
{
    // A stored calculated field (InternalCalc) gets a row slot and is kept with the row. A plain
    // calculated field is recomputed into the calc buffer when it is read.
    return addField(name, stored ? FieldKind::InternalCalc : FieldKind::Calculated, type, size);
}

Field& ClientDataSet::addAggregateField(const QString& name, const QString& sourceField)
{
    // An aggregate is a Float sum of sourceField over the undeleted rows and owns no slot.
    Field& f = addField(name, FieldKind::Aggregate, FieldType::Float, 0);
    f.setAggregateSource(sourceField);
    return f;
}

Field* ClientDataSet::findField(const QString& name) const
{
    return m_byName.value(name.toUpper(), nullptr);
}

Field& ClientDataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f) {
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    }
    return *f;
}

void ClientDataSet::setIndexFieldNames(const QString& fieldName)
{
    m_indexField = fieldName;
    // While open, the rows are re-sorted at once and the cursor stays on its current row. While
    // closed, the index is applied by sortRows in the next load.
    if (isActive()) {
        sortRows();
        rebuildView(m_view.empty() ? nullptr : m_view[size_t(m_pos)]);
    }
}

void ClientDataSet::setAggregatesActive(bool active)
{
    m_aggregatesActive = active;
    // Marks the cached sums stale: aggregateValue recomputes whenever this value differs from
    // m_version.
    m_aggregateVersion = ~quint64(0);
}

void RowFilter::setText(const QString& text)
{
    // Only one comparison of a field name with a numeric literal is accepted. "Weight >= 12.5"
    // gives field Weight, GreaterOrEqual and 12.5; a text literal or an AND throws.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([A-Za-z_][A-Za-z0-9_$]*)\s*(<=|>=|<>|<|>|=)\s*([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*$)"));
    // Blank text clears the field name, so no field is tested.
    if (text.trimmed().isEmpty()) {
        m_field.clear();
        m_text = text;
        return;
    }
    const auto m = pattern.match(text);
    if (!m.hasMatch()) {
        throw DatabaseError(QStringLiteral("Unsupported filter expression: %1").arg(text));
    }
    static const QHash<QString, Op> ops = {
        {QStringLiteral("<"), Op::Less},     {QStringLiteral("<="), Op::LessOrEqual},
        {QStringLiteral(">"), Op::Greater},  {QStringLiteral(">="), Op::GreaterOrEqual},
        {QStringLiteral("="), Op::Equal},    {QStringLiteral("<>"), Op::NotEqual},
    };
    m_field = m.captured(1);
    // The operator group of the pattern allows only the six keys, so the look-up always finds one.
    m_op = ops.value(m.captured(2));
    m_value = m.captured(3).toDouble();
    m_text = text;
}

bool RowFilter::matches(const Cell& value) const
{
    // Null never matches, even for <>, so an effective filter hides rows with no value.
    if (value.isNull()) {
        return false;
    }
    const double v = value.toDouble();
    switch (m_op) {
    case Op::Less:
        return v < m_value;
    case Op::LessOrEqual:
        return v <= m_value;
    case Op::Greater:
        return v > m_value;
    case Op::GreaterOrEqual:
        return v >= m_value;
    case Op::Equal:
        return v == m_value;
    case Op::NotEqual:
        // NotEqual falls through to the inequality test after the switch.
        break;
    }
    return v != m_value;
}

void ClientDataSet::setFilter(const QString& expression)
{
    m_filter.setText(expression);
    // A new expression rebuilds the view only while filtering is on; otherwise it waits for
    // setFiltered(true).
    if (isActive() && m_filter.isEnabled()) {
        rebuildView();
    }
}

void ClientDataSet::setFiltered(bool filtered)
{
    // No change means no rebuild: the view and the cursor stay as they are.
    if (m_filter.isEnabled() == filtered) {
        return;
    }
    m_filter.setEnabled(filtered);
    if (isActive()) {
        rebuildView();
    }
}

bool ClientDataSet::rowMatchesFilter(const Row& row) const
{
    if (!m_filter.isEffective()) {
        return true;
    }
    const Field* f = findField(m_filter.fieldName());
    // A filter on a field that holds no stored value lets every row through.
    if (!f || f->m_slot < 0 || (f->kind() != FieldKind::Data && f->kind() != FieldKind::InternalCalc)) {
        return true;
    }
    return m_filter.matches(row.values[size_t(f->m_slot)]);
}

void ClientDataSet::assignSlots()
{
    // Data and stored calculated fields are numbered into the row's slots, and calculated and
    // look-up fields into the separate calc buffer, in field-list order; aggregates get -1. For Id
    // (data), Total (calculated), Net (InternalCalc) and Sum (aggregate) the slots are 0, 0, 1 and
    // -1.
    m_rowSlots = 0;
    m_calcSlots = 0;
    for (auto& f : m_fields) {
        switch (f->kind()) {
        case FieldKind::Data:
        case FieldKind::InternalCalc:
            f->m_slot = m_rowSlots++;
            break;
        case FieldKind::Calculated:
        case FieldKind::Lookup:
            f->m_slot = m_calcSlots++;
            break;
        case FieldKind::Aggregate:
            f->m_slot = -1;
            break;
        }
    }
}

void ClientDataSet::createDataSet()
{
    if (isActive()) {
        close();
    }
    for (auto& f : m_fields) {
        // No statement columns are bound for a table filled by code.
        f->m_column = -1;
    }
    assignSlots();
    m_rows.clear();
    m_state = State::Browse;
    rebuildView();
}

void ClientDataSet::open()
{
    if (isActive()) {
        return;
    }
    if (!m_provider) {
        createDataSet(); // a table filled by code starts empty
        return;
    }
    // Before the rows load, the source of each non-data field is refreshed, unless that source is
    // this dataset.
    for (auto& f : m_fields) {
        if (f->kind() != FieldKind::Data) {
            if (f->lookupSource() && f->lookupSource() != this) {
                f->lookupSource()->refreshLookups();
            }
        }
    }
    loadRows();
    // The state becomes Browse only after loadRows succeeds, so a failing query leaves the dataset
    // inactive.
    m_state = State::Browse;
    rebuildView();
}

void ClientDataSet::loadRows()
{
    SqlQuery& q = m_provider->query();
    q.open();
    const QueryCloser closer(q);
    const QSqlRecord record = q.record();
    // The order matters. Columns are checked before any field moves, and fields are bound before
    // the copy plan is built from their slots. Stored calculated values are computed before
    // sorting, so an index on one of them sorts by fresh values.
    requireDeclaredColumns(record);
    bindFieldsToColumns(record);
    readRows(q, columnCopies());
    ++m_version;
    computeStoredCalcFields();
    sortRows();
}

// Checked before any field moves, so that a refused statement leaves the fields as declared.
void ClientDataSet::requireDeclaredColumns(const QSqlRecord& record) const
{
    for (const auto& f : m_fields) {
        if (f->kind() != FieldKind::Data || f->m_dynamic) {
            continue; // a column the statement no longer returns just goes
        }
        bool found = false;
        for (int i = 0; i < record.count() && !found; ++i) {
            // Names match without regard to case, as findField does.
            found = f->fieldName().compare(record.fieldName(i), Qt::CaseInsensitive) == 0;
        }
        if (!found) {
            throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, f->fieldName()));
        }
    }
}

// Data fields follow the statement's columns; declared data fields take their column, other
// columns get a field of their own. Non-data fields come after, as declared.
void ClientDataSet::bindFieldsToColumns(const QSqlRecord& record)
{
    // Fields are moved out of m_fields into ordered, which leaves null entries behind; this is why
    // the search and the second pass test f for null.
    std::vector<std::unique_ptr<Field>> ordered;
    for (auto& f : m_fields) {
        f->m_column = -1;
    }
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sf = record.field(i);
        const QString colName = sf.name().toUpper();
        // Only a declared data field that no earlier column has taken can match this column.
        auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const std::unique_ptr<Field>& f) {
            return f && f->kind() == FieldKind::Data && f->fieldName().compare(colName, Qt::CaseInsensitive) == 0;
        });
        // The field type comes from the driver's meta type and column type id. For text, a
        // reported length of 80 gives a size of 20.
        const FieldType type = fieldTypeOf(sf.metaType().id(), sf.typeID());
        const bool utf8Text = type == FieldType::String || type == FieldType::FixedChar || type == FieldType::Blob;
        // The driver gives UTF8 widths in bytes, four to a character.
        const int size = utf8Text && sf.length() > 0 ? sf.length() / 4 : 0;
        std::unique_ptr<Field> f;
        if (it != m_fields.end()) {
            f = std::move(*it);
            // A declared type wins; only an Unknown declared type takes the column's type.
            if (f->dataType() == FieldType::Unknown) {
                f->setDataType(type);
            }
        } else {
            f = std::make_unique<Field>(*this, colName, FieldKind::Data, type, size);
            f->m_dynamic = true;
        }
        // The setup callback runs once per field object, so a declared field is not set up again
        // on a later open.
        if (m_fieldSetup && !f->m_setupDone) {
            m_fieldSetup(*f);
        }
        f->m_setupDone = true;
        // A declared size wins over the column's size.
        if (f->size() == 0) {
            f->setSize(size);
        }
        // FixedChar columns are trimmed on read, and a field declared String on such a column
        // becomes FixedChar.
        f->m_fixedCharTrim = type == FieldType::FixedChar;
        if (f->m_fixedCharTrim && f->dataType() == FieldType::String) {
            f->setDataType(FieldType::FixedChar);
        }
        f->m_column = i;
        ordered.push_back(std::move(f));
    }
    // Data fields still left in m_fields here are dynamic fields from an earlier statement, and
    // they go with the old vector.
    for (auto& f : m_fields) {
        if (f && f->kind() != FieldKind::Data) {
            ordered.push_back(std::move(f));
        }
    }
    m_fields = std::move(ordered);
    // The name map is rebuilt because dynamic fields may be new and dropped fields are gone.
    m_byName.clear();
    for (const auto& f : m_fields) {
        m_byName.insert(f->fieldName().toUpper(), f.get());
    }
    assignSlots();
}

std::vector<ClientDataSet::ColumnCopy> ClientDataSet::columnCopies() const
{
    std::vector<ColumnCopy> columns;
    for (const auto& f : m_fields) {
        if (f->kind() == FieldKind::Data) {
            // trimTo is the field's character size for fixed-char fields, and 0, meaning no
            // trimming, for all other fields.
            columns.push_back({f->m_slot, f->m_column, f->m_fixedCharTrim ? f->size() : 0});
        }
    }
    return columns;
}

void ClientDataSet::readRows(SqlQuery& query, const std::vector<ColumnCopy>& columns)
{
    m_rows.clear();
    m_nextOrder = 0;
    try {
        while (!query.eof()) {
            auto row = std::make_unique<Row>();
            // Each row has one cell per data and stored calculated slot; the stored calculated
            // cells stay null until computeStoredCalcFields.
            row->values.resize(size_t(m_rowSlots));
            for (const ColumnCopy& c : columns) {
                Cell& cell = row->values[size_t(c.slot)];
                cell.assign(query.value(c.column));
                if (c.trimTo > 0 && cell.tag() == Cell::Tag::Text) {
                    // A UTF8 CHAR comes back padded to four bytes per character.
                    const QString t = cell.toVariant().toString();
                    // Example: a CHAR(3) holding "AB" comes back as twelve characters and is cut
                    // to the first three, "AB ".
                    if (t.size() > c.trimTo) {
                        cell.assign(QVariant(t.left(c.trimTo)));
                    }
                }
            }
            // order records the read sequence. sortRows falls back to it for ties and when there
            // is no index, and applyUpdates sends changes in it.
            row->order = m_nextOrder++;
            m_rows.push_back(std::move(row));
            query.next();
        }
    } catch (...) {
        m_rows.clear(); // no half-read table
        throw;
    }
}

void ClientDataSet::computeStoredCalcFields()
{
    const bool anyStored = std::any_of(m_fields.begin(), m_fields.end(), [](const std::unique_ptr<Field>& f) {
        return f->kind() == FieldKind::InternalCalc;
    });
    if (!anyStored || !m_onCalcFields) {
        return;
    }
    for (auto& row : m_rows) {
        // Passing true clears and recomputes the stored calculated cells of each row.
        computeCalc(row->values, true);
    }
}

void ClientDataSet::close()
{
    if (!isActive()) {
        return;
    }
    // Edits in progress and unapplied changes are dropped without being written.
    m_state = State::Inactive;
    m_rows.clear();
    m_view.clear();
    m_editBuffer.clear();
    m_editRow = nullptr;
    m_calcFor = nullptr;
    m_pos = 0;
    m_eof = m_bof = true;
    m_lastApplyError.clear();
    // Bumping the version makes cached calculated values, aggregates and look-up indexes of the
    // old rows stale.
    ++m_version;
    m_lookupIndexes.clear();
    notify();
}

void ClientDataSet::refresh()
{
    requireActive();
    // Reloading would throw away the pending changes, so it is refused until they are applied or
    // cancelled; the last apply error goes with the message.
    if (changeCount() > 0) {
        const QString text = common::message(common::Msg::MustApplyUpdates);
        throw DatabaseError(text, m_lastApplyError);
    }
    if (!m_provider) {
        return;
    }
    // An unposted edit or insert is cancelled, not posted.
    if (m_state == State::Edit || m_state == State::Insert) {
        cancel();
    }
    const int keep = m_pos;
    // The dataset is inactive during the reload. If loadRows throws, it stays closed with an empty
    // view.
    m_state = State::Inactive;
    try {
        loadRows();
    } catch (...) {
        m_view.clear();
        m_pos = 0;
        m_eof = m_bof = true;
        notify();
        throw;
    }
    m_state = State::Browse;
    rebuildView();
    // The cursor keeps its row number where possible: at position 7 with 5 rows after the reload,
    // it lands on index 4, the last row.
    setPosition(std::min(keep, int(m_view.size()) - 1));
}

void ClientDataSet::sortRows()
{
    // Without an index, the rows return to read and posting order, which also undoes an earlier
    // index.
    if (m_indexField.isEmpty()) {
        std::stable_sort(
            m_rows.begin(), m_rows.end(),
            [](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) { return a->order < b->order; });
        return;
    }
    const Field* f = findField(m_indexField);
    // An index on a field without a stored value leaves the current order.
    if (!f || f->m_slot < 0 || (f->kind() != FieldKind::Data && f->kind() != FieldKind::InternalCalc)) {
        return;
    }
    const size_t slot = size_t(f->m_slot);
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [slot](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) {
                         const int c = Cell::compare(a->values[slot], b->values[slot]);
                         // The stable sort and the order tie-break keep equal keys in read order,
                         // and Cell::compare puts nulls first.
                         return c != 0 ? c < 0 : a->order < b->order;
                     });
}

void ClientDataSet::rebuildView(const Row* keep)
{
    // The view holds raw pointers into m_rows, so it is rebuilt after anything that adds, erases,
    // re-sorts or hides rows.
    m_view.clear();
    m_view.reserve(m_rows.size());
    // When keep is null, deleted or filtered out, the cursor goes to the first row.
    int keepPos = 0;
    for (auto& r : m_rows) {
        if (r->status == RowStatus::Deleted || !rowMatchesFilter(*r)) {
            continue;
        }
        if (r.get() == keep) {
            keepPos = int(m_view.size());
        }
        m_view.push_back(r.get());
    }
    setPosition(keepPos);
    dataChanged();
}

void ClientDataSet::setPosition(int pos)
{
    if (m_view.empty()) {
        m_pos = 0;
        m_eof = m_bof = true;
        return;
    }
    // Out-of-range positions are clamped: -1 gives the first row, and a position past the end
    // gives the last.
    m_pos = std::clamp(pos, 0, int(m_view.size()) - 1);
    m_eof = false;
    m_bof = false;
}

void ClientDataSet::notify()
{
    // Listeners are called on a copy, so a listener may add or remove listeners while it is being
    // notified.
    const auto listeners = m_listeners;
    for (const auto& l : listeners) {
        l.second();
    }
}

void ClientDataSet::dataChanged()
{
    ++m_version;
    notify();
}

int ClientDataSet::addListener(std::function<void()> listener)
{
    // Ids only grow, so the id of a removed listener is not handed out again.
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void ClientDataSet::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& e) { return e.first == id; });
}

void ClientDataSet::requireActive() const
{
    if (!isActive()) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
    }
}

void ClientDataSet::requireBrowse()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert) {
        // Moving the cursor first posts a pending edit or insert, so navigation saves changes as
        // it goes.
        post();
    }
}

void ClientDataSet::requireWritable() const
{
    requireActive();
    if (m_readOnly) {
        throw DatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(m_name));
    }
}

// --- cursor ---

void ClientDataSet::first()
{
    requireBrowse();
    setPosition(0);
    // setPosition clears both flags, so first and last set their own flag afterwards.
    m_bof = true;
}

void ClientDataSet::last()
{
    requireBrowse();
    setPosition(int(m_view.size()) - 1);
    m_eof = true;
}

void ClientDataSet::next()
{
    requireBrowse();
    // At the last row, next only sets eof and stays, so a while (!eof) loop ends after handling
    // the last row.
    if (m_view.empty() || m_pos + 1 >= int(m_view.size())) {
        m_eof = true;
        return;
    }
    ++m_pos;
    m_bof = false;
}

void ClientDataSet::prior()
{
    requireBrowse();
    if (m_view.empty() || m_pos == 0) {
        m_bof = true;
        return;
    }
    --m_pos;
    m_eof = false;
}

void ClientDataSet::setRecNo(int recNo)
{
    requireBrowse();
    // Record numbers start at 1: recNo 1 is view position 0.
    setPosition(recNo - 1);
}

bool ClientDataSet::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive)
{
    requireBrowse();
    Field& f = fieldByName(fieldName);
    for (int i = 0; i < int(m_view.size()); ++i) {
        QVariant v;
        // Stored values are read straight from the row; calculated and look-up values go through
        // valueAt for that view row.
        if (f.kind() == FieldKind::Data || f.kind() == FieldKind::InternalCalc) {
            v = m_view[size_t(i)]->values[size_t(f.m_slot)].toVariant();
        } else {
            v = valueAt(i, f);
        }
        bool equal = false;
        // Null equals only null. If either side is a string, both compare as text, optionally
        // ignoring case; otherwise Cell equality applies, so Int 5 matches Double 5.0.
        if (v.isNull() || value.isNull()) {
            equal = v.isNull() && value.isNull();
        } else if (v.typeId() == QMetaType::QString || value.typeId() == QMetaType::QString) {
            equal =
                v.toString().compare(value.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        } else {
            equal = Cell(v) == Cell(value);
        }
        if (equal) {
            // Only a match moves the cursor; without one the cursor stays where it was.
            setPosition(i);
            return true;
        }
    }
    return false;
}

// --- values ---

std::vector<Cell>* ClientDataSet::activeValues()
{
    // The calculation target comes first, then the edit buffer while editing or inserting, then
    // the current view row; the result is null when there is nothing to read.
    if (m_calcTarget) {
        return m_calcTarget;
    }
    if (m_state == State::Edit || m_state == State::Insert) {
        return &m_editBuffer;
    }
    if (m_state == State::Inactive || m_view.empty()) {
        return nullptr;
    }
    return &m_view[size_t(m_pos)]->values;
}

const std::vector<Cell>* ClientDataSet::activeValues() const
{
    return const_cast<ClientDataSet*>(this)->activeValues();
}

const std::vector<Cell>* ClientDataSet::activeOriginal() const
{
    const Row* row = nullptr;
    // A row being inserted has no original values.
    if (m_state == State::Insert) {
        return nullptr;
    }
    if (m_state == State::Edit) {
        row = m_editRow;
    } else if (m_state != State::Inactive && !m_view.empty()) {
        row = m_view[size_t(m_pos)];
    }
    if (!row) {
        return nullptr;
    }
    // A row changed since loading keeps its loaded values in original; an unchanged row is its own
    // original.
    return row->original ? row->original.get() : &row->values;
}

void ClientDataSet::computeCalc(std::vector<Cell>& rowValues, bool storeInternal)
{
    // Calculated values start empty; stored ones are recomputed only when asked to.
    m_calcBuffer.assign(size_t(m_calcSlots), Cell());
    // m_calcFor and m_calcVersion record whose values the calc buffer holds, so readValue
    // recomputes only for another row or after a change.
    m_calcFor = &rowValues;
    m_calcVersion = m_version;
    for (auto& f : m_fields) {
        if (f->kind() == FieldKind::InternalCalc && storeInternal) {
            rowValues[size_t(f->m_slot)].clear();
        }
    }
    if (!m_onCalcFields) {
        return;
    }
    // The handler runs under calcScope with CalcFields and these row values; in that state
    // writeValue fills calculated fields and refuses data fields.
    const auto restore = calcScope(State::CalcFields, &rowValues);
    m_onCalcFields(*this);
}

QVariant ClientDataSet::readValue(const Field& field)
{
    if (field.kind() == FieldKind::Aggregate) {
        return aggregateValue(field);
    }
    std::vector<Cell>* values = activeValues();
    if (!values) {
        return {};
    }
    if (field.kind() == FieldKind::Data || field.kind() == FieldKind::InternalCalc) {
        return (*values)[size_t(field.m_slot)].toVariant();
    }
    // Calculated and look-up values of this row.
    if (m_state != State::CalcFields && (m_calcFor != values || m_calcVersion != m_version)) {
        computeCalc(*values, false);
    }
    Cell& c = m_calcBuffer[size_t(field.m_slot)];
    // A look-up the handler left empty is resolved by reading this row's key field and asking the
    // source. A null key or a closed source gives null.
    if (field.kind() == FieldKind::Lookup && c.isNull()) {
        LookupSource* src = field.lookupSource();
        const Field* key = findField(field.keyFields());
        if (src && key && src->isLookupOpen()) {
            // The key field may itself be calculated, so it is read through readValue.
            const QVariant k = readValue(*key);
            if (!k.isNull()) {
                return src->lookupValue(field.lookupKeyField(), k, field.lookupResultField());
            }
        }
        return {};
    }
    return c.toVariant();
}

void ClientDataSet::writeValue(Field& field, const QVariant& value)
{
    if (field.kind() == FieldKind::Aggregate) {
        throw DatabaseError(QStringLiteral("%1: Field '%2' cannot be modified").arg(m_name, field.fieldName()));
    }
    if (m_state == State::CalcFields) {
        // While calculating, data fields are read-only, and the values written still pass through
        // coerce.
        if (field.kind() == FieldKind::Data) {
            throw DatabaseError(
                QStringLiteral("%1: Field '%2' cannot be modified while calculating").arg(m_name, field.fieldName()));
        }
        const QVariant v = coerce(field, value);
        if (field.kind() == FieldKind::InternalCalc) {
            (*m_calcTarget)[size_t(field.m_slot)].assign(v);
        } else {
            m_calcBuffer[size_t(field.m_slot)].assign(v);
        }
        return;
    }
    // Outside a calculation, writes need edit or insert mode, and only data and stored calculated
    // fields accept them, into the edit buffer.
    if (m_state != State::Edit && m_state != State::Insert) {
        throw DatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_name));
    }
    if (field.kind() != FieldKind::Data && field.kind() != FieldKind::InternalCalc) {
        throw DatabaseError(QStringLiteral("%1: Field '%2' cannot be modified").arg(m_name, field.fieldName()));
    }
    m_editBuffer[size_t(field.m_slot)].assign(coerce(field, value));
    ++m_version; // calculated values of the edited row follow
    // The change handler runs after the value is stored, so it reads the new value.
    if (field.m_onChange) {
        field.m_onChange(field);
    }
}

QVariant ClientDataSet::aggregateValue(const Field& field)
{
    if (!m_aggregatesActive || !isActive()) {
        return {};
    }
    // Cached sums hold for a single m_version; any change clears them all.
    if (m_aggregateVersion != m_version) {
        m_aggregates.clear();
        m_aggregateVersion = m_version;
    }
    const QString key = field.fieldName().toUpper();
    const auto it = m_aggregates.constFind(key);
    if (it != m_aggregates.constEnd()) {
        return *it;
    }
    const Field* src = findField(field.aggregateSource());
    QVariant result;
    if (src) {
        double sum = 0;
        bool any = false;
        const bool stored = src->kind() == FieldKind::Data || src->kind() == FieldKind::InternalCalc;
        // Sums all undeleted rows regardless of the filter, and skips nulls. When every value is
        // null the result is null, not 0; values 2, null and 3.5 give 5.5.
        for (const auto& r : m_rows) {
            if (r->status == RowStatus::Deleted) {
                continue;
            }
            Cell c;
            if (stored) {
                c = r->values[size_t(src->m_slot)];
            } else {
                // Sources without a stored slot are computed row by row through computeCalc, which
                // moves the calc buffer to each row in turn.
                computeCalc(r->values, false);
                c = m_calcBuffer[size_t(src->m_slot)];
            }
            if (!c.isNull()) {
                sum += c.toDouble();
                any = true;
            }
        }
        if (any) {
            result = sum;
        }
    }
    m_aggregateVersion = m_version;
    m_aggregates.insert(key, result);
    return result;
}

QVariant ClientDataSet::valueAt(int row, const Field& field)
{
    if (row < 0 || row >= int(m_view.size())) {
        return {};
    }
    if (field.kind() == FieldKind::Aggregate) {
        return aggregateValue(field);
    }
    // A row other than the one being edited is read through calcScope in Browse over that row's
    // values. The current row, while it is edited or inserted, is read from the edit buffer.
    if (m_state == State::Browse || row != m_pos) {
        const auto restore = calcScope(State::Browse, &m_view[size_t(row)]->values);
        return readValue(field);
    }
    return readValue(field);
}

QString ClientDataSet::displayTextAt(int row, const Field& field)
{
    const QVariant v = valueAt(row, field);
    // A display-text handler replaces the field's own formatting.
    if (field.m_onGetText) {
        return field.m_onGetText(field, v);
    }
    return field.formatValue(v);
}

QVariant ClientDataSet::lookupValue(const QString& keyField, const QVariant& key, const QString& resultField)
{
    if (!isActive() || key.isNull()) {
        return {};
    }
    const Field* kf = findField(keyField);
    const Field* rf = findField(resultField);
    // An unknown field, or a key field without a stored slot, gives null.
    if (!kf || !rf || kf->m_slot < 0) {
        return {};
    }
    // There is one index per key and result pair, rebuilt when m_version moves. It covers view
    // rows only, so filtered-out and deleted rows are never found.
    LookupIndex& index = m_lookupIndexes[lookupIndexKey(keyField, resultField)];
    if (index.version != m_version) {
        index.map.clear();
        for (int i = int(m_view.size()) - 1; i >= 0; --i) { // the first row of a key wins
            const Row* r = m_view[size_t(i)];
            const Cell& k = r->values[size_t(kf->m_slot)];
            if (k.isNull()) {
                continue;
            }
            QVariant result;
            if (rf->kind() == FieldKind::Data || rf->kind() == FieldKind::InternalCalc) {
                result = r->values[size_t(rf->m_slot)].toVariant();
            } else {
                result = valueAt(i, *rf);
            }
            // Keys go through lookupKeyText both when the index is built and when it is searched.
            index.map.insert(lookupKeyText(k.toVariant()), result);
        }
        index.version = m_version;
    }
    return index.map.value(lookupKeyText(key));
}

// --- editing ---

ClientDataSet::RowStatus ClientDataSet::rowStatus() const
{
    if (m_state == State::Insert) {
        return RowStatus::Inserted;
    }
    if (m_state == State::Edit && m_editRow) {
        return m_editRow->status;
    }
    if (!isActive() || m_view.empty()) {
        return RowStatus::Unchanged;
    }
    return m_view[size_t(m_pos)]->status;
}

bool ClientDataSet::append()
{
    requireWritable();
    requireBrowse();
    // A before-insert handler that returns false cancels the append, and the dataset stays in
    // Browse.
    if (m_beforeInsert && !m_beforeInsert(*this)) {
        return false;
    }
    // The new row exists only in the edit buffer until post. Its cells start null, and the
    // new-record handler may fill in defaults.
    m_editBuffer.assign(size_t(m_rowSlots), Cell());
    m_editRow = nullptr;
    m_state = State::Insert;
    ++m_version;
    if (m_onNewRecord) {
        m_onNewRecord(*this);
    }
    notify();
    if (m_afterInsert) {
        m_afterInsert(*this);
    }
    return true;
}

bool ClientDataSet::edit()
{
    requireWritable();
    if (m_state == State::Edit || m_state == State::Insert) {
        return true;
    }
    // Editing an empty dataset starts an insert instead.
    if (m_view.empty()) {
        return append();
    }
    m_editRow = m_view[size_t(m_pos)];
    // Editing works on a copy, so cancel leaves the row untouched.
    m_editBuffer = m_editRow->values;
    m_state = State::Edit;
    ++m_version;
    return true;
}

void ClientDataSet::checkRequired() const
{
    for (const auto& f : m_fields) {
        // Only data fields are checked, because stored calculated values are computed after this
        // check.
        if (f->kind() == FieldKind::Data && f->isRequired() && m_editBuffer[size_t(f->m_slot)].isNull()) {
            throw DatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->fieldName()));
        }
    }
}

bool ClientDataSet::post()
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert) {
        return true;
    }
    if (m_beforePost && !m_beforePost(*this)) {
        return false; // the row stays in edit mode with the user's values
    }
    // checkRequired throws while the state is still Edit or Insert, so the user can correct the
    // values.
    checkRequired();
    bool hasStored = false;
    for (const auto& f : m_fields) {
        hasStored = hasStored || f->kind() == FieldKind::InternalCalc;
    }
    if (hasStored) {
        // Stored calculated values are recomputed on the edit buffer before it becomes the row.
        computeCalc(m_editBuffer, true);
    }
    Row* posted = nullptr;
    if (m_state == State::Insert) {
        auto row = std::make_unique<Row>();
        row->values = std::move(m_editBuffer);
        row->status = RowStatus::Inserted;
        row->order = m_nextOrder++;
        posted = row.get();
        m_rows.push_back(std::move(row));
    } else {
        posted = m_editRow;
        // The original is kept only on the first post after loading, so later edits still compare
        // against the loaded values. An Inserted row stays Inserted.
        if (posted->status == RowStatus::Unchanged) {
            posted->original = std::make_unique<std::vector<Cell>>(posted->values);
            posted->status = RowStatus::Modified;
        }
        posted->values = std::move(m_editBuffer);
    }
    m_editBuffer.clear();
    m_editRow = nullptr;
    m_state = State::Browse;
    // The posted row may move under the index, and the cursor follows it.
    sortRows();
    rebuildView(posted);
    if (m_afterPost) {
        m_afterPost(*this);
    }
    return true;
}

void ClientDataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert) {
        return;
    }
    m_editBuffer.clear();
    m_editRow = nullptr;
    m_state = State::Browse;
    // The view does not change, but listeners and cached calculated values must let go of the edit
    // buffer's values.
    dataChanged();
}

bool ClientDataSet::remove()
{
    requireWritable();
    // Deleting a row that was never posted just discards it.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_state == State::Edit) {
        cancel();
    }
    if (m_view.empty()) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_name));
    }
    if (m_beforeDelete && !m_beforeDelete(*this)) {
        return false;
    }
    Row* row = m_view[size_t(m_pos)];
    const int pos = m_pos;
    // A row that was never applied is forgotten. Other rows are marked Deleted and keep their
    // original values for the delete; they leave the view but stay in m_rows until applied.
    if (row->status == RowStatus::Inserted) {
        std::erase_if(m_rows, [row](const std::unique_ptr<Row>& r) { return r.get() == row; });
    } else {
        if (!row->original) {
            row->original = std::make_unique<std::vector<Cell>>(row->values);
        }
        row->status = RowStatus::Deleted;
    }
    rebuildView();
    // The cursor keeps its position and now shows the next row, or the last row when the deleted
    // row was last.
    setPosition(std::min(pos, int(m_view.size()) - 1));
    if (m_afterDelete) {
        m_afterDelete(*this);
    }
    return true;
}

// --- change log ---

int ClientDataSet::changeCount() const
{
    int n = 0;
    for (const auto& r : m_rows) {
        // Counts inserted, modified and deleted rows, deleted rows included even though they are
        // no longer in the view.
        n += r->status != RowStatus::Unchanged ? 1 : 0;
    }
    return n;
}

void ClientDataSet::cancelUpdates()
{
    requireActive();
    cancel();
    // Inserted rows are removed, and modified and deleted rows return to their loaded values and
    // come back into the view.
    std::erase_if(m_rows, [](const std::unique_ptr<Row>& r) { return r->status == RowStatus::Inserted; });
    for (auto& r : m_rows) {
        if (r->original) {
            r->values = std::move(*r->original);
            r->original.reset();
        }
        r->status = RowStatus::Unchanged;
    }
    m_lastApplyError.clear();
    sortRows();
    rebuildView();
}

int ClientDataSet::applyUpdates(int maxErrors)
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert) {
        // A pending edit is posted first, so it is sent with the rest.
        post();
    }
    if (!m_provider) {
        throw DatabaseError(QStringLiteral("%1: Missing data provider").arg(m_name));
    }
    std::vector<Row*> pending;
    for (auto& r : m_rows) {
        if (r->status != RowStatus::Unchanged) {
            pending.push_back(r.get());
        }
    }
    if (pending.empty()) {
        return 0;
    }
    // Changes go out in row order: loaded rows in read order, then inserted rows in the order they
    // were posted.
    std::stable_sort(pending.begin(), pending.end(), [](const Row* a, const Row* b) { return a->order < b->order; });

    // JoinOpen takes part in a transaction the connection already has open; commit and rollback
    // below happen only when this object owns the transaction.
    Transaction transaction(m_provider->query().connection(), Transaction::Nesting::JoinOpen);
    int errors = 0;
    std::vector<Row*> applied;
    m_lastApplyError.clear();
    bool stopped = false;
    {
        // One StatementCache serves every applyRow of this apply.
        DataSetProvider::StatementCache session;
        for (Row* r : pending) {
            try {
                using Op = DataSetProvider::Operation;
                const Op op = r->status == RowStatus::Inserted
                                  ? Op::Insert
                                  : (r->status == RowStatus::Modified ? Op::Update : Op::Delete);
                m_provider->applyRow(session, *this, op, r->values, r->original.get());
                applied.push_back(r);
            } catch (const DatabaseError& e) {
                ++errors;
                // The database's own text is kept when there is one, else the message; only the
                // last error is kept.
                m_lastApplyError = e.databaseText().isEmpty() ? e.message() : e.databaseText();
                if (maxErrors >= 0 && errors > maxErrors) {
                    stopped = true;
                    break;
                }
            }
        }
    }
    if (transaction.ownsTransaction()) {
        // Stopping inside a transaction this apply owns rolls back the rows that had succeeded as
        // well.
        if (stopped) {
            transaction.rollback();
            applied.clear(); // nothing of this apply reached the database
        } else {
            transaction.commit();
        }
    }
    // In the caller's transaction the applied rows stand or fall with it: they leave the change log.
    // The changes that reached the database leave the change log.
    for (Row* r : applied) {
        if (r->status == RowStatus::Deleted) {
            std::erase_if(m_rows, [r](const std::unique_ptr<Row>& x) { return x.get() == r; });
        } else {
            r->status = RowStatus::Unchanged;
            r->original.reset();
        }
    }
    if (!applied.empty()) {
        // The cursor is kept on its current row when the view is rebuilt.
        const Row* keep = m_view.empty() ? nullptr : m_view[size_t(m_pos)];
        if (keep && std::find(applied.begin(), applied.end(), keep) != applied.end() &&
            keep->status == RowStatus::Deleted) {
            keep = nullptr;
        }
        rebuildView(keep);
    }
    // The count of rows that failed, so 0 means no row failed.
    return errors;
}

} // namespace sql
