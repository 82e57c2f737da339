#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "output_file_role.h"
#include "puzzle/safe_file.h"

namespace kestrune {

// Where an output file named `path` goes.
enum class OutputTarget {
  Stream,        // "-", or the file standard output or error already is: written through it
  IntoExisting,  // a FIFO, a device: written into, never replaced
  File,          // a regular file, written safely like the pages
};

struct OutputDestination {
  OutputTarget target = OutputTarget::File;
  int stream = -1;  // the descriptor, for Stream
};

// Whether two names are one file: the same device and inode where both
// exist, else the same absolute path.
bool SameFile(const QString& a, const QString& b);

// Where a file of `path` would go now.
OutputDestination OutputDestinationOf(const QString& path);

// Checks --key or --pdf with the other arguments: a name, not a directory, in
// a directory that exists (or is made as the output directory) and can be
// written into, short enough for its file system. Whether the name is taken
// is the pages' check. Throws UsageError with the reason.
void CheckOutputFile(OutputFileRole role, const QString& path, const QString& outDirectory);

// An output file (the answer key, the worksheets PDF) being written to where
// OutputDestinationOf says.
class OutputFile {
 public:
  // Opens the file. Throws FileError(Create).
  OutputFile(const QString& path, ExistingFile existing);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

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
