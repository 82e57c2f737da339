#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "batch_options.h"
#include "puzzle/page_drawing.h"
#include "puzzle/puzzle_plan.h"

namespace kestrune {

struct BatchPage {
  QString path;     // where the page is written; empty when it is not (a PDF alone)
  PuzzlePlan plan;  // its layout and odd cell
};

// Everything about a batch that is decided before any page is drawn. All
// pages share the texts and size, so they share the layout, and the random
// draws can be taken here in page order, one per page: the pages come out the
// same whichever thread makes which.
struct BatchPlan {
  std::int32_t size = 0;
  PuzzleTexts texts;
  std::uint32_t seed = 0;
  std::vector<BatchPage> pages;
};

// Plans every page with `drawing` (the texts of `options`), drawing each
// page's odd cell from RandomSource(seed) in page order. Throws
// Error("ゼロによる除算") like the window's Generate.
BatchPlan PlanBatch(const BatchOptions& options, std::uint32_t seed, const QDateTime& startTime,
                    const PageDrawing& drawing);

// Page `index` (from 0) of `count`: the window's name for a single page, and
// for more a counter, at least 4 digits, before the extension, so that the
// pages of a batch never overwrite each other.
QString BatchPagePath(const QString& directory, const QDateTime& startTime, std::int32_t index,
                      std::int32_t count);

}  // namespace kestrune
