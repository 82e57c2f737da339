#pragma once

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "batch_options.h"
#include "puzzle/page_drawing.h"
#include "puzzle/puzzle_plan.h"

namespace kestrune {

struct BatchPage {
  QString path;     // where the page is written
  PuzzlePlan plan;  // its layout and odd cell
};

// Everything about a batch that is decided before any page is drawn. All
// pages share the texts and size, so they share the layout; page n's odd cell
// is the draw that follows n draws from RandomSource(seed), worked out when
// the page is made. So the pages come out the same whichever thread makes
// which, and the plan is as small for 2^31 - 1 pages as for one.
struct BatchPlan {
  std::int32_t size = 0;
  PuzzleTexts texts;
  std::uint32_t seed = 0;
  std::int32_t count = 0;
  QString directory;
  QDateTime startTime;  // names every page
  GridLayout layout;

  // Page `index`, from 0.
  BatchPage Page(std::size_t index) const;
};

// Plans a batch of `options` with `drawing` (its texts). Throws
// Error("ゼロによる除算") like the window's Generate.
BatchPlan PlanBatch(const BatchOptions& options, std::uint32_t seed, const QDateTime& startTime,
                    const PageDrawing& drawing);

// Page `index` (from 0) of `count`: the window's name for a single page, and
// for more a counter, at least 4 digits, before the extension, so that the
// pages of a batch never overwrite each other.
QString BatchPagePath(const QString& directory, const QDateTime& startTime, std::int32_t index,
                      std::int32_t count);

// The page index whose file name (no directory) `fileName` is, if it is one
// of the batch's.
std::optional<std::int32_t> BatchPageIndex(const QString& fileName, const QDateTime& startTime,
                                           std::int32_t count);

}  // namespace kestrune
