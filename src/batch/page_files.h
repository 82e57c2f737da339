#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

#include "batch_plan.h"
#include "files/output_directory.h"
#include "files/safe_file.h"
#include "handed_on.h"
#include "jpeg/jpeg_encoder.h"
#include "player/player_page.h"
#include "png/png_encoder.h"
#include "puzzle/raster_page.h"

namespace kestrune {

// A thread's encoders, kept from page to page for what they learn.
struct PageEncoders {
  int quality = 0;
  std::unique_ptr<JpegEncoder> jpeg;
  PngEncoder png;

  JpegEncoder& Jpeg(int wanted);
};

// The encoders of a batch's pages, handed from page to page.
using EncoderPool = HandedOn<PageEncoders>;

// Writes page `index` of `plan`, drawn as `page`, in the plan's format and,
// with answer pages, its answer page beside it, each through SafeFile into
// `directory`, held open; the page into `claimed` where its name was claimed
// before (ClaimSecond), encoded with a set of `pool`'s encoders. Throws as
// SaveJpeg and SavePng do, Error with libpng's message when PNG encoding
// fails, and NameHeld for a name another took meanwhile.
void SavePageFiles(const BatchPlan& plan, const OutputDirectory& directory, std::size_t index, const PageSource& page,
                   ExistingFile existing, EncoderPool& pool, std::unique_ptr<SafeFile> claimed = nullptr);

// A page's name taken during the run by something else, said with what holds it.
class NameHeld : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `page` as the single-file player carries it: 1-bit PNG when it is black
// and white, else JPEG of the plan's quality. Throws as the encoders do.
EmbeddedPicture EmbeddedPictureOf(const BatchPlan& plan, const PageSource& page, EncoderPool& pool);

// `page` as a raster of the page format. Throws Error(messages::kOutOfMemory)
// when it cannot be had.
QImage RasterOf(const PageSource& page);

}  // namespace kestrune
