#pragma once

#include <QString>
#include <optional>

#include "files/picture_format.h"
#include "puzzle/page_shape.h"

// The values of the options that choose what a page looks like and what file
// it becomes: --size, --format, --quality, --glyph-size. Each throws
// UsageError with the option's message for a value it does not take.
namespace kestrune::page_choices {

// "N" for a square or "WxH", each side kSmallestPageSide .. kLargestPageSide,
// in decimal digits only.
PageShape Size(const QString& value);
PictureFormat Format(const QString& value);
int Quality(const QString& value);    // kLowestJpegQuality .. kHighestJpegQuality
int GlyphSize(const QString& value);  // kSmallestGlyphSize .. kLargestGlyphSize
// A family name of at most kLongestFontFamily characters; whether it is
// installed is known only once Qt runs.
inline constexpr qsizetype kLongestFontFamily = 256;
QString FontFamily(const QString& value);

}  // namespace kestrune::page_choices
