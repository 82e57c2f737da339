#include <QByteArray>
#include <QtGlobal>

#include "batch_command.h"
#include "files/safe_file.h"
#include "puzzle/page_memory.h"

int main(int argc, char** argv) {
  // Headless: fonts need an application object, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  kestrune::IgnoreFileSizeSignal();
  kestrune::KeepFreedPageMemory();
  return kestrune::RunBatchCommand(argc, argv);
}
