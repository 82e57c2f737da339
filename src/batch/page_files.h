#pragma once

#include <cstddef>

#include "batch_plan.h"
#include "files/output_directory.h"
#include "files/safe_file.h"
#include "player/player_page.h"
#include "puzzle/raster_page.h"

namespace kestrune {

// Writes page `index` of `plan`, drawn as `page`, in the plan's format and,
// with answer pages, its answer page beside it, each through SafeFile into
// `directory`, held open. Each
// thread keeps its own encoders page after page. Throws as SaveJpeg and SavePng do, and
// Error with libpng's message when PNG encoding fails.
void SavePageFiles(const BatchPlan& plan, const OutputDirectory& directory, std::size_t index, const PageSource& page,
                   ExistingFile existing);

// `page` as the single-file player carries it: 1-bit PNG when it is black
// and white, else JPEG of the plan's quality. Throws as the encoders do.
EmbeddedPicture EmbeddedPictureOf(const BatchPlan& plan, const PageSource& page);

// `page` as a raster of the page format. Throws Error(messages::kOutOfMemory)
// when it cannot be had.
QImage RasterOf(const PageSource& page);

}  // namespace kestrune
