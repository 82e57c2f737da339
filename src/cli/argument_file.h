#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kestrune {

// The most a --from @FILE may hold: far more than any set of characters.
inline constexpr qsizetype kLargestCharacterFile = qsizetype{64} * 1024 * 1024;

// The bytes of the file an argument names, "-" being standard input, read a
// chunk at a time, so that an endless one (/dev/zero) costs no more. Throws
// ArgumentsMeetFiles with the system's reason when it cannot be read, and
// UsageError when it holds more than kLargestCharacterFile.
QByteArray ReadArgumentFile(const QString& path);

}  // namespace kestrune
