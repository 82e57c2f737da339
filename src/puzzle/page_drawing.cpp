#include "page_drawing.h"

#include <QFontMetrics>
#include <QPainter>

#include "page_font.h"
#include "page_raster.h"
#include "row_strips.h"
#include "stamped_page.h"

namespace kestrune {

PageDrawing::PageDrawing(PuzzleTexts texts, const QFont& font) : texts_(std::move(texts)), font_(font) {
  QImage probe = PageProbe();
  baseSize_ = MeasureText(font_, texts_.baseText, &probe);
  oddSize_ = MeasureText(font_, texts_.oddText, &probe);
  stamps_ = MakePuzzleStamps(texts_, font_, probe, TextStamp::Shades::kGrey);
  // Where grey inks meet, drawText's blending decides the pixels: such pages
  // are drawn text by text.
  if (stamps_ && GreyInkMeets(*stamps_, CellsOf(baseSize_, oddSize_))) stamps_.reset();
}

PuzzlePlan PageDrawing::Plan(std::int32_t width, std::int32_t height, RandomSource& random) const {
  return PlanPuzzle(baseSize_, oddSize_, width, height, random);
}

void PageDrawing::Draw(QImage& page, const PuzzlePlan& plan) const {
  if (plan.layout.CellCount() == 0) return;
  // Stamping the two texts is what keeps a page cheap; shaping and drawing
  // every cell's text took most of a page's time. A stamp holds page-format
  // pixels, so pages of other formats are drawn cell by cell; so are grey
  // texts, whose pixels depend on what lies beneath them.
  if (stamps_ && !stamps_->IsGrey() && page.format() == kPageFormat) {
    StampPuzzle(page, plan, *stamps_);
  } else {
    DrawCellTexts(page, plan);
  }
}

QImage PageDrawing::Compose(std::int32_t width, std::int32_t height, const PuzzlePlan& plan) const {
  if (stamps_) return ComposePuzzlePage(width, height, plan, *stamps_);
  QImage page = AllocatePageRaster(width, height);
  page.fill(kWhite);
  DrawCellTexts(page, plan);
  return page;
}

std::unique_ptr<PageSource> PageDrawing::Source(std::int32_t width, std::int32_t height, const PuzzlePlan& plan) const {
  if (stamps_) return std::make_unique<StampedPage>(width, height, plan, *stamps_, PlainStrip(width, plan));
  return std::make_unique<RasterPage>(Compose(width, height, plan));
}

QImage PageDrawing::PlainStrip(std::int32_t width, const PuzzlePlan& plan) const {
  const std::optional<QRect> ink = InkOfARow(plan, *stamps_);
  if (!ink || plan.layout.rowCount < 2) return {};
  const std::lock_guard lock(plainStrips_->mutex);
  PlainStrips& made = *plainStrips_;
  if (made.strip.isNull() || made.width != width || made.layout != plan.layout) {
    made.strip = PlainRowStrip(plan, *stamps_, width, *ink);
    made.width = width;
    made.layout = plan.layout;
  }
  return made.strip;
}

// Each cell's text drawn on its own: the reference the stamps reproduce, and
// the way for texts they cannot.
void PageDrawing::DrawCellTexts(QImage& page, const PuzzlePlan& plan) const {
  const GridLayout& layout = plan.layout;
  QPainter painter(&page);
  painter.setFont(font_);
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::TransparentMode);
  const int ascent = QFontMetrics(font_, &page).ascent();
  for (std::int32_t row = 0; row < layout.rowCount; ++row) {
    for (std::int32_t column = 0; column < layout.columnCount; ++column) {
      const CellOrigin origin = layout.Origin(row, column);
      painter.drawText(origin.x, origin.y + ascent, plan.IsOdd(row, column) ? texts_.oddText : texts_.baseText);
    }
  }
}

QImage WhitePage(QImage& pageBitmap, std::int32_t width, std::int32_t height) {
  if (pageBitmap.width() != width || pageBitmap.height() != height) {
    pageBitmap = AllocatePageRaster(width, height);
  }
  QImage page = AllocatePageRaster(pageBitmap.width(), pageBitmap.height());
  page.fill(kWhite);
  return page;
}

}  // namespace kestrune
