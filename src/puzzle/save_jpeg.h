#pragma once

#include <QImage>
#include <QString>

#include "safe_file.h"

namespace kestrune {

// Encodes `page` and writes it to `path` so that the file is either the whole
// new picture or, on any failure, whatever was there before (SafeFile): a
// file already there is replaced, a link there as a name, its target untouched.
// Throws FileError ("ファイル %s を作成できません" when the file cannot be
// created, "ファイル %s に書き込めません" when the bytes cannot be written),
// JpegError ("JPEG エラー #%d") when encoding fails and OutOfMemoryError when
// memory for it cannot be had.
void SaveJpeg(const QImage& page, const QString& path);

// The same, with the choice of what happens to a file already named `path`.
void SaveJpeg(const QImage& page, const QString& path, ExistingFile existing);

// A write past the file-size limit must fail as an error, not kill the process.
void IgnoreFileSizeSignal();

}  // namespace kestrune
