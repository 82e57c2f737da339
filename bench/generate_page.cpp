// Presses Generate a few times without the window, for memory profilers:
//   heaptrack build/bench/kestrune_generate_page 1024 3
// Each press is what the window does: reset, draw, name, encode, safe write.
#include <QGuiApplication>
#include <QTemporaryDir>

#include "puzzle/output_path.h"
#include "puzzle/page_font.h"
#include "puzzle/puzzle_page.h"
#include "puzzle/save_jpeg.h"
#include "shm_directory.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication application(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  const int size = arguments.size() > 1 ? arguments[1].toInt() : 1024;
  const int presses = arguments.size() > 2 ? arguments[2].toInt() : 1;
  const QTemporaryDir directory = kestrune::ShmDirectory();
  const QFont font = kestrune::PageFont(96);
  QImage pageBitmap;
  kestrune::RandomSource random(kestrune::SeedFromClock());
  for (int press = 0; press < presses; ++press) {
    QImage page = kestrune::ResetPage(pageBitmap, size, size);
    kestrune::DrawPuzzle(page, {"ぬ", "め"}, random, font);
    kestrune::SaveJpeg(page, kestrune::MakeOutputPath(directory.path()));
  }
  return 0;
}
