#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "puzzle/safe_file.h"

namespace kestrune {

// Where an answer key named `path` goes.
enum class KeyTarget {
  Stream,        // "-", or the file standard output or error already is: written through it
  IntoExisting,  // a FIFO, a device: written into, never replaced
  File,          // a regular file, written safely like the pages
};

struct KeyDestination {
  KeyTarget target = KeyTarget::File;
  int stream = -1;  // the descriptor, for Stream
};

// Where a key of `path` would go now.
KeyDestination KeyDestinationOf(const QString& path);

// Checks --key with the other arguments: a name, not a directory, in a
// directory that exists (or is made as the output directory) and can be
// written into, short enough for its file system. Whether the name is taken
// is the pages' check. Throws UsageError with the reason.
void CheckKey(const QString& path, const QString& outDirectory);

// The answer key being written to where KeyDestinationOf says.
class KeyOutput {
 public:
  // Opens the key. Throws FileError(Create).
  KeyOutput(const QString& path, ExistingFile existing);
  ~KeyOutput();
  KeyOutput(const KeyOutput&) = delete;
  KeyOutput& operator=(const KeyOutput&) = delete;

  // Throws FileError(Write).
  void Write(const QByteArray& bytes);
  // Puts a file in place (SafeFile::Commit) or closes what was opened.
  void Finish();

 private:
  QString path_;
  int descriptor_ = -1;
  bool ownDescriptor_ = false;
  std::optional<SafeFile> file_;
};

}  // namespace kestrune
