/*
 * Decides from a path whether output goes through an already open stream, into an existing FIFO or
 * device, or to a regular file, and then writes it there. CheckOutputFile classifies the path to
 * refuse bad arguments early; the OutputFile constructor classifies it again, since the path may
 * have changed in between. From then on either file_ or descriptor_ carries the output, and Write
 * and Finish choose by whether file_ holds a value. A regular file is committed only by Finish.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "batch_messages.h"
#include "file_status.h"
#include "output_directory.h"
#include "puzzle/errors/error.h"
#include "usage_error.h"

namespace kestrune {

namespace {

namespace text = batch_messages;

constexpr char kStandardOutputName[] = "-";

// An inode number is unique only within its device, so both must match.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool SameFile(const QString& a, const QString& b) {
  // stat follows symbolic links, so a link and its target count as one file.
  struct stat first {};
  struct stat second {};
  if (stat(QFile::encodeName(a).constData(), &first) == 0 && stat(QFile::encodeName(b).constData(), &second) == 0) {
    return SameFile(first, second);
  }
  // At least one name could not be looked up, so only the paths are left to compare; links are not
  // resolved here.
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

OutputDestination OutputDestinationOf(const QString& path) {
  if (path == QLatin1String(kStandardOutputName)) return {OutputTarget::Stream, STDOUT_FILENO};
  const std::optional<struct stat> named = StatusOf(path);
  if (!named) return {};
  // /dev/stdout, or the very file the output was sent to: written through
  // the stream, at its place, not opened anew from the start.
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (fstat(stream, &open) == 0 && SameFile(open, *named)) return {OutputTarget::Stream, stream};
  }
  // A directory falls through to File, and CheckOutputFile refuses it with EISDIR.
  if (!S_ISREG(named->st_mode) && !S_ISDIR(named->st_mode)) return {OutputTarget::IntoExisting};
  return {};
}

void CheckOutputFile(OutputFileRole role, const QString& path, const QString& outDirectory) {
  if (path.isEmpty()) throw UsageError(text::EmptyOutputName(role));
  const OutputTarget target = OutputDestinationOf(path).target;
  if (target == OutputTarget::Stream) return;
  // Measured in encoded bytes, not characters: in UTF-8 a name of 200 two-byte letters counts as
  // 400.
  if (QFile::encodeName(QFileInfo(path).fileName()).size() > LongestFileName(path)) {
    throw UsageError(text::UnusableOutput(role, path, ENAMETOOLONG));
  }
  if (const std::optional<struct stat> status = StatusOf(path)) {
    if (S_ISDIR(status->st_mode)) throw UsageError(text::UnusableOutput(role, path, EISDIR));
    // What is written into needs write permission on itself only; its directory is not changed, so
    // the directory checks below are skipped.
    if (target == OutputTarget::IntoExisting) {
      if (access(SystemPath(path).constData(), W_OK) != 0) throw UsageError(text::UnusableOutput(role, path, errno));
      return;
    }
  }
  const QString directory = DirectoryOf(path);
  // This directory does not exist yet, so asking whether it refuses a file would reject a valid
  // argument.
  if (MadeWithOutputDirectory(directory, outDirectory)) return;
  if (const int refusal = DirectoryRefusal(directory)) throw UsageError(text::UnusableOutput(role, path, refusal));
}

OutputFile::OutputFile(const QString& path, ExistingFile existing) : path_(path) {
  const OutputDestination destination = OutputDestinationOf(path);
  switch (destination.target) {
    case OutputTarget::Stream:
      // ownDescriptor_ stays false, so neither Finish nor the destructor closes the process's own
      // stream.
      descriptor_ = destination.stream;
      return;
    case OutputTarget::IntoExisting:
      break;
    case OutputTarget::File:
      file_.emplace(path, existing);
      return;
  }
  // Neither created nor truncated. For a FIFO this waits for its reader.
  descriptor_ = open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor_ < 0) throw FileError(FileStep::Create, path, errno);
  ownDescriptor_ = true;
  // A throw from here leaves the constructor, and the destructor does not run then, so the
  // descriptor is closed by hand first.
  struct stat opened {};
  if (fstat(descriptor_, &opened) != 0 || S_ISREG(opened.st_mode)) {
    // Replaced by a regular file since it was looked at: that is not written into.
    close(descriptor_);
    descriptor_ = -1;
    throw FileError(FileStep::Create, path, EEXIST);
  }
}

OutputFile::~OutputFile() {
  if (ownDescriptor_ && descriptor_ >= 0) close(descriptor_);
}

void OutputFile::Write(const QByteArray& bytes) {
  if (file_) {
    file_->Write(bytes.constData(), bytes.size());
  } else {
    WriteToDescriptor(descriptor_, bytes.constData(), bytes.size(), path_);
  }
}

void OutputFile::Finish() {
  if (file_) {
    file_->Commit();
    return;
  }
  if (!ownDescriptor_) return;
  const int descriptor = descriptor_;
  // Cleared before close, so that the destructor does not close the same number again when the
  // throw below unwinds.
  descriptor_ = -1;
  if (close(descriptor) != 0) throw FileError(FileStep::Write, path_, errno);
}

}  // namespace kestrune
