#include "application.h"

#include <QFileInfo>
#include <QIcon>

#include "gui_support/error_box.h"

namespace kestrune {

QString ApplicationTitle(const QString& programFilePath) {
  const QString name = QFileInfo(programFilePath).fileName().section(u'.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // applicationName, not applicationDisplayName: Qt appends the display name to
  // every window caption, and the caption must stay as it is.
  setApplicationName(ApplicationTitle(applicationFilePath()));
  setWindowIcon(QIcon(QStringLiteral(":/kestrune/icon.xpm")));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = true;
  RunReportingErrors([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace kestrune
