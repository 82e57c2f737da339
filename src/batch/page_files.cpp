/*
 * Encodes drawn pages as PNG or JPEG, either into files of the output directory or into memory for
 * embedding. SavePageFiles and EmbeddedPictureOf each take one set of encoders from the pool, use
 * it for all their work and give it back at the end. If encoding throws, the set is not given back
 * but destroyed with its unique_ptr, so the pool gets no encoder from a failed page.
 */
#include "page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QFile>
#include <cerrno>
#include <memory>

#include "batch_messages.h"
#include "errors/error.h"
#include "files/path_parts.h"
#include "jpeg/save_jpeg.h"
#include "png/save_png.h"
#include "puzzle/answer_mark.h"
#include "puzzle/page_raster.h"

namespace kestrune {

namespace {

void Encode(const BatchPlan& plan, const PageSource& page, SafeFile& file, PageEncoders& encoders) {
  if (plan.format == PictureFormat::kJpeg) {
    SaveJpeg(page, file, encoders.Jpeg(plan.quality));
    return;
  }
  SavePng(page, file, encoders.png);
}

void Save(const BatchPlan& plan, const OutputDirectory& directory, const PageSource& page, const QString& path,
          ExistingFile existing, PageEncoders& encoders, std::unique_ptr<SafeFile> claimed = nullptr) {
  // With a claimed file nothing is opened here. EEXIST becomes NameHeld only if the holder can
  // still be looked up; if it has vanished meanwhile, the first error goes on unchanged.
  try {
    // As SaveJpeg: the file is opened before any work on the picture.
    if (!claimed) claimed = std::make_unique<SafeFile>(directory.Descriptor(), FileNameOf(path), path, existing);
    Encode(plan, page, *claimed, encoders);
  } catch (const FileError& error) {
    // The run's second is its own (ClaimSecond): what took one of its names is none of its kind.
    struct stat holder {};
    // AT_SYMLINK_NOFOLLOW makes a symbolic link be reported as the holder itself, not as what it
    // points to.
    if (error.SystemError() != EEXIST ||
        fstatat(directory.Descriptor(), QFile::encodeName(FileNameOf(path)).constData(), &holder,
                AT_SYMLINK_NOFOLLOW) != 0) {
      throw;
    }
    throw NameHeld(batch_messages::NameHeld(path, holder.st_mode, holder.st_uid));
  }
}

}  // namespace

JpegEncoder& PageEncoders::Jpeg(int wanted) {
  // A new encoder replaces the old one when the quality changes, so a reference returned earlier
  // is then no longer valid.
  if (!jpeg || quality != wanted) {
    jpeg = std::make_unique<JpegEncoder>(wanted);
    quality = wanted;
  }
  return *jpeg;
}

EmbeddedPicture EmbeddedPictureOf(const BatchPlan& plan, const PageSource& page, EncoderPool& pool) {
  std::unique_ptr<PageEncoders> encoders = pool.Take();
  EmbeddedPicture picture;
  if (PngPixelsOf(page) == PngPixels::kBlackAndWhite) {
    encoders->png.Encode(page);
    // QByteArray copies the bytes here, which matters because the encoder goes back to the pool
    // and its next page may overwrite them.
    picture = {"image/png", QByteArray(reinterpret_cast<const char*>(encoders->png.Data()),
                                       static_cast<qsizetype>(encoders->png.Size()))};
  } else {
    JpegEncoder& jpeg = encoders->Jpeg(plan.quality);
    jpeg.Encode(page);
    picture = {"image/jpeg",
               QByteArray(reinterpret_cast<const char*>(jpeg.Data()), static_cast<qsizetype>(jpeg.Size()))};
  }
  pool.Give(std::move(encoders));
  return picture;
}

QImage RasterOf(const PageSource& page) {
  QImage raster = AllocatePageRaster(page.Width(), page.Height());
  for (int y = 0; y < raster.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(raster.scanLine(y));
    const QRgb* from = page.Line(y, line);
    // Line may fill the buffer it is given or return a pointer to pixels held elsewhere; only the
    // latter need copying.
    if (from != line) std::copy_n(from, raster.width(), line);
  }
  return raster;
}

void SavePageFiles(const BatchPlan& plan, const OutputDirectory& directory, std::size_t index, const PageSource& page,
                   ExistingFile existing, EncoderPool& pool, std::unique_ptr<SafeFile> claimed) {
  std::unique_ptr<PageEncoders> encoders = pool.Take();
  // The claim covers the page's own name only; the answer page below opens its file by name. The
  // two are saved one after the other, so they can share one set of encoders.
  Save(plan, directory, page, plan.PagePath(index), existing, *encoders, std::move(claimed));
  if (plan.answerPages) {
    // The answer page is made from a raster of the finished page.
    Save(plan, directory, RasterPage(AnswerPage(RasterOf(page), plan.Page(index).plan)), plan.AnswerPath(index),
         existing, *encoders);
  }
  pool.Give(std::move(encoders));
}

}  // namespace kestrune
