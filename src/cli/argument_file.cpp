/*
 * Reads a whole file or standard input into memory through one loop, with a cap on its size. The
 * descriptor is closed whether the loop ends, fails or throws, unless it is standard input, which
 * was not opened here.
 */
#include "argument_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

#include "errors/usage_error.h"
#include "usage_messages.h"

namespace kestrune {

namespace {

// Reads `descriptor` to its end; the errno of the read that failed, or 0.
int ReadAll(int descriptor, const QString& path, QByteArray& bytes) {
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got == 0) return 0;
    if (got < 0) {
      // A signal interrupted the read before any byte came, so it is tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // Tested before the append, so the buffer never holds more than the limit; a file of exactly
    // the limit passes.
    if (bytes.size() + got > kLargestCharacterFile) {
      throw UsageError(usage_messages::CharacterFileTooLarge(path, kLargestCharacterFile));
    }
    bytes.append(chunk, got);
  }
}

}  // namespace

QByteArray ReadArgumentFile(const QString& path) {
  const bool standardInput = path == QStringLiteral("-");
  const int descriptor =
      standardInput ? STDIN_FILENO : open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) throw ArgumentsMeetFiles(usage_messages::CannotReadCharacters(path, errno));
  QByteArray bytes;
  int failure = 0;
  try {
    failure = ReadAll(descriptor, path, bytes);
  } catch (...) {
    if (!standardInput) close(descriptor);
    throw;
  }
  if (!standardInput) close(descriptor);
  if (failure != 0) throw ArgumentsMeetFiles(usage_messages::CannotReadCharacters(path, failure));
  return bytes;
}

}  // namespace kestrune
