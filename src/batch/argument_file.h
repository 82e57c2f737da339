#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace kestrune {

// The most an argument's file (--from @FILE) may hold: far more than any set
// of characters, little enough to hold in memory.
inline constexpr std::size_t kMostArgumentFileBytes = std::size_t{64} << 20;  // 64 MiB

// The bytes of the file an argument names, "-" being standard input. Throws
// ArgumentsMeetFiles with the system's reason when it cannot be read, or when
// it holds more than kMostArgumentFileBytes.
QByteArray ReadArgumentFile(const QString& path);

}  // namespace kestrune
