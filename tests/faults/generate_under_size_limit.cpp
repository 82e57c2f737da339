// Presses Generate once under a file-size limit and prints what the error box
// would have shown (nothing when the page was saved).
// Usage: generate_under_size_limit LIMIT_BYTES OUTPUT_DIRECTORY
#include <sys/resource.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "files/safe_file.h"
#include "gui_support/error_box.h"
#include "jpeg/save_jpeg.h"
#include "mainform1/tform1.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  kestrune::TForm1 form;
  form.Edit1->setText(QString::fromLocal8Bit(argv[2]));
  QString shown;
  kestrune::SetErrorBoxPresenter([&shown](const QString&, const QString& text) { shown += text; });

  // Only now: start-up may write caches of its own, which are not under test.
  const rlim_t bytes = std::strtoull(argv[1], nullptr, 10);
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  kestrune::IgnoreFileSizeSignal();
  form.Button1->click();

  kestrune::SetErrorBoxPresenter({});
  std::fputs(shown.toUtf8().constData(), stdout);
  return 0;
}
