#pragma once

namespace kestrune {

// The quality pages are made with unless chosen, on libjpeg's scale, and the scale's ends.
inline constexpr int kJpegQuality = 85;
inline constexpr int kLowestJpegQuality = 1;
inline constexpr int kHighestJpegQuality = 100;

}  // namespace kestrune
