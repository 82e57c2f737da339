// Saves a drawn page under a file-size limit and prints the error text, if any.
// A separate process, because the limit applies to the whole process.
// Usage: save_under_size_limit LIMIT_BYTES PATH
#include <sys/resource.h>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "errors/error.h"
#include "files/safe_file.h"
#include "jpeg/save_jpeg.h"
#include "support/page_fixture.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const rlim_t bytes = std::strtoull(argv[1], nullptr, 10);
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  kestrune::IgnoreFileSizeSignal();
  try {
    kestrune::SaveJpeg(kestrune::DrawnTestPage(1024, 2), QString::fromLocal8Bit(argv[2]));
  } catch (const kestrune::Error& error) {
    std::fputs(error.what(), stdout);
    return 1;
  }
  return 0;
}
