#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "output_file_role.h"
#include "safe_file.h"

namespace kestrune {

// Where an output file named `path` goes.
enum class OutputTarget {
  Stream,        // "-", or the file standard output or error already is: written through it
  IntoExisting,  // a FIFO or a device of this user, the name itself and no link: written into, never replaced
  File,          // a new file written safely like the pages; a name taken by anything else (a file, a link,
                 // a socket, another user's FIFO or device) is a taken name
};

struct OutputDestination {
  OutputTarget target = OutputTarget::File;
  int stream = -1;  // the descriptor, for Stream
};

// Whether two output names are one file or stream: the same device and inode
// where both are there (a stream's being what its descriptor is), of the
// names themselves or of what links there point at; else the same absolute
// path.
bool SameFile(const QString& a, const QString& b);

// Where a file of `path` would go now.
OutputDestination OutputDestinationOf(const QString& path);

// Checks --key or --pdf with the other arguments: a name, not a directory, in
// a directory that exists (or is made as the output directory) and can be
// written into, short enough for its file system. Whether the name is taken
// is the pages' check. Throws UsageError with the reason.
void CheckOutputFile(OutputFileRole role, const QString& path, const QString& outDirectory);

// An output file (the answer key, the worksheets PDF) being written to where
// OutputDestinationOf says. A new file's name is claimed when it is made, so
// that a name the file system refuses fails before any page; a FIFO or a
// device is opened at the first write, so that a FIFO's reader may come
// later. Waiting for a FIFO's reader or for room in a pipe goes on only while
// no SIGINT or SIGTERM has asked the batch to stop (CatchInterruptions); then
// it is given up with WaitInterrupted.
class OutputFile {
 public:
  // Makes (and claims) a new file. Throws FileError(Create).
  OutputFile(const QString& path, ExistingFile existing);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Throws FileError (Create when a FIFO or device cannot be opened, Write)
  // or WaitInterrupted.
  void Write(const QByteArray& bytes);
  // Puts a file in place (SafeFile::Commit) or closes what was opened.
  void Finish();

 private:
  void OpenExisting();

  QString path_;
  OutputTarget target_ = OutputTarget::File;
  int descriptor_ = -1;
  bool ownDescriptor_ = false;
  std::optional<SafeFile> file_;
};

}  // namespace kestrune
