#include <QMessageLogContext>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "application.h"
#include "gui_support/error_box.h"
#include "mainform1/tform1.h"
#include "puzzle/save_jpeg.h"

namespace {

// Qt ends the process on a fatal message, for instance when no display can be
// reached; say why on stderr and end with a failure status instead of aborting.
void ReportFatalToStderr(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  if (type == QtFatalMsg) std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
  kestrune::IgnoreFileSizeSignal();
  qInstallMessageHandler(ReportFatalToStderr);
  kestrune::TApplication application(argc > 0 ? argv[0] : nullptr);
  qInstallMessageHandler(nullptr);
  try {
    kestrune::TForm1 form1;
    form1.show();
    application.exec();
  } catch (...) {
    // An error while building the window: shown like any other, then the end.
    kestrune::ShowErrorBox(std::current_exception());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
