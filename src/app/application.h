#pragma once

#include <QApplication>
#include <QString>

namespace kestrune {

// The program file's name up to its first dot, every letter after the first in
// lower case: "/usr/bin/KESTRUNE.bin" gives "Kestrune".
QString ApplicationTitle(const QString& programFilePath);

// The application object: its title comes from the program file, and any
// exception that still reaches event dispatch is shown in the error box instead
// of ending the program.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kestrune
