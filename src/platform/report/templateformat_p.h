#pragma once
// What the template reader and writer share: the root element and the format version they speak.

#include <QString>

namespace report::templateformat {

inline const QString kRootName = QStringLiteral("MorvendaReport");
inline constexpr int kMajorVersion = 1;
inline constexpr int kMinorVersion = 3;
// A file is written with the lowest minor version that holds what it uses, never below this one:
// a template that uses nothing newer keeps its bytes and stays readable by the versions before.
inline constexpr int kOldestWrittenMinor = 1;

} // namespace report::templateformat
