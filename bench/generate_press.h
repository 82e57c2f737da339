#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

#include "files/output_path.h"
#include "jpeg/save_jpeg.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/random_source.h"

namespace kestrune {

// One press of Generate without the window, step by step as the window takes
// them: reset, draw, name, encode and the safe write.
class GeneratePress {
 public:
  void operator()(std::int32_t size, const QString& directory) {
    QImage page = WhitePage(pageBitmap_, size, size);
    const PageDrawing drawing({"ぬ", "め"}, font_);
    drawing.Draw(page, drawing.Plan(size, size, random_));
    SaveJpeg(page, MakeOutputPath(directory));
  }

 private:
  QFont font_ = PageFont(96);
  QImage pageBitmap_;
  RandomSource random_{1};
};

}  // namespace kestrune
