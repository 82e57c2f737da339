#include "safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "file_status.h"
#include "path_parts.h"

namespace kestrune {

namespace {

// What a new file may be, before the umask: what any program would create.
constexpr mode_t kNewFileMode = 0666;

// A temporary file is its final name, this, and six random letters and
// digits, so that what a killed save left can be told from anything else.
constexpr char kTemporaryMark[] = ".kestrune-";
constexpr qsizetype kTemporaryMarkSize = sizeof kTemporaryMark - 1;
constexpr qsizetype kRandomLetters = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// How often a new file is made again after a cleanup removed it before it was locked.
constexpr int kCreateAttempts = 100;

// How open(O_TMPFILE) says that this kernel or file system has no nameless files.
bool NoNamelessFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// How renameat2 says that this file system cannot rename without replacing.
bool NoRenameWithoutReplacing(int error) { return error == EINVAL || error == ENOSYS; }

// How link says that this file system has no hard links.
bool NoHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

QByteArray TemporaryName(const QByteArray& name) {
  QByteArray temporary = name + kTemporaryMark;
  for (qsizetype i = 0; i < kRandomLetters; ++i) {
    temporary += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters) - 1)];
  }
  return temporary;
}

// The final name of a temporary file's name; any other name is its own.
QByteArray FinalNameOf(const QByteArray& name) {
  const qsizetype mark = name.size() - kRandomLetters - kTemporaryMarkSize;
  if (mark < 1 || name.mid(mark, kTemporaryMarkSize) != kTemporaryMark) return name;
  const QByteArray letters = name.right(kRandomLetters);
  const bool random = std::all_of(letters.begin(), letters.end(), [](char letter) {
    return std::find(std::begin(kLetters), std::end(kLetters) - 1, letter) != std::end(kLetters) - 1;
  });
  return random ? name.left(mark) : name;
}

// Whether `name` in `directory` is still the open `file`.
bool StillNamed(int directory, const QByteArray& name, int file) {
  struct stat opened {};
  struct stat named {};
  return fstat(file, &opened) == 0 && fstatat(directory, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameInode(opened, named);
}

// False where the file system keeps no locks; the file is written all the
// same, and no cleanup can then take it for a stray.
bool Lock(int file) {
  while (flock(file, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// A new file under `name`, never through a link, locked; -1 with errno.
int CreateLocked(int directory, const QByteArray& name) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const int file =
        openat(directory, name.constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (file < 0) return -1;
    // A cleanup in another process may have removed it before the lock was had.
    if (!Lock(file) || StillNamed(directory, name, file)) return file;
    close(file);
  }
  errno = EBUSY;
  return -1;
}

// The file systems of cards, phones and Windows disks, which keep no owner
// per file and show every file as the mount's: by the kernel's magic number
// (IsForeignDiskType), and for FUSE (where ntfs-3g and exfat-fuse show as
// fuseblk) by the type its mount table entry names.
constexpr std::string_view kOwnerlessFuseTypes[] = {"fuseblk",         "fuse.fusefat", "fuse.exfat",
                                                    "fuse.exfat-fuse", "fuse.ntfs-3g", "fuse.ntfs"};

// The type the mount table gives the file system of device `device`, as
// /proc/self/mountinfo's lines say: "id parent major:minor root point
// options [tags] - type source options"; empty when no line is its.
std::string MountedType(dev_t device) {
  std::ifstream table("/proc/self/mountinfo");
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string id, parent, numbers;
    if (!(fields >> id >> parent >> numbers) || numbers != wanted) continue;
    for (std::string field; fields >> field;) {
      if (field == "-") {
        std::string type;
        fields >> type;
        return type;
      }
    }
  }
  return {};
}

// Whether every file in `directory` shows the mount's owner rather than its
// maker's: there whose file a stray is cannot be told, only its name and lock.
bool KeepsNoOwners(int directory) {
  struct statfs system {};
  struct stat status {};
  if (fstatfs(directory, &system) != 0 || fstat(directory, &status) != 0) return false;
  const auto type = static_cast<long>(system.f_type);
  if (IsForeignDiskType(type)) return true;
  if (type != kFuseMagic) return false;
  const std::string mounted = MountedType(status.st_dev);
  return std::find(std::begin(kOwnerlessFuseTypes), std::end(kOwnerlessFuseTypes), mounted) !=
         std::end(kOwnerlessFuseTypes);
}

// Removes `name` when it is a regular file that nobody holds locked, and, for
// a placeholder, empty; where the file system keeps owners, only this user's.
void RemoveIfStray(int directory, const QByteArray& name, bool placeholder, bool anyOwner) {
  struct stat named {};
  if (fstatat(directory, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
      (!anyOwner && named.st_uid != geteuid()) || (placeholder && named.st_size != 0)) {
    return;
  }
  const int file = openat(directory, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return;
  struct stat opened {};
  if (flock(file, LOCK_EX | LOCK_NB) == 0 && fstat(file, &opened) == 0 && SameInode(opened, named) &&
      (!placeholder || opened.st_size == 0) && StillNamed(directory, name, file)) {
    unlinkat(directory, name.constData(), 0);
  }
  close(file);
}

}  // namespace

SafeFile::SafeFile(const QString& path, ExistingFile existing)
    : path_(path), existing_(existing), name_(QFile::encodeName(FileNameOf(path))), ownDirectory_(true) {
  // A name ending in a slash names a directory, which a file cannot be.
  if (path.endsWith(u'/')) Fail(FileStep::Create, EISDIR);
  directory_ = open(QFile::encodeName(DirectoryOf(path)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory_ < 0) Fail(FileStep::Create, errno);
  Open();
}

SafeFile::SafeFile(int directory, const QString& name, const QString& path, ExistingFile existing)
    : path_(path), existing_(existing), name_(QFile::encodeName(name)), directory_(directory) {
  Open();
}

SafeFile::~SafeFile() { Release(); }

void SafeFile::Open() {
  if (name_.isEmpty() || name_ == "." || name_ == ".." || name_.contains('/')) Fail(FileStep::Create, EINVAL);
  file_ = openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
  if (file_ >= 0) {
    Lock(file_);
    return;
  }
  if (!NoNamelessFiles(errno)) Fail(FileStep::Create, errno);
  file_ = OpenTemporaryName();
  if (file_ < 0) Fail(FileStep::Create, errno);
}

void SafeFile::ClaimName() {
  if (placeholder_ >= 0 || TakePlaceholder()) return;
  if (errno == EEXIST && existing_ == ExistingFile::Replace) return;
  Fail(FileStep::Create, errno);
}

void SafeFile::Write(const char* data, qint64 size) {
  try {
    WriteToDescriptor(file_, data, size, path_);
  } catch (const FileError&) {
    Release();
    throw;
  }
}

void SafeFile::Write(std::span<const BytePiece> pieces) {
  try {
    WriteToDescriptor(file_, pieces, path_);
  } catch (const FileError&) {
    Release();
    throw;
  }
}

void SafeFile::Commit() {
  if (fdatasync(file_) != 0) Fail(FileStep::Write, errno);
  if (placeholder_ >= 0) {
    if (temporaryName_.isEmpty()) GiveNamelessFileATemporaryName();
    RenameOver();
  } else if (temporaryName_.isEmpty()) {
    NameNamelessFile();
  } else {
    NameTemporaryFile();
  }
  temporaryName_.clear();
  Release();
}

void SafeFile::Fail(FileStep step, int systemError) {
  Release();
  throw FileError(step, path_, systemError);
}

// The fallback where files cannot be nameless: a new name of our own, made
// with O_EXCL, which never follows a link.
int SafeFile::OpenTemporaryName() {
  for (;;) {
    const QByteArray name = TemporaryName(name_);
    const int file = CreateLocked(directory_, name);
    if (file >= 0) {
      temporaryName_ = name;
      return file;
    }
    if (errno != EEXIST) return -1;
  }
}

bool SafeFile::TakePlaceholder() {
  placeholder_ = CreateLocked(directory_, name_);
  return placeholder_ >= 0;
}

// Gives the nameless file `name`; fails with EEXIST when the name is taken.
bool SafeFile::LinkNameless(const QByteArray& name) const {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_);
  if (linkat(AT_FDCWD, self.constData(), directory_, name.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // No /proc: the descriptor itself, which older kernels allow only with privilege.
  return linkat(file_, "", directory_, name.constData(), AT_EMPTY_PATH) == 0;
}

// A nameless file cannot be renamed over another: it gets a temporary name
// first, for the moment between the link and the rename.
void SafeFile::GiveNamelessFileATemporaryName() {
  for (;;) {
    const QByteArray name = TemporaryName(name_);
    if (LinkNameless(name)) {
      temporaryName_ = name;
      return;
    }
    if (errno != EEXIST) Fail(FileStep::Create, errno);
  }
}

void SafeFile::NameNamelessFile() {
  if (LinkNameless(name_)) return;
  if (existing_ == ExistingFile::Keep || errno != EEXIST) Fail(FileStep::Create, errno);
  GiveNamelessFileATemporaryName();
  RenameOver();
}

void SafeFile::NameTemporaryFile() {
  if (existing_ == ExistingFile::Replace) {
    RenameOver();
    return;
  }
  const char* from = temporaryName_.constData();
  const char* to = name_.constData();
  if (renameat2(directory_, from, directory_, to, RENAME_NOREPLACE) == 0) return;
  if (!NoRenameWithoutReplacing(errno)) Fail(FileStep::Create, errno);
  // A second link is just as atomic a create-if-absent; then the temporary name goes.
  if (linkat(directory_, from, directory_, to, 0) == 0) {
    unlinkat(directory_, from, 0);
    return;
  }
  if (!NoHardLinks(errno)) Fail(FileStep::Create, errno);
  // Neither: the name is taken by a placeholder of our own, which the bytes then replace.
  if (!TakePlaceholder()) Fail(FileStep::Create, errno);
  RenameOver();
}

void SafeFile::RenameOver() {
  if (renameat(directory_, temporaryName_.constData(), directory_, name_.constData()) != 0) {
    Fail(FileStep::Create, errno);
  }
  temporaryName_.clear();
  if (placeholder_ >= 0) close(placeholder_);
  placeholder_ = -1;
}

// Closes what is open and removes a temporary name or placeholder still held.
void SafeFile::Release() {
  if (!temporaryName_.isEmpty()) {
    unlinkat(directory_, temporaryName_.constData(), 0);
    temporaryName_.clear();
  }
  if (placeholder_ >= 0) {
    // Unless a save that replaces took the name meanwhile.
    if (StillNamed(directory_, name_, placeholder_)) unlinkat(directory_, name_.constData(), 0);
    close(placeholder_);
    placeholder_ = -1;
  }
  if (file_ >= 0) close(file_);
  if (ownDirectory_ && directory_ >= 0) close(directory_);
  file_ = -1;
  directory_ = -1;
}

qsizetype TemporaryNameRoom() { return kTemporaryMarkSize + kRandomLetters; }

void WriteToDescriptor(int descriptor, const char* data, qint64 size, const QString& path) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, static_cast<std::size_t>(size));
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileStep::Write, path, errno);
    }
    data += written;
    size -= written;
  }
}

void WriteToDescriptor(int descriptor, std::span<const BytePiece> pieces, const QString& path) {
  // As many pieces as one call takes; a write cut short goes on where it stopped.
  constexpr std::size_t kMostAtOnce = 64;
  std::array<iovec, kMostAtOnce> vectors{};
  std::size_t next = 0;
  qint64 doneOfNext = 0;  // bytes of pieces[next] already written
  while (next < pieces.size()) {
    std::size_t count = 0;
    for (std::size_t i = next; i < pieces.size() && count < vectors.size(); ++i) {
      const qint64 skip = i == next ? doneOfNext : 0;
      if (pieces[i].size - skip == 0) continue;
      // writev takes the bytes as non-const although it only reads them.
      vectors[count++] = {const_cast<char*>(pieces[i].data + skip), static_cast<std::size_t>(pieces[i].size - skip)};
    }
    if (count == 0) return;
    const ssize_t written = ::writev(descriptor, vectors.data(), static_cast<int>(count));
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileStep::Write, path, errno);
    }
    qint64 left = written;
    while (next < pieces.size() && left >= pieces[next].size - doneOfNext) {
      left -= pieces[next].size - doneOfNext;
      doneOfNext = 0;
      ++next;
    }
    doneOfNext += left;
  }
}

void RemoveStrayTemporaries(int directory, const FinalNames& ours) {
  const int reading = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (reading < 0) return;
  DIR* listing = fdopendir(reading);
  if (listing == nullptr) {
    close(reading);
    return;
  }
  std::vector<QByteArray> names;
  while (const dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  const bool anyOwner = KeepsNoOwners(directory);
  for (const QByteArray& name : names) {
    const QByteArray finalName = FinalNameOf(name);
    if (ours(finalName)) RemoveIfStray(directory, name, finalName == name, anyOwner);
  }
}

void RemoveStrayTemporaries(const QString& directory, const FinalNames& ours) {
  const int opened = open(QFile::encodeName(directory).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return;
  RemoveStrayTemporaries(opened, ours);
  close(opened);
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kestrune
