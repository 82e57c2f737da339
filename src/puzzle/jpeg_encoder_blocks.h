#pragma once

#include "jpeg_buffer.h"
#include "page_blocks.h"

namespace kestrune::jpeg {

// Encodes the page that `blocks` describe, with the page settings, from the
// coefficients of its distinct blocks: libjpeg encodes each of them once, in
// a small picture of its own, and they are read back and handed to it for the
// whole page. Since the sides are whole blocks, the page is not smoothed and
// each block is subsampled with the same rounding wherever it lies, a block's
// coefficients depend on its own pixels only, so the bytes are those of
// encoding the page's lines. Throws as EncodeJpeg does.
void EncodeFromBlocks(const PageBlocks& blocks, JpegBuffer& out);

}  // namespace kestrune::jpeg
