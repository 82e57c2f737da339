#pragma once

#include <QApplication>
#include <QString>

namespace kestrune {

// The program file's name up to its first dot, every letter after the first in
// lower case: "/usr/bin/KESTRUNE.bin" gives "Kestrune".
QString ApplicationTitle(const QString& programFilePath);

// What Qt reads while the application object is being built, settled before
// it is: the program reads no command line, so Qt is given the program's name
// alone and none of its own options (-reverse, -style, -platform ...); and Qt's
// own high-DPI scaling is off, because the window scales itself from the
// screen's resolution and its font's measured height.
class QtStartup {
 protected:
  explicit QtStartup(char* programName);

  int argc_ = 1;
  char* argv_[2] = {};
};

// The application object: its title comes from the program file, and any
// exception that still reaches event dispatch is shown in the error box instead
// of ending the program.
class TApplication : private QtStartup, public QApplication {
 public:
  // `programName` is the program's argv[0]; nothing else of the command line
  // is passed on.
  explicit TApplication(char* programName);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kestrune
