#include <QGuiApplication>

#include "batch_command.h"
#include "puzzle/page_memory.h"
#include "puzzle/save_jpeg.h"

int main(int argc, char** argv) {
  // Headless: fonts need an application object, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication application(argc, argv);
  kestrune::IgnoreFileSizeSignal();
  kestrune::KeepFreedPageMemory();
  return kestrune::RunBatchCommand(QGuiApplication::arguments());
}
