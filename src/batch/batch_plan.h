#pragma once

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "batch_options.h"
#include "files/page_names.h"
#include "files/picture_format.h"
#include "jpeg/jpeg_encoder.h"
#include "page_pairs.h"
#include "puzzle/page_shape.h"
#include "puzzle/puzzle_plan.h"

namespace kestrune {

struct BatchPage {
  QString path;          // where the page is written; empty when it is not (a PDF alone)
  QString answerPath;    // where its answer page is written; empty when there is none
  PuzzlePlan plan;       // its layout and odd cell
  std::size_t pair = 0;  // which of the batch's pairs it shows
};

// Everything about a batch that is decided before any page is drawn. Page n
// is worked out when it is made, from the draws that follow n pages' draws
// from RandomSource(seed): with a difficulty first its pair's (the tier's
// shuffle, TierPairOfPage), then its odd cell's. So the pages come out the
// same whichever thread makes which, and the plan is as small for 2^31 - 1
// pages as for one.
struct BatchPlan {
  PageShape size;
  std::uint32_t seed = 0;
  std::int32_t count = 0;
  QString directory;
  QDateTime startTime;     // names every page
  QString namePrefix;      // what the names start with
  bool writePages = true;  // false: the pages have no path (a PDF alone)
  PagePairs pairs;         // the texts pages show, drawn ready
  PictureFormat format = PictureFormat::kJpeg;
  int quality = kJpegQuality;  // of JPEG pages
  bool answerPages = false;    // an answer page beside each page

  // Page `index`, from 0.
  BatchPage Page(std::size_t index) const;
  // The names of its page files, whether they are written or not.
  PageNames Names() const;
  // Its path alone, without planning its cells; empty when pages are not written.
  QString PagePath(std::size_t index) const;
  // Its answer page's path; empty when there is none.
  QString AnswerPath(std::size_t index) const;
};

// Plans a batch of `options` whose pages show `pairs` (PagePairs::PairOf
// picks a page's). Throws Error("ゼロによる除算") like the window's Generate, and
// UsageError when a page of the size would hold no cell, for any pair,
// before any page.
BatchPlan PlanBatch(const BatchOptions& options, std::uint32_t seed, const QDateTime& startTime,
                    const PagePairs& pairs);

}  // namespace kestrune
