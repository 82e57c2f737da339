#include "application.h"

#include <QFileInfo>

#include "gui_support/error_box.h"

namespace kestrune {

namespace {

char kDefaultProgramName[] = "kestrune";

}  // namespace

QString ApplicationTitle(const QString& programFilePath) {
  const QString name = QFileInfo(programFilePath).fileName().section(u'.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

QtStartup::QtStartup(char* programName) : argv_{programName ? programName : kDefaultProgramName, nullptr} {
  // Qt 6 scales by the screen's DPI unless told not to, and by any factor the
  // environment asks for; either would scale the window a second time.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

TApplication::TApplication(char* programName) : QtStartup(programName), QApplication(argc_, argv_) {
  // applicationName, not applicationDisplayName: Qt appends the display name to
  // every window caption, and the caption must stay as it is.
  setApplicationName(ApplicationTitle(applicationFilePath()));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = true;
  RunReportingErrors([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace kestrune
