#pragma once

#include <QString>
#include <QStringList>

namespace kestrune {

// Checks --out before anything is made: an existing directory this process
// can write into, or one that can be made together with its missing parents.
// Throws UsageError with the reason.
void CheckOutputDirectory(const QString& directory);

// The output directory of a run, made with its missing parents where it is
// missing and then held open, so that every page goes into this directory
// even if its name is given to another one (or a link) meanwhile. A name that
// is a link when the run starts is followed once, as the user named it; one
// that is not is opened without following a link put there since.
class OutputDirectory {
 public:
  // If the system refuses a directory, those made so far are removed again
  // and UsageError says why.
  explicit OutputDirectory(const QString& path);
  ~OutputDirectory();
  OutputDirectory(const OutputDirectory&) = delete;
  OutputDirectory& operator=(const OutputDirectory&) = delete;

  int Descriptor() const { return descriptor_; }
  // Removes the directories it made again, those still empty: for a run that
  // stops before anything is written.
  void RemoveMade();

 private:
  QString path_;
  QStringList made_;  // innermost first
  int descriptor_ = -1;
};

// Whether `directory` is missing now and will be made by
// OutputDirectory(outDirectory): the output directory or a missing parent.
bool MadeWithOutputDirectory(const QString& directory, const QString& outDirectory);

// The longest file name the file system takes where `path` would go.
long LongestFileName(const QString& path);

// `path` where it exists, else the directory its missing ones would be made in.
QString NearestExisting(const QString& path);

// Whether the file name of `path` fits where it would go with room for the
// temporary name it is saved under first (TemporaryNameRoom): within the
// file system's longest name in bytes and, on FAT, exFAT and NTFS, whose
// limit is 255 UTF-16 units, within that too.
bool FitsWithItsTemporaryName(const QString& path);

}  // namespace kestrune
