#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "files/output_path.h"

namespace kestrune {

// The output path is named from the clock, so a test knows it only up to the
// seconds its Generate may have run in: every second from `from` to `to`.
inline std::vector<QDateTime> SecondsBetween(const QDateTime& from, const QDateTime& to) {
  std::vector<QDateTime> seconds;
  for (QDateTime second = from.addMSecs(-from.time().msec()); second <= to; second = second.addSecs(1)) {
    seconds.push_back(second);
  }
  return seconds;
}

// Every path the output file may have been named from `from` to `to`.
inline QStringList OutputPathsBetween(const QString& directory, const QDateTime& from, const QDateTime& to) {
  QStringList paths;
  for (const QDateTime& second : SecondsBetween(from, to)) paths << MakeOutputPath(directory, second);
  return paths;
}

// What the error box shows for a failed save of `path`: the message and the
// "." the box adds after its last character.
inline QString CannotCreateBox(const QString& path) { return "ファイル " + path + " を作成できません."; }
inline QString CannotWriteBox(const QString& path) { return "ファイル " + path + " に書き込めません."; }

}  // namespace kestrune
