#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>
#include <optional>

// What the output checks ask the system about a path as written on the
// command line, where "" is the current directory.
namespace kestrune {

// `path` in the system's encoding, "" as ".".
QByteArray SystemPath(const QString& path);

// What stat says of `path`, links followed; none when it fails.
std::optional<struct stat> StatusOf(const QString& path);

// What lstat says of the name `path` itself, a link not followed; none when
// nothing is there.
std::optional<struct stat> NameStatusOf(const QString& path);

// Whether two stats are of one file: the same device and inode.
inline bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// statfs's types of the disks other systems write (FAT, exFAT, NTFS by
// either of the kernel's drivers): names in UTF-16 units, no owner per file.
inline constexpr long kMsdosMagic = 0x4d44;
inline constexpr long kExfatMagic = 0x2011BAB0;
inline constexpr long kNtfsMagic = 0x5346544e;
inline constexpr long kNtfs3Magic = 0x7366746e;
// FUSE's, behind which any of them may be, and which says nothing of what it is.
inline constexpr long kFuseMagic = 0x65735546;

// Whether statfs's `type` is one of those foreign disks' kernel drivers.
inline bool IsForeignDiskType(long type) {
  return type == kMsdosMagic || type == kExfatMagic || type == kNtfsMagic || type == kNtfs3Magic;
}

// Why this process cannot make files in the directory `directory`: the errno
// of access(2), 0 when it can.
int WriteRefusal(const QString& directory);

// Why files cannot be made in `directory`: the errno of stat(2), ENOTDIR for
// something other than a directory, or WriteRefusal; 0 when they can.
int DirectoryRefusal(const QString& directory);

}  // namespace kestrune
