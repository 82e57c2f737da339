#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "batch_options.h"
#include "page_pairs.h"
#include "puzzle/puzzle_plan.h"

namespace kestrune {

struct BatchPage {
  QString path;          // where the page is written; empty when it is not (a PDF alone)
  PuzzlePlan plan;       // its layout and odd cell
  std::size_t pair = 0;  // which of the batch's pairs it shows
};

// Everything about a batch that is decided before any page is drawn. The
// random draws are taken here in page order, each page's pair's (with a
// difficulty) and then its odd cell's: the pages come out the same whichever
// thread makes which.
struct BatchPlan {
  std::int32_t size = 0;
  std::uint32_t seed = 0;
  std::vector<BatchPage> pages;
  PagePairs pairs;  // the texts pages show, drawn ready
};

// Plans every page from RandomSource(seed) in page order: its pair from
// `pairs` (PagePairs::Draw), then its odd cell. Throws Error("ゼロによる除算")
// like the window's Generate.
BatchPlan PlanBatch(const BatchOptions& options, std::uint32_t seed, const QDateTime& startTime,
                    const PagePairs& pairs);

// Page `index` (from 0) of `count`: the window's name for a single page, and
// for more a counter, at least 4 digits, before the extension, so that the
// pages of a batch never overwrite each other.
QString BatchPagePath(const QString& directory, const QDateTime& startTime, std::int32_t index,
                      std::int32_t count);

}  // namespace kestrune
