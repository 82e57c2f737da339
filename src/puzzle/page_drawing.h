#pragma once

#include <QFont>
#include <QImage>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "grid_layout.h"
#include "puzzle_plan.h"
#include "puzzle_stamps.h"
#include "random_source.h"
#include "raster_page.h"

namespace kestrune {

// The one way a page is made, for the window, the batch, the benchmarks and
// the tests alike: the texts are measured once and, where they can be, drawn
// once into stamps; then any number of pages are planned and drawn from them.
class PageDrawing {
 public:
  // Measures the texts in `font` on a raster of the page format. Needs a
  // QGuiApplication and the thread that may draw text.
  PageDrawing(PuzzleTexts texts, const QFont& font);

  const PuzzleTexts& Texts() const { return texts_; }
  const QFont& Font() const { return font_; }

  // Lays out a page of this size and takes its one draw from `random`.
  // Throws Error("ゼロによる除算") before the draw when a cell would be zero
  // wide or tall, leaving `random` untouched.
  PuzzlePlan Plan(std::int32_t width, std::int32_t height, RandomSource& random) const;

  // Draws every cell of `plan` on `page` in black, the odd one with the odd
  // text, and leaves every other pixel as it was: the pixels of drawing each
  // cell's text with QPainter::drawText.
  void Draw(QImage& page, const PuzzlePlan& plan) const;

  // A new white page of the page format with `plan` drawn on it. Throws
  // Error(messages::kOutOfMemory) when its raster cannot be had.
  QImage Compose(std::int32_t width, std::int32_t height, const PuzzlePlan& plan) const;

  // The same page as the encoder reads it: for stamped texts their row strips
  // and white, with no whole raster; otherwise the composed raster. Throws
  // Error(messages::kOutOfMemory) like Compose.
  std::unique_ptr<PageSource> Source(std::int32_t width, std::int32_t height, const PuzzlePlan& plan) const;

  // True when both texts are stamps (grey ones too, where no two cells' inks
  // meet): then Compose and Source need no font and may run on any thread.
  // Otherwise pages are drawn with the font, on the thread that made this
  // object.
  bool DrawsOnAnyThread() const { return stamps_.has_value(); }

 private:
  // The last plain row strip made, for the pages after: a batch's pages
  // share theirs, and one strip of the two a page has is thus made once.
  struct PlainStrips {
    std::mutex mutex;
    std::int32_t width = 0;
    GridLayout layout;
    QImage strip;
  };

  void DrawCellTexts(QImage& page, const PuzzlePlan& plan) const;
  QImage PlainStrip(std::int32_t width, const PuzzlePlan& plan) const;

  PuzzleTexts texts_;
  QFont font_;
  TextSize baseSize_;
  TextSize oddSize_;
  std::optional<PuzzleStamps> stamps_;
  std::shared_ptr<PlainStrips> plainStrips_ = std::make_shared<PlainStrips>();
};

// Sizes the blank template `pageBitmap` and returns a new white page of that
// size. The template itself is never drawn on. Throws
// Error(messages::kOutOfMemory) when a raster cannot be had.
QImage WhitePage(QImage& pageBitmap, std::int32_t width, std::int32_t height);

}  // namespace kestrune
