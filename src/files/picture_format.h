#pragma once

#include <QString>
#include <array>

#include "output_path.h"

namespace kestrune {

// The kinds of file a page can be written as.
enum class PictureFormat { kJpeg, kPng };

struct PictureFormatName {
  const char* name;  // as --format takes it
  PictureFormat format;
  const char* extension;  // of the page files
};

inline constexpr std::array<PictureFormatName, 2> kPictureFormats{{
    {"jpeg", PictureFormat::kJpeg, kJpegExtension},
    {"png", PictureFormat::kPng, ".png"},
}};

inline QString ExtensionOf(PictureFormat format) {
  for (const PictureFormatName& entry : kPictureFormats) {
    if (entry.format == format) return QString::fromLatin1(entry.extension);
  }
  return {};
}

}  // namespace kestrune
