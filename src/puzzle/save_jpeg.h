#pragma once

#include <QImage>
#include <QString>

#include "jpeg_encoder.h"
#include "page_source.h"

namespace kestrune {

// Encodes `page` and writes it to `path` so that the file is either the whole
// new picture or, on any failure, whatever was there before: the bytes go to a
// temporary file beside it, are flushed to disk and only then renamed over it.
// Throws Error with "ファイル %s を作成できません" when the file cannot be
// created, "JPEG エラー #%d" when encoding fails and "ファイル %s に書き込めません"
// when the bytes cannot be written.
void SaveJpeg(const QImage& page, const QString& path);

// The same for a program that saves page after page with one encoder, which
// keeps its buffer and what it learnt for the next page; the bytes are written
// from its buffer.
void SaveJpeg(const PageSource& page, const QString& path, JpegEncoder& encoder);

// A write past the file-size limit must fail as an error, not kill the process.
void IgnoreFileSizeSignal();

}  // namespace kestrune
