/*
 * Saves the page as a PPM in a temporary directory, which is removed on return, and runs cjpeg on
 * it.
 */
#include "cjpeg.h"

#include <QProcess>
#include <QTemporaryDir>

namespace kestrune::test {

QByteArray CjpegBytes(const QImage& page, int quality) {
  const QTemporaryDir directory;
  const QString ppm = directory.filePath("page.ppm");
  if (!page.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM")) return {};
  QProcess cjpeg;
  // Without an output file named, cjpeg writes the JPEG to standard output.
  cjpeg.start("cjpeg", {"-dct", "float", "-quality", QString::number(quality), "-baseline", ppm});
  if (!cjpeg.waitForFinished(120000) || cjpeg.exitStatus() != QProcess::NormalExit || cjpeg.exitCode() != 0) return {};
  return cjpeg.readAllStandardOutput();
}

}  // namespace kestrune::test
