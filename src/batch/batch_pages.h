#pragma once

#include <cstddef>
#include <functional>

#include "batch_plan.h"

namespace kestrune {

// Draws (with the drawing of each page's pair) and saves (SaveJpeg) every
// page of the plan on `jobs` threads. The platform does not promise that text
// can be drawn outside the GUI thread, so pages that need the font are drawn
// on the calling thread and only saved on the others. `pageDone(done)` reports
// progress on the calling thread. Throws the first failure's Error once all
// threads have stopped; pages already saved stay.
void MakeBatchPages(const BatchPlan& plan, int jobs, const std::function<void(std::size_t done)>& pageDone);

}  // namespace kestrune
