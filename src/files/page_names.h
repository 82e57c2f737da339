#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "output_path.h"

namespace kestrune {

// The names a batch's page files take: in `directory`, from `prefix`, the
// second of `startTime`, a counter for more than one page, `extension`;
// with answer pages, each page's answer page beside it.
struct PageNames {
  QString directory;
  QDateTime startTime;
  std::int32_t count = 0;
  QString prefix = QString::fromLatin1(kOutputNamePrefix);
  QString extension = kOutputExtension;
  bool answerPages = false;

  // Page `index`'s path, from 0.
  QString PagePath(std::size_t index) const;
  // Its answer page's path; empty when there is none.
  QString AnswerPath(std::size_t index) const;
};

// Page `index` (from 0) of `count`: the window's name for a single page, and
// for more a counter, at least 4 digits, before the extension, so that the
// pages of a batch never overwrite each other. The extension is `extension`
// (the window's kOutputExtension unless given); `prefix` stands for "kestrune".
QString BatchPagePath(const QString& directory, const QDateTime& startTime, std::int32_t index, std::int32_t count,
                      const QString& extension = kOutputExtension,
                      const QString& prefix = QString::fromLatin1(kOutputNamePrefix));

// A page's file name read back: the second (OutputSecond) of the batch it
// belongs to and its index there.
struct BatchPageName {
  QString second;
  std::int32_t index = 0;
};

// What `fileName` (no directory) is of a batch of `count` pages named from
// `prefix` with `extension`, if it is a page's name of any such batch: the
// naming rule inverted.
std::optional<BatchPageName> ReadBatchPageName(const QString& fileName, const QString& prefix, std::int32_t count,
                                               const QString& extension = kOutputExtension);

// The page index whose file name (no directory) `fileName` is, if it is one
// of the batch's.
std::optional<std::int32_t> BatchPageIndex(const QString& fileName, const QDateTime& startTime, std::int32_t count,
                                           const QString& extension = kOutputExtension,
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
