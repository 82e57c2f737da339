#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kestrune::test {

// Locales compiled for the tests alone, into a private directory that a
// child process finds through LOCPATH, so that a test need not change the
// system's installed locales. Needs localedef and the locale sources of the
// Debian package "locales".
class PrivateLocales {
 public:
  // Compiles `locale` ("en_US.UTF-8": the source en_US, the charmap UTF-8);
  // false when that fails.
  bool Add(const QString& locale);

  QString Path() const { return directory_.path(); }  // for LOCPATH

 private:
  QTemporaryDir directory_;
};

}  // namespace kestrune::test
