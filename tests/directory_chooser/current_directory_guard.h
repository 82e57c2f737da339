#pragma once

#include <QDir>
#include <QString>

namespace kestrune {

// Puts the process's current directory back when a test ends, whatever the
// code under test did to it.
class CurrentDirectoryGuard {
 public:
  CurrentDirectoryGuard() : saved(QDir::currentPath()) {}
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;
  ~CurrentDirectoryGuard() { QDir::setCurrent(saved); }

 private:
  const QString saved;
};

}  // namespace kestrune
