#pragma once

#include "files/safe_file.h"
#include "png_encoder.h"
#include "puzzle/page_source.h"

namespace kestrune {

// Encodes `page` with `encoder` and writes it into `file`, opened before any
// work on the picture, as SaveJpeg does. Throws as PngEncoder::Encode and
// SafeFile do.
void SavePng(const PageSource& page, SafeFile& file, PngEncoder& encoder);

}  // namespace kestrune
