#include "page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QFile>
#include <cerrno>
#include <memory>

#include "batch_messages.h"
#include "png/png_encoder.h"
#include "puzzle/answer_mark.h"
#include "puzzle/errors/error.h"
#include "puzzle/page_raster.h"
#include "puzzle/path_parts.h"
#include "puzzle/save_jpeg.h"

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

void Encode(const BatchPlan& plan, const PageSource& page, SafeFile& file) {
  thread_local Encoders encoders;
  if (plan.format == PictureFormat::kJpeg) {
    SaveJpeg(page, file, encoders.Jpeg(plan.quality));
    return;
  }
  encoders.png.Encode(page);
  file.WriteAndCommit(reinterpret_cast<const char*>(encoders.png.Data()), static_cast<qint64>(encoders.png.Size()));
}

void Save(const BatchPlan& plan, const OutputDirectory& directory, const PageSource& page, const QString& path,
          ExistingFile existing, std::unique_ptr<SafeFile> claimed = nullptr) {
  try {
    // As SaveJpeg: the file is opened before any work on the picture.
    if (!claimed) claimed = std::make_unique<SafeFile>(directory.Descriptor(), FileNameOf(path), path, existing);
    Encode(plan, page, *claimed);
  } catch (const FileError& error) {
    // The run's stamp is its own (ClaimStamp): what took one of its names is none of its kind.
    struct stat holder {};
    if (error.SystemError() != EEXIST ||
        fstatat(directory.Descriptor(), QFile::encodeName(FileNameOf(path)).constData(), &holder,
                AT_SYMLINK_NOFOLLOW) != 0) {
      throw;
    }
    throw NameHeld(batch_messages::NameHeld(path, holder.st_mode, holder.st_uid));
  }
}

}  // namespace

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
                   ExistingFile existing, std::unique_ptr<SafeFile> claimed) {
  Save(plan, directory, page, plan.PagePath(index), existing, std::move(claimed));
  if (!plan.answerPages) return;
  Save(plan, directory, RasterPage(AnswerPage(RasterOf(page), plan.Page(index).plan)), plan.AnswerPath(index),
       existing);
}

}  // namespace kestrune
