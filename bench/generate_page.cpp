// Presses Generate a few times without the window, for memory profilers:
//   heaptrack build/bench/kestrune_generate_page 1024 3
#include <QGuiApplication>
#include <QTemporaryDir>

#include "generate_press.h"
#include "shm_directory.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication application(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  const int size = arguments.size() > 1 ? arguments[1].toInt() : 1024;
  const int presses = arguments.size() > 2 ? arguments[2].toInt() : 1;
  // Removes itself and the saved pages when main returns.
  const QTemporaryDir directory = kestrune::ShmDirectory();
  // One object serves all presses, so its page bitmap and random state carry over; a new one per
  // press would start each time from a null bitmap.
  kestrune::GeneratePress press;
  for (int i = 0; i < presses; ++i) press(size, directory.path());
  return 0;
}
