#pragma once

#include <QImage>
#include <cstdint>

namespace kestrune {

// Sizes the blank template `pageBitmap` and returns a new white page of that
// size. The template itself is never drawn on. Throws
// Error(messages::kOutOfMemory) when a raster cannot be had.
QImage ResetPage(QImage& pageBitmap, std::int32_t width, std::int32_t height);

}  // namespace kestrune
