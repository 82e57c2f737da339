#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace kestrune {

// A file that is either written whole or left as it was: the bytes go to a
// temporary file beside `path`, are flushed to disk and then renamed over it.
// Every step throws Error with the message naming `path`.
class SafeFile {
 public:
  // Throws "ファイル %s を作成できません" when the temporary file cannot be made.
  explicit SafeFile(const QString& path);

  // Writes all bytes, then puts the file in place. Throws "ファイル %s に書き込めません"
  // when they cannot all be written, and "ファイル %s を作成できません" when the
  // name cannot be taken (a directory of that name, say).
  void WriteAndCommit(const char* data, qint64 size);
  void WriteAndCommit(const QByteArray& bytes) { WriteAndCommit(bytes.constData(), bytes.size()); }

 private:
  QString path_;
  QSaveFile file_;
};

}  // namespace kestrune
