/*
 * Checks, makes and opens the output directory, and tells whether file names fit the file system.
 * CheckOutputDirectory only looks and throws; the OutputDirectory constructor then makes what is
 * missing, repeats the link check and holds a descriptor until its destructor closes it. Both rely
 * on MissingDirectories, which climbs from the path to something that exists. The name limits are
 * asked of that nearest existing place, since the path itself may not be there yet.
 */
#include "output_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "errors/usage_error.h"
#include "file_messages.h"
#include "file_status.h"
#include "link_owners.h"
#include "path_parts.h"
#include "safe_file.h"

namespace kestrune {

namespace {

// The most UTF-16 units a name of the foreign disks' file systems may have,
// and of FUSE, which any of them may be behind.
constexpr qsizetype kLongestUtf16Name = 255;

// stat follows links, so a link that leads nowhere counts as missing; mkdir then refuses its name
// with EEXIST.
bool Exists(const QString& path) { return StatusOf(path).has_value(); }

// `path` and its parents that do not exist, outermost first; empty when it exists.
QStringList MissingDirectories(const QString& path) {
  // For "a/b/c" where only "a" exists this gives "a/b", "a/b/c", the order in which mkdir can make
  // them.
  QStringList missing;
  for (QString at = path.isEmpty() ? QStringLiteral(".") : path; !Exists(at); at = DirectoryOf(at)) {
    missing.prepend(at);
    // A path that is its own parent would keep the loop going forever.
    if (DirectoryOf(at) == at) break;
  }
  return missing;
}

// Why the missing directories of `path` cannot be made, 0 when they can.
int CreationProblem(const QString& path) {
  const QString base = NearestExisting(path);
  if (const int refusal = DirectoryRefusal(base)) return refusal;
  for (const QString& directory : MissingDirectories(path)) {
    // Measured in encoded bytes, the unit of pathconf's limit, and against `base`, on whose file
    // system the new directories will lie.
    if (QFile::encodeName(QFileInfo(directory).fileName()).size() > LongestFileName(base)) return ENAMETOOLONG;
  }
  return 0;
}

QString Absolute(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

}  // namespace

void CheckOutputDirectory(const QString& directory) {
  // Comes before StatusOf, which would follow the link.
  if (FollowsAnotherUsersLink(directory)) throw ArgumentsMeetFiles(file_messages::AnotherUsersLink(directory));
  if (const std::optional<struct stat> status = StatusOf(directory)) {
    if (!S_ISDIR(status->st_mode)) throw UsageError(file_messages::NotADirectory(directory));
    if (const int refusal = WriteRefusal(directory))
      throw UsageError(file_messages::UnwritableDirectory(directory, refusal));
    return;
  }
  if (const int problem = CreationProblem(directory)) {
    throw UsageError(file_messages::CannotCreateDirectory(directory, problem));
  }
}

OutputDirectory::OutputDirectory(const QString& path) : path_(path) {
  for (const QString& missing : MissingDirectories(path)) {
    if (mkdir(SystemPath(missing).constData(), 0777) == 0) {
      // Prepended, so that `made_` runs from the innermost outwards: rmdir removes only empty
      // directories.
      made_.prepend(missing);
      continue;
    }
    // Kept at once, since the calls below may change errno.
    const int refusal = errno;
    if (refusal == EEXIST && QFileInfo(missing).isDir()) continue;  // made by somebody else meanwhile
    // A constructor that throws gets no destructor call, so each failure path cleans up before
    // throwing.
    RemoveMade();
    throw UsageError(file_messages::CannotCreateDirectory(path, refusal));
  }
  // Checked again as it is opened: a link may have been put there since the arguments were.
  if (FollowsAnotherUsersLink(path)) {
    RemoveMade();
    throw ArgumentsMeetFiles(file_messages::AnotherUsersLink(path));
  }
  const std::optional<struct stat> named = NameStatusOf(path);
  // A link found here has passed the owner check and is followed. Otherwise O_NOFOLLOW makes open
  // fail if a link takes the name after this lstat.
  const int follow = named && S_ISLNK(named->st_mode) ? 0 : O_NOFOLLOW;
  descriptor_ = open(SystemPath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | follow);
  if (descriptor_ < 0) {
    const int refusal = errno;
    RemoveMade();
    throw UsageError(file_messages::CannotCreateDirectory(path, refusal));
  }
}

OutputDirectory::~OutputDirectory() {
  if (descriptor_ >= 0) close(descriptor_);
}

void OutputDirectory::RemoveMade() {
  // A directory that somebody has meanwhile put a file in stays, as rmdir refuses it.
  for (const QString& ours : made_) rmdir(SystemPath(ours).constData());
  made_.clear();
}

bool MadeWithOutputDirectory(const QString& directory, const QString& outDirectory) {
  const QStringList missing = MissingDirectories(outDirectory);
  // Compared in absolute, cleaned form, so "out" matches "./out/".
  return std::any_of(missing.begin(), missing.end(),
                     [&](const QString& made) { return Absolute(made) == Absolute(directory); });
}

bool FitsWithItsTemporaryName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype room = TemporaryNameRoom();
  if (QFile::encodeName(name).size() + room > LongestFileName(path)) return false;
  struct statfs system {};
  const bool known = statfs(SystemPath(NearestExisting(path)).constData(), &system) == 0;
  const auto type = static_cast<long>(system.f_type);
  const bool utf16Names = known && (IsForeignDiskType(type) || type == kFuseMagic);
  // QString::size counts UTF-16 units, not bytes: 100 kana are 300 bytes in UTF-8 but 100 units,
  // and pass this test with a `room` of up to 155.
  return !utf16Names || name.size() + room <= kLongestUtf16Name;
}

long LongestFileName(const QString& path) {
  const long longest = pathconf(SystemPath(NearestExisting(path)).constData(), _PC_NAME_MAX);
  // pathconf gives -1 both on failure and for no limit; LONG_MAX then lets names of any length
  // through the callers' comparisons.
  return longest > 0 ? longest : LONG_MAX;
}

QString NearestExisting(const QString& path) {
  const QStringList missing = MissingDirectories(path);
  // The front is the outermost missing directory, so its parent is where the climb ended.
  return missing.isEmpty() ? path : DirectoryOf(missing.front());
}

}  // namespace kestrune
