#pragma once

#include <QImage>
#include <QString>

#include "files/safe_file.h"
#include "jpeg_encoder.h"
#include "puzzle/page_source.h"

namespace kestrune {

// Encodes `page` and writes it to `path` so that the file is either the whole
// new picture or, on any failure, whatever was there before (SafeFile): with
// Replace a file already there is replaced, a link there as a name, its target
// untouched; with Keep a taken name fails the save. Throws FileError
// ("ファイル %s を作成できません" when the file cannot be created,
// "ファイル %s に書き込めません" when the bytes cannot be written), JpegError
// ("JPEG エラー #%d") when encoding fails and OutOfMemoryError when memory for
// it cannot be had.
void SaveJpeg(const QImage& page, const QString& path, ExistingFile existing = ExistingFile::Replace);

// The same for a program that saves page after page with one encoder, which
// keeps its buffer and what it learnt for the next page; the bytes are written
// from its buffer.
void SaveJpeg(const PageSource& page, const QString& path, JpegEncoder& encoder, ExistingFile existing);
// The same into a file already opened, in a directory held open, say.
void SaveJpeg(const PageSource& page, SafeFile& file, JpegEncoder& encoder);

}  // namespace kestrune
