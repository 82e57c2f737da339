#include <QMessageLogContext>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "application.h"
#include "errors/error.h"
#include "errors/messages.h"
#include "files/safe_file.h"
#include "gui_support/error_box.h"
#include "mainform1/tform1.h"

namespace {

// Qt's own output once the application object exists; before, messages go
// plainly to stderr.
std::atomic<QtMessageHandler> qtOutput = nullptr;

// Qt reports a thread it could not start (its display connection's event
// reader, its D-Bus connection) as a warning and goes on without it, leaving
// a window that never paints or answers; and Qt ends the process on a fatal
// message, for instance when no display can be reached. Either way the
// program says why on stderr and ends with a failure status, at once.
void ReportQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool noThread = message.startsWith(u"QThread::start: Thread creation error");
  const QtMessageHandler output = qtOutput.load();
  if (output != nullptr && !noThread) {
    output(type, context, message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  if (noThread || type == QtFatalMsg) {
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
}

}  // namespace

int main(int argc, char** argv) {
  kestrune::IgnoreFileSizeSignal();
  const QtMessageHandler qt = qInstallMessageHandler(ReportQtMessage);
  kestrune::TApplication application(argc > 0 ? argv[0] : nullptr);
  qtOutput = qt;
  try {
    kestrune::TForm1 form1;
    form1.show();
    application.exec();
  } catch (const kestrune::OutOfMemoryError&) {
    // Without the memory for the window there is none for a box either.
    std::fprintf(stderr, "%s\n", kestrune::messages::kOutOfMemory);
    return EXIT_FAILURE;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s\n", kestrune::messages::kOutOfMemory);
    return EXIT_FAILURE;
  } catch (...) {
    // An error while building the window: shown like any other, then the end.
    kestrune::ShowErrorBox(std::current_exception());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
