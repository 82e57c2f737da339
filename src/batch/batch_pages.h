#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "batch_plan.h"
#include "batch_runner.h"
#include "files/output_directory.h"
#include "files/safe_file.h"
#include "player/player_page.h"

namespace kestrune {

// Draws (with the drawing of each page's pair) and saves (SavePageFiles) every
// page of the plan into `directory` (the plan's, held open) on `jobs` threads, each page either under a free name
// (Keep: a name taken meanwhile fails the page) or replacing what is there.
// The platform does not promise that text can be drawn outside the GUI
// thread, so pages that need the font are drawn on the calling thread and
// only saved on the others. `pageDone(done)` reports progress on the calling
// thread. The first failure, or `stopRequested()`, ends the run once the
// pages in hand are finished; pages saved stay, each whole. The first page
// goes into `firstPage` where its name was claimed (ClaimSecond).
[[nodiscard]] PagesMade MakeBatchPages(const BatchPlan& plan, const OutputDirectory& directory, int jobs,
                                       ExistingFile existing, const std::function<void(std::size_t done)>& pageDone,
                                       const std::function<bool()>& stopRequested,
                                       std::unique_ptr<SafeFile> firstPage = nullptr);

// The same with the pages kept as `pictures` (one for every page, by index)
// for the single-file player instead of files. Their bytes past
// kMostSingleFilePlayerBytes fail the run with SingleFileTooLarge.
[[nodiscard]] PagesMade MakeEmbeddedPages(const BatchPlan& plan, int jobs, std::vector<EmbeddedPicture>& pictures,
                                          const std::function<void(std::size_t done)>& pageDone,
                                          const std::function<bool()>& stopRequested);

}  // namespace kestrune
