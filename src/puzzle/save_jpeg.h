#pragma once

#include <QImage>
#include <QString>

#include "jpeg_buffer.h"
#include "page_source.h"

namespace kestrune {

// Encodes `page` and writes it to `path` so that the file is either the whole
// new picture or, on any failure, whatever was there before: the bytes go to a
// temporary file beside it, are flushed to disk and only then renamed over it.
// Throws Error with "ファイル %s を作成できません" when the file cannot be
// created, "JPEG エラー #%d" when encoding fails and "ファイル %s に書き込めません"
// when the bytes cannot be written.
void SaveJpeg(const QImage& page, const QString& path);

// The same for a program that saves page after page: the bytes are encoded
// into `buffer`, which keeps its memory for the next page, and written from it.
void SaveJpeg(const PageSource& page, const QString& path, JpegBuffer& buffer);

// A write past the file-size limit must fail as an error, not kill the process.
void IgnoreFileSizeSignal();

}  // namespace kestrune
