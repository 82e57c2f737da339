#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "puzzle/output_path.h"

namespace kestrune {

// The output path is named from the clock, so a test knows it only up to the
// seconds its Generate may have run in: every path from `from` to `to`.
inline QStringList OutputPathsBetween(const QString& directory, const QDateTime& from, const QDateTime& to) {
  QStringList paths;
  for (QDateTime second = from.addMSecs(-from.time().msec()); second <= to; second = second.addSecs(1)) {
    paths << MakeOutputPath(directory, second);
  }
  return paths;
}

// What the error box shows for a failed save of `path`: the message and the
// "." the box adds after its last character.
inline QString CannotCreateBox(const QString& path) { return "ファイル " + path + " を作成できません."; }
inline QString CannotWriteBox(const QString& path) { return "ファイル " + path + " に書き込めません."; }

// Everything in a directory, temporary and hidden files included.
inline QStringList Entries(const QString& directory) {
  return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace kestrune
