#pragma once

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "batch_options.h"
#include "page_pairs.h"
#include "picture_format.h"
#include "puzzle/jpeg/jpeg_encoder.h"
#include "puzzle/output_path.h"
#include "puzzle/page_shape.h"
#include "puzzle/puzzle_plan.h"

namespace kestrune {

struct BatchPage {
  QString path;          // where the page is written; empty when it is not (a PDF alone)
  QString answerPath;    // where its answer page is written; empty when there is none
  PuzzlePlan plan;       // its layout and odd cell
  std::size_t pair = 0;  // which of the batch's pairs it shows
};

// Everything about a batch that is decided before any page is drawn. Page n
// is worked out when it is made, from the draws that follow n pages' draws
// from RandomSource(seed): with a difficulty first its pair's (the tier's
// shuffle, TierPairOfPage), then its odd cell's. So the pages come out the
// same whichever thread makes which, and the plan is as small for 2^31 - 1
// pages as for one.
struct BatchPlan {
  PageShape size;
  std::uint32_t seed = 0;
  std::int32_t count = 0;
  QString directory;
  QDateTime startTime;     // names every page
  QString namePrefix;      // what the names start with
  bool writePages = true;  // false: the pages have no path (a PDF alone)
  PagePairs pairs;         // the texts pages show, drawn ready
  PictureFormat format = PictureFormat::kJpeg;
  int quality = kJpegQuality;  // of JPEG pages
  bool answerPages = false;    // an answer page beside each page

  // Page `index`, from 0.
  BatchPage Page(std::size_t index) const;
  // Its path alone, without planning its cells; empty when pages are not written.
  QString PagePath(std::size_t index) const;
  // Its answer page's path; empty when there is none.
  QString AnswerPath(std::size_t index) const;
};

// Plans a batch of `options` whose pages show `pairs` (PagePairs::PairOf
// picks a page's). Throws Error("ゼロによる除算") like the window's Generate, and
// UsageError when a page of the size would hold no cell, for any pair,
// before any page.
BatchPlan PlanBatch(const BatchOptions& options, std::uint32_t seed, const QDateTime& startTime,
                    const PagePairs& pairs);

// Page `index` (from 0) of `count`: the window's name for a single page, and
// for more a counter, at least 4 digits, before the extension, so that the
// pages of a batch never overwrite each other. The extension is `extension`
// (the window's ".jpg" unless given); `prefix` stands for "kestrune".
QString BatchPagePath(const QString& directory, const QDateTime& startTime, std::int32_t index, std::int32_t count,
                      const QString& extension = QStringLiteral(".jpg"),
                      const QString& prefix = QString::fromLatin1(kOutputNamePrefix));

// A page's file name read back: the time stamp (OutputStamp) of the batch it
// belongs to and its index there.
struct BatchPageName {
  QString stamp;
  std::int32_t index = 0;
};

// What `fileName` (no directory) is of a batch of `count` pages named from
// `prefix` with `extension`, if it is a page's name of any such batch: the
// naming rule inverted.
std::optional<BatchPageName> ReadBatchPageName(const QString& fileName, const QString& prefix, std::int32_t count,
                                               const QString& extension = QStringLiteral(".jpg"));

// The page index whose file name (no directory) `fileName` is, if it is one
// of the batch's.
std::optional<std::int32_t> BatchPageIndex(const QString& fileName, const QDateTime& startTime, std::int32_t count,
                                           const QString& extension = QStringLiteral(".jpg"),
                                           const QString& prefix = QString::fromLatin1(kOutputNamePrefix));

// Whether `name` is that of a page of some batch: a window page's name, with
// or without a counter before its extension.
bool IsBatchPageName(const QByteArray& name);

// The same for any file a batch writes as a page: a page of either format,
// or an answer page.
bool IsBatchFileName(const QByteArray& name);

// A page's answer page: "-answer" before the page's extension.
QString AnswerPathOf(const QString& pagePath);

// The page name whose answer page `fileName` is; nothing when it is not an
// answer page's name of that extension.
std::optional<QString> PageNameOfAnswer(const QString& fileName, const QString& extension);

}  // namespace kestrune
