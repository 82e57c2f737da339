#include "safe_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

#include "puzzle/errors/error.h"

namespace kestrune {

namespace {

// What a new file may be, before the umask: what any program would create.
constexpr mode_t kNewFileMode = 0666;

// How open(O_TMPFILE) says that this kernel or file system has no nameless files.
bool NoNamelessFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// How renameat2 says that this file system cannot rename without replacing.
bool NoRenameWithoutReplacing(int error) { return error == EINVAL || error == ENOSYS; }

// "name.XXXXXX" with six random letters and digits.
QByteArray TemporaryName(const QByteArray& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray temporary = name + '.';
  for (int i = 0; i < 6; ++i) {
    temporary += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters) - 1)];
  }
  return temporary;
}

}  // namespace

SafeFile::SafeFile(const QString& path, ExistingFile existing) : path_(path), existing_(existing) {
  const QByteArray encoded = QFile::encodeName(path);
  const qsizetype slash = encoded.lastIndexOf('/');
  const QByteArray directory = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : encoded.left(slash);
  name_ = encoded.mid(slash + 1);
  directory_ = open(directory.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory_ < 0) Fail(FileStep::Create, errno);
  file_ = openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
  if (file_ < 0 && NoNamelessFiles(errno)) file_ = OpenTemporaryName();
  if (file_ < 0) Fail(FileStep::Create, errno);
}

SafeFile::~SafeFile() { Release(); }

void SafeFile::Write(const char* data, qint64 size) {
  try {
    WriteToDescriptor(file_, data, size, path_);
  } catch (const FileError&) {
    Release();
    throw;
  }
}

void SafeFile::Commit() {
  if (fdatasync(file_) != 0) Fail(FileStep::Write, errno);
  if (temporaryName_.isEmpty()) {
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
    const int file = openat(directory_, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (file >= 0) {
      temporaryName_ = name;
      return file;
    }
    if (errno != EEXIST) return -1;
  }
}

// Gives the nameless file `name`; fails with EEXIST when the name is taken.
bool SafeFile::LinkNameless(const QByteArray& name) const {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_);
  if (linkat(AT_FDCWD, self.constData(), directory_, name.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // No /proc: the descriptor itself, which older kernels allow only with privilege.
  return linkat(file_, "", directory_, name.constData(), AT_EMPTY_PATH) == 0;
}

void SafeFile::NameNamelessFile() {
  if (LinkNameless(name_)) return;
  if (existing_ == ExistingFile::Keep || errno != EEXIST) Fail(FileStep::Create, errno);
  // A nameless file cannot be renamed over another: it gets a temporary name
  // first, for the moment between the link and the rename.
  for (;;) {
    const QByteArray name = TemporaryName(name_);
    if (LinkNameless(name)) {
      temporaryName_ = name;
      break;
    }
    if (errno != EEXIST) Fail(FileStep::Create, errno);
  }
  NameTemporaryFile();
}

void SafeFile::NameTemporaryFile() {
  const char* from = temporaryName_.constData();
  const char* to = name_.constData();
  if (existing_ == ExistingFile::Replace) {
    if (renameat(directory_, from, directory_, to) != 0) Fail(FileStep::Create, errno);
    return;
  }
  if (renameat2(directory_, from, directory_, to, RENAME_NOREPLACE) == 0) return;
  if (!NoRenameWithoutReplacing(errno)) Fail(FileStep::Create, errno);
  // A second link is just as atomic a create-if-absent; then the temporary name goes.
  if (linkat(directory_, from, directory_, to, 0) != 0) Fail(FileStep::Create, errno);
  unlinkat(directory_, from, 0);
}

// Closes what is open and removes a temporary name still held.
void SafeFile::Release() {
  if (!temporaryName_.isEmpty()) {
    unlinkat(directory_, temporaryName_.constData(), 0);
    temporaryName_.clear();
  }
  if (file_ >= 0) close(file_);
  if (directory_ >= 0) close(directory_);
  file_ = -1;
  directory_ = -1;
}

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

}  // namespace kestrune
