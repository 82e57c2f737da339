#include "output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "errors/error.h"
#include "errors/usage_error.h"
#include "file_messages.h"
#include "file_status.h"
#include "interruption.h"
#include "output_directory.h"
#include "path_parts.h"

namespace kestrune {

namespace {

constexpr char kStandardOutputName[] = "-";

// How long a wait goes on before it looks whether a signal asked to stop.
constexpr int kWaitStepMs = 50;

// A FIFO or a device of the user running the batch: what may be written into.
bool OwnFifoOrDevice(const struct stat& status) {
  return (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) && status.st_uid == geteuid();
}

// What writing to `path` writes into, if that is there yet: the name itself,
// or what a stream is; `followed` for what a link there points at.
std::optional<struct stat> IdentityOf(const QString& path, bool followed) {
  const OutputDestination destination = OutputDestinationOf(path);
  if (destination.target != OutputTarget::Stream) return followed ? StatusOf(path) : NameStatusOf(path);
  struct stat status {};
  if (fstat(destination.stream, &status) != 0) return std::nullopt;
  return status;
}

// A wait goes on only while no signal has asked the batch to stop.
void StopWaitingIfInterrupted() {
  if (InterruptingSignal() != 0) throw WaitInterrupted();
}

void PauseForAWaitStep() {
  const timespec step{0, kWaitStepMs * 1'000'000L};
  nanosleep(&step, nullptr);
}

// Writes all bytes to a stream, a FIFO or a device. Whatever may wait for its
// reader is written a pipe's atomic share at a time once poll says there is
// room, so that no write blocks beyond a wait step, and once a signal has
// asked to stop no wait goes on.
void WriteInterruptibly(int descriptor, const char* data, qint64 size, const QString& path) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) throw FileError(FileStep::Write, path, errno);
  const bool neverWaits = S_ISREG(status.st_mode) || S_ISBLK(status.st_mode);
  const bool nonBlocking = (fcntl(descriptor, F_GETFL) & O_NONBLOCK) != 0;
  while (size > 0) {
    if (!neverWaits) {
      pollfd ready{descriptor, POLLOUT, 0};
      const int events = poll(&ready, 1, kWaitStepMs);
      if (events < 0 && errno != EINTR) throw FileError(FileStep::Write, path, errno);
      if (events <= 0) {
        StopWaitingIfInterrupted();
        continue;
      }
    }
    const qint64 step = neverWaits || nonBlocking ? size : std::min<qint64>(size, PIPE_BUF);
    const ssize_t written = ::write(descriptor, data, static_cast<std::size_t>(step));
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw FileError(FileStep::Write, path, errno);
    }
    data += written;
    size -= written;
  }
}

}  // namespace

bool SameFile(const QString& a, const QString& b) {
  bool bothThere = true;
  for (const bool followed : {false, true}) {
    const std::optional<struct stat> first = IdentityOf(a, followed);
    const std::optional<struct stat> second = IdentityOf(b, followed);
    if (first && second && SameInode(*first, *second)) return true;
    bothThere = bothThere && first && second;
  }
  return !bothThere &&
         QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

OutputDestination OutputDestinationOf(const QString& path) {
  if (path == QLatin1String(kStandardOutputName)) return {OutputTarget::Stream, STDOUT_FILENO};
  // /dev/stdout, or the very file the output was sent to: written through
  // the stream, at its place, not opened anew from the start.
  if (const std::optional<struct stat> named = StatusOf(path)) {
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
      struct stat open {};
      if (fstat(stream, &open) == 0 && SameInode(open, *named)) return {OutputTarget::Stream, stream};
    }
  }
  // Only the name itself counts: a link is never followed into what it points at.
  const std::optional<struct stat> itself = NameStatusOf(path);
  if (itself && OwnFifoOrDevice(*itself)) return {OutputTarget::IntoExisting};
  return {};
}

void CheckOutputFile(OutputFileRole role, const QString& path, const QString& outDirectory) {
  const OutputTarget target = OutputDestinationOf(path).target;
  if (target == OutputTarget::Stream) return;
  if (QFile::encodeName(QFileInfo(path).fileName()).size() > LongestFileName(path)) {
    throw UsageError(file_messages::UnusableOutput(role, path, ENAMETOOLONG));
  }
  if (const std::optional<struct stat> status = StatusOf(path)) {
    if (S_ISDIR(status->st_mode)) throw UsageError(file_messages::UnusableOutput(role, path, EISDIR));
    if (target == OutputTarget::IntoExisting) {
      if (access(SystemPath(path).constData(), W_OK) != 0)
        throw UsageError(file_messages::UnusableOutput(role, path, errno));
      return;
    }
  }
  const QString directory = DirectoryOf(path);
  if (MadeWithOutputDirectory(directory, outDirectory)) return;
  if (const int refusal = DirectoryRefusal(directory))
    throw UsageError(file_messages::UnusableOutput(role, path, refusal));
}

OutputFile::OutputFile(const QString& path, ExistingFile existing) : path_(path) {
  const OutputDestination destination = OutputDestinationOf(path);
  target_ = destination.target;
  switch (target_) {
    case OutputTarget::Stream:
      descriptor_ = destination.stream;
      return;
    case OutputTarget::IntoExisting:
      return;
    case OutputTarget::File:
      file_.emplace(path, existing);
      file_->ClaimName();
      return;
  }
}

OutputFile::~OutputFile() {
  if (ownDescriptor_ && descriptor_ >= 0) close(descriptor_);
}

// Neither created nor truncated, and no link followed. A FIFO without a
// reader refuses a non-blocking open, which is tried again until one comes.
void OutputFile::OpenExisting() {
  const QByteArray name = SystemPath(path_);
  for (;;) {
    descriptor_ = open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor_ >= 0) break;
    const int refusal = errno;
    const std::optional<struct stat> status = NameStatusOf(path_);
    if (refusal != ENXIO || !status || !S_ISFIFO(status->st_mode)) throw FileError(FileStep::Create, path_, refusal);
    StopWaitingIfInterrupted();
    PauseForAWaitStep();
  }
  ownDescriptor_ = true;
  struct stat opened {};
  if (fstat(descriptor_, &opened) != 0 || !OwnFifoOrDevice(opened)) {
    // Replaced since it was looked at: only this user's FIFO or device is written into.
    close(descriptor_);
    descriptor_ = -1;
    throw FileError(FileStep::Create, path_, EEXIST);
  }
}

void OutputFile::Write(const QByteArray& bytes) {
  if (file_) {
    file_->Write(bytes.constData(), bytes.size());
    return;
  }
  if (descriptor_ < 0) OpenExisting();
  WriteInterruptibly(descriptor_, bytes.constData(), bytes.size(), path_);
}

void OutputFile::Finish() {
  if (file_) {
    file_->Commit();
    return;
  }
  if (target_ == OutputTarget::IntoExisting && descriptor_ < 0) OpenExisting();  // nothing written: opened all the same
  if (!ownDescriptor_) return;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (close(descriptor) != 0) throw FileError(FileStep::Write, path_, errno);
}

}  // namespace kestrune
