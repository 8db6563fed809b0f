#pragma once
// What the template reader and writer share: the root element and the format version they speak.

#include <QString>

namespace report::templateformat {

inline const QString kRootName = QStringLiteral("MorvendaReport");
inline constexpr int kMajorVersion = 1;
inline constexpr int kMinorVersion = 0;

} // namespace report::templateformat
