#pragma once
// The data a template is checked with before it prints: values as long as the database's columns
// allow, or as long as the longest values they hold, for every field that a weighing's ticket reads
// from a text column.

#include "ticket/ticketforms.h"

#include <QHash>

#include <vector>

namespace data {
class TFirebirdDataModule;
}

namespace ticket {

// Lengths in characters by ticket-record field name ("Company", "CustomField3" ...).
using FieldLengths = QHash<QString, int>;

enum class LengthSource {
    Declared, // the width each column is declared with
    Longest,  // the longest value each column holds: one max(char_length(...)) query per column
};

// A ticket-record field and the database column (upper case, as the catalogue holds it) that a
// stored weighing's ticket takes it from.
struct TextColumn {
    QString field;
    QString table;
    QString column;
};
std::vector<TextColumn> ticketTextColumns();

// The lengths of the text columns behind the ticket fields. Table and column names come from this
// program and are used only when the database's own catalogue lists them; a column the database
// lacks is left out.
FieldLengths storedFieldLengths(data::TFirebirdDataModule& module, LengthSource source);

// Ticket values of those lengths in Arabic words; a field without a length gets a text longer than
// any field, which the ticket record cuts to its own width. Weights, dates, prices and numbers take
// their widest display forms.
TicketValues widestValues(const FieldLengths& lengths = {});

// Arabic words, `length` characters in all.
QString arabicText(int length);

} // namespace ticket
