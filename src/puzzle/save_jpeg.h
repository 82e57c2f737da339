#pragma once

#include <QImage>
#include <QString>

namespace kestrune {

// Encodes `page` and writes it to `path` so that the file is either the whole
// new picture or, on any failure, whatever was there before: the bytes go to a
// temporary file beside it, are flushed to disk and only then renamed over it.
// Throws Error with "ファイル %s を作成できません" when the file cannot be
// created, "JPEG エラー #%d" when encoding fails and "ファイル %s に書き込めません"
// when the bytes cannot be written.
void SaveJpeg(const QImage& page, const QString& path);

// A write past the file-size limit must fail as an error, not kill the process.
void IgnoreFileSizeSignal();

}  // namespace kestrune
