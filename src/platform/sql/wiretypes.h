#pragma once
// The database's wire types (the SQL_* codes of a column's description, the low bit marking a
// nullable column) and what they become here: the value type a column reads into and the field
// type of a dataset. Every mapping of wire types lives in this file.

#include "platform/sql/field.h"

#include <QMetaType>

namespace sql {

// The value type a column of wire type `type` (low bit clear) and `scale` reads into; a scaled
// integer is a fixed-point number and reads as a double.
QMetaType::Type metaTypeOf(unsigned type, int scale);

// The dataset field type of a column read as `metaType` from a column of wire type `wireType`
// (fixed-length text and blobs are told apart by the wire type).
FieldType fieldTypeOf(int metaType, int wireType);

} // namespace sql
