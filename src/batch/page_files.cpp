#include "page_files.h"

#include <memory>

#include "files/path_parts.h"
#include "jpeg/save_jpeg.h"
#include "png/save_png.h"
#include "puzzle/answer_mark.h"
#include "puzzle/page_raster.h"

namespace kestrune {

namespace {

// This thread's encoders, kept from page to page for what they learn.
struct Encoders {
  int quality = 0;
  std::unique_ptr<JpegEncoder> jpeg;
  PngEncoder png;

  JpegEncoder& Jpeg(int wanted) {
    if (!jpeg || quality != wanted) {
      jpeg = std::make_unique<JpegEncoder>(wanted);
      quality = wanted;
    }
    return *jpeg;
  }
};

void Save(const BatchPlan& plan, const OutputDirectory& directory, const PageSource& page, const QString& path,
          ExistingFile existing) {
  thread_local Encoders encoders;
  // As SaveJpeg: the file is opened before any work on the picture.
  SafeFile file(directory.Descriptor(), FileNameOf(path), path, existing);
  if (plan.format == PictureFormat::kJpeg) {
    SaveJpeg(page, file, encoders.Jpeg(plan.quality));
    return;
  }
  SavePng(page, file, encoders.png);
}

}  // namespace

EmbeddedPicture EmbeddedPictureOf(const BatchPlan& plan, const PageSource& page) {
  thread_local Encoders encoders;
  if (PngPixelsOf(page) == PngPixels::kBlackAndWhite) {
    encoders.png.Encode(page);
    return {"image/png", QByteArray(reinterpret_cast<const char*>(encoders.png.Data()),
                                    static_cast<qsizetype>(encoders.png.Size()))};
  }
  JpegEncoder& jpeg = encoders.Jpeg(plan.quality);
  jpeg.Encode(page);
  return {"image/jpeg", QByteArray(reinterpret_cast<const char*>(jpeg.Data()), static_cast<qsizetype>(jpeg.Size()))};
}

QImage RasterOf(const PageSource& page) {
  QImage raster = AllocatePageRaster(page.Width(), page.Height());
  for (int y = 0; y < raster.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(raster.scanLine(y));
    const QRgb* from = page.Line(y, line);
    if (from != line) std::copy_n(from, raster.width(), line);
  }
  return raster;
}

void SavePageFiles(const BatchPlan& plan, const OutputDirectory& directory, std::size_t index, const PageSource& page,
                   ExistingFile existing) {
  Save(plan, directory, page, plan.PagePath(index), existing);
  if (!plan.answerPages) return;
  Save(plan, directory, RasterPage(AnswerPage(RasterOf(page), plan.Page(index).plan)), plan.AnswerPath(index),
       existing);
}

}  // namespace kestrune
