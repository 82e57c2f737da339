/*
 * Prepares the environment Qt reads at startup, so it must be constructed before the application
 * object.
 */
#include "test_process_environment.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace kestrune::test {

TestProcessEnvironment::TestProcessEnvironment()
    : runtime_(QDir::tempPath() + QStringLiteral("/kestrune-test-runtime-XXXXXX")) {
  // A platform already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!runtime_.isValid()) {
    std::fprintf(stderr, "no runtime directory: %s\n", qPrintable(runtime_.errorString()));
    std::exit(EXIT_FAILURE);
  }
  // Child processes started later inherit this directory.
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
}

}  // namespace kestrune::test
