#include "output_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch_messages.h"
#include "batch_options.h"
#include "output_directory.h"
#include "puzzle/error.h"
#include "puzzle/path_parts.h"

namespace kestrune {

namespace {

namespace text = batch_messages;

constexpr char kStandardOutputName[] = "-";

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

OutputDestination OutputDestinationOf(const QString& path) {
  if (path == QLatin1String(kStandardOutputName)) return {OutputTarget::Stream, STDOUT_FILENO};
  struct stat named {};
  if (stat(QFile::encodeName(path).constData(), &named) != 0) return {};
  // /dev/stdout, or the very file the output was sent to: written through
  // the stream, at its place, not opened anew from the start.
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (fstat(stream, &open) == 0 && SameFile(open, named)) return {OutputTarget::Stream, stream};
  }
  if (!S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) return {OutputTarget::IntoExisting};
  return {};
}

void CheckOutputFile(OutputFileRole role, const QString& path, const QString& outDirectory) {
  if (path.isEmpty()) throw UsageError(text::EmptyOutputName(role));
  const OutputTarget target = OutputDestinationOf(path).target;
  if (target == OutputTarget::Stream) return;
  const QByteArray encoded = QFile::encodeName(path);
  if (QFile::encodeName(QFileInfo(path).fileName()).size() > LongestFileName(path)) {
    throw UsageError(text::UnusableOutput(role, path, ENAMETOOLONG));
  }
  struct stat status {};
  if (stat(encoded.constData(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw UsageError(text::UnusableOutput(role, path, EISDIR));
    if (target == OutputTarget::IntoExisting) {
      if (access(encoded.constData(), W_OK) != 0) throw UsageError(text::UnusableOutput(role, path, errno));
      return;
    }
  }
  const QString directory = DirectoryOf(path);
  if (MadeWithOutputDirectory(directory, outDirectory)) return;
  const QByteArray encodedDirectory = QFile::encodeName(directory);
  if (stat(encodedDirectory.constData(), &status) != 0) throw UsageError(text::UnusableOutput(role, path, errno));
  if (!S_ISDIR(status.st_mode)) throw UsageError(text::UnusableOutput(role, path, ENOTDIR));
  if (access(encodedDirectory.constData(), W_OK | X_OK) != 0) throw UsageError(text::UnusableOutput(role, path, errno));
}

OutputFile::OutputFile(const QString& path, ExistingFile existing) : path_(path) {
  const OutputDestination destination = OutputDestinationOf(path);
  switch (destination.target) {
    case OutputTarget::Stream:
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
  descriptor_ = -1;
  if (close(descriptor) != 0) throw FileError(FileStep::Write, path_, errno);
}

}  // namespace kestrune
