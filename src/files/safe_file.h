#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <span>

namespace kestrune {

enum class FileStep;

// Bytes that lie somewhere in memory, one of several written one after the
// other in one gathered write.
struct BytePiece {
  const char* data = nullptr;
  qint64 size = 0;
};

// What saving does when its name is already taken.
enum class ExistingFile {
  Replace,  // the new file takes the name; a link there is replaced as a name, never followed
  Keep,     // the save fails with EEXIST and whatever is there stays as it was
};

// A file that is either written whole under its name or not at all. The bytes
// go to a file in the same directory that has no name yet (O_TMPFILE) or,
// where the file system cannot make one, a temporary name beside the final
// name; they are flushed to disk, and only then does the file get its name by
// an atomic create-if-absent: linking the nameless file; else renaming the
// temporary name with RENAME_NOREPLACE; else linking it; else, where the file
// system has neither (FAT, exFAT, many FUSE file systems), taking the final
// name with an empty placeholder made by O_CREAT | O_EXCL and renaming the
// bytes over it. So two writers never replace each other's files. With
// Replace a name that is taken is renamed over from a temporary name.
//
// Every file is made relative to one directory descriptor and nothing is
// followed at the final name, so nothing is written through a link there.
// While it is written, a temporary file or placeholder is held with an
// exclusive flock; RemoveStrayTemporaries removes those a killed process left.
// A file that is not committed leaves nothing behind. Every failure throws
// FileError naming the path with the system's errno.
class SafeFile {
 public:
  // A file at `path`, in the directory `path` names. Throws FileError(Create).
  SafeFile(const QString& path, ExistingFile existing);
  // A file `name` in the open directory `directory`, which the caller keeps
  // open until the file is committed or dropped; `path` names it in errors.
  SafeFile(int directory, const QString& name, const QString& path, ExistingFile existing);
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Takes the final name now with an empty placeholder, so that a taken name
  // (with Keep) or one the file system refuses fails here rather than at
  // Commit, which then renames the bytes over it. With Replace a file already
  // under the name is left for Commit to replace. Throws FileError(Create).
  void ClaimName();

  // Appends the bytes. Throws FileError(Write).
  void Write(const char* data, qint64 size);
  // Appends the pieces one after the other, gathered in as few writes as the
  // system takes, so that bytes kept elsewhere need no copy into one buffer
  // first. Throws FileError(Write).
  void Write(std::span<const BytePiece> pieces);

  // Flushes the file to disk and gives it its name. Throws FileError(Write)
  // when the flush fails and FileError(Create) when the name cannot be had.
  void Commit();

  void WriteAndCommit(const char* data, qint64 size) {
    Write(data, size);
    Commit();
  }
  void WriteAndCommit(const QByteArray& bytes) { WriteAndCommit(bytes.constData(), bytes.size()); }
  void WriteAndCommit(std::span<const BytePiece> pieces) {
    Write(pieces);
    Commit();
  }

 private:
  void Open();
  [[noreturn]] void Fail(FileStep step, int systemError);
  int OpenTemporaryName();
  bool TakePlaceholder();
  bool LinkNameless(const QByteArray& name) const;
  void GiveNamelessFileATemporaryName();
  void NameNamelessFile();
  void NameTemporaryFile();
  void RenameOver();
  void Release();

  QString path_;
  ExistingFile existing_;
  QByteArray name_;  // the final name within the directory
  int directory_ = -1;
  bool ownDirectory_ = false;
  int file_ = -1;
  QByteArray temporaryName_;  // empty while the file has no name, and once it has its own
  int placeholder_ = -1;      // the empty file claiming the final name, until the bytes replace it
};

// How many bytes longer than its final name a temporary file's name is: a
// final name must leave this much room below the file system's longest name.
qsizetype TemporaryNameRoom();

// Writes all bytes to an open descriptor, however many calls it takes.
// Throws FileError(Write) naming `path`.
void WriteToDescriptor(int descriptor, const char* data, qint64 size, const QString& path);
// The same for pieces, one after the other.
void WriteToDescriptor(int descriptor, std::span<const BytePiece> pieces, const QString& path);

// Whose final name a file in a directory is, to a save that left it: a
// temporary file's or a placeholder's.
using FinalNames = std::function<bool(const QByteArray& finalName)>;

// Removes from `directory` what saves killed on the way left there: the
// temporary files of final names `ours` accepts, and empty files under such
// names (placeholders). Only regular files whose lock can be had, so a save
// still running keeps its files; only this user's, but where the file system
// keeps no owners (FAT, exFAT, NTFS) and shows every file as the mount's. Removes
// nothing where the directory cannot be read.
void RemoveStrayTemporaries(int directory, const FinalNames& ours);
void RemoveStrayTemporaries(const QString& directory, const FinalNames& ours);

// A write past the file-size limit must fail as an error, not kill the process.
void IgnoreFileSizeSignal();

}  // namespace kestrune
