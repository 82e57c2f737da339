#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "batch/batch_plan.h"
#include "puzzle/page_drawing.h"

namespace kestrune {

// A batch of `count` pages of `size` pixels of the drawing's pair, seed 1, as
// the benchmarks make it: its pages written into `directory`, or, without
// one, not written at all (a worksheets PDF alone).
inline BatchPlan BenchPlan(const PageDrawing& drawing, std::int32_t count, std::int32_t size,
                           const std::optional<QString>& directory = std::nullopt) {
  BatchOptions options;
  options.count = count;
  options.size = size;
  options.texts = drawing.Texts();
  if (directory) {
    options.outDirectory = *directory;
  } else {
    options.writePages = false;
  }
  return PlanBatch(options, 1, QDateTime::currentDateTime(), drawing);
}

}  // namespace kestrune
