#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>

#include "batch_plan.h"
#include "output_directory.h"
#include "puzzle/page_source.h"
#include "puzzle/safe_file.h"

namespace kestrune {

// Writes page `index` of `plan`, drawn as `page`, in the plan's format and,
// with answer pages, its answer page beside it, each through SafeFile into
// `directory`, held open; the page into `claimed` where its name was claimed
// before (ClaimStamp). Each thread keeps its own encoders page after page.
// Throws as SaveJpeg does, Error with libpng's message when PNG encoding
// fails, and NameHeld for a name another took meanwhile.
void SavePageFiles(const BatchPlan& plan, const OutputDirectory& directory, std::size_t index, const PageSource& page,
                   ExistingFile existing, std::unique_ptr<SafeFile> claimed = nullptr);

// A page's name taken during the run by something else, said with what holds it.
class NameHeld : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `page` as a raster of the page format. Throws Error(messages::kOutOfMemory)
// when it cannot be had.
QImage RasterOf(const PageSource& page);

}  // namespace kestrune
