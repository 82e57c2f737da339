#pragma once

#include <QByteArray>
#include <QString>

namespace kestrune {

enum class FileStep;

// What saving does when its name is already taken.
enum class ExistingFile {
  Replace,  // the new file takes the name; a link there is replaced as a name, never followed
  Keep,     // the save fails with EEXIST and whatever is there stays as it was
};

// A file that is either written whole under its name or not at all. The bytes
// go to a file in the same directory that has no name yet (O_TMPFILE) or,
// where the file system cannot make one, a temporary name beside `path`; they
// are flushed to disk, and only then does the file get its name by an atomic
// create-if-absent (linking the nameless file; else renaming the temporary
// name with RENAME_NOREPLACE; else linking it), so that two writers can never
// replace each other. With Replace a name that is taken is then renamed over
// from a temporary name. Nothing is written through a link at `path`, and a
// file that is not committed leaves nothing behind. Every failure throws
// FileError naming `path` with the system's errno.
class SafeFile {
 public:
  // Opens the file the bytes go to. Throws FileError(Create).
  SafeFile(const QString& path, ExistingFile existing);
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Appends the bytes. Throws FileError(Write).
  void Write(const char* data, qint64 size);

  // Flushes the file to disk and gives it its name. Throws FileError(Write)
  // when the flush fails and FileError(Create) when the name cannot be had.
  void Commit();

  void WriteAndCommit(const char* data, qint64 size) {
    Write(data, size);
    Commit();
  }
  void WriteAndCommit(const QByteArray& bytes) { WriteAndCommit(bytes.constData(), bytes.size()); }

 private:
  [[noreturn]] void Fail(FileStep step, int systemError);
  int OpenTemporaryName();
  bool LinkNameless(const QByteArray& name) const;
  void NameNamelessFile();
  void NameTemporaryFile();
  void Release();

  QString path_;
  ExistingFile existing_;
  QByteArray name_;           // the final name within the directory
  int directory_ = -1;        // the directory of `path_`
  int file_ = -1;
  QByteArray temporaryName_;  // empty while the file has no name, and once it has its own
};

// Writes all bytes to an open descriptor, however many calls it takes.
// Throws FileError(Write) naming `path`.
void WriteToDescriptor(int descriptor, const char* data, qint64 size, const QString& path);

}  // namespace kestrune
