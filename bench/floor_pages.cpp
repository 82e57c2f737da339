// The floor as a whole process, to time against kestrune-batch --jobs 1 run
// the same way: starts like the batch tool, draws one ぬ/め page, then only
// encodes its ready RGB buffer COUNT times with bare libjpeg and the page
// settings, into a buffer that has grown once, on a warm heap.
//   build/bench/kestrune_floor_pages SIZE COUNT
#include <QGuiApplication>
#include <cstdio>

#include "jpeg_floor.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/page_memory.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication application(argc, argv);
  kestrune::KeepFreedPageMemory();
  const QStringList arguments = QGuiApplication::arguments();
  const int size = arguments.size() > 1 ? arguments[1].toInt() : 1024;
  const int count = arguments.size() > 2 ? arguments[2].toInt() : 1;
  const kestrune::PageDrawing drawing({"ぬ", "め"}, kestrune::PageFont(96));
  kestrune::RandomSource random(1);
  const QImage rgb =
      drawing.Compose(size, size, drawing.Plan(size, size, random)).convertToFormat(QImage::Format_RGB888);
  kestrune::JpegBuffer out;
  std::size_t bytes = 0;
  for (int i = 0; i < count; ++i) {
    kestrune::EncodeRgb888(rgb.constBits(), rgb.width(), rgb.height(), static_cast<std::size_t>(rgb.bytesPerLine()),
                           out);
    bytes += out.Size();
  }
  std::printf("%zu\n", bytes);
  return 0;
}
