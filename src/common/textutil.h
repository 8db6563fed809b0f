#pragma once

#include <QString>

namespace common {

// True when every character is U+0020; the empty text counts as blank.
bool IsAllSpaces(const QString& text);
// A new GUID as 36 upper-case characters, 8-4-4-4-12, without braces.
QString NewGuidText();

} // namespace common
