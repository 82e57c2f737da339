/*
 * Makes the file names of a batch's pages and answer pages, and reads such names back.
 * BatchPagePath builds on the single-page name and puts a counter into it; ReadBatchPageName
 * undoes this strictly for a known prefix, count and extension, while the two yes-or-no tests
 * reduce a name to the single-page form and leave the decision to IsOutputFileName. Writing and
 * reading share CounterDigits, so a change to the counter's width reaches both.
 */
#include "page_names.h"

#include <algorithm>
#include <cstring>

#include "picture_format.h"

namespace kestrune {

namespace {

// The counter's width: at least 4 digits, and as many as the count has.
int CounterDigits(std::int32_t count) { return std::max(4, static_cast<int>(QString::number(count).size())); }

// What an answer page's name has before its page's extension.
constexpr char kAnswerMark[] = "-answer";

// True for empty text too, so callers check the length themselves. Only ASCII digits count, not
// those of other scripts.
bool AllDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString PageNames::PagePath(std::size_t index) const {
  return BatchPagePath(directory, startTime, static_cast<std::int32_t>(index), count, extension, prefix);
}

QString PageNames::AnswerPath(std::size_t index) const {
  return answerPages ? AnswerPathOf(PagePath(index)) : QString();
}

QString BatchPagePath(const QString& directory, const QDateTime& startTime, std::int32_t index, std::int32_t count,
                      const QString& extension, const QString& prefix) {
  // The window's name with the format's extension and, for more than one
  // page, the counter before it.
  const QString single = OutputFileName(startTime, prefix);
  const QString stem = single.left(single.size() - kOutputExtension.size());
  // Index 0 of 12 gives "-0001", and of 12000 "-00001". Only the literal "%1" goes through arg, so
  // a percent sign in the prefix stays as it is.
  const QString name =
      count == 1 ? stem + extension
                 : stem + u'-' + QStringLiteral("%1").arg(index + 1, CounterDigits(count), 10, QChar(u'0')) + extension;
  return JoinOutputPath(directory, name);
}

// Cuts the counter out and tests the rest: kestrune0102030405-0001.jpg becomes
// kestrune0102030405.jpg. The batch's count is not known here, so a counter of any length but zero
// passes.
bool IsBatchPageName(const QByteArray& name) {
  const qsizetype dash = name.lastIndexOf('-');
  const qsizetype dot = name.lastIndexOf('.');
  if (dash < 0 || dot < dash) return IsOutputFileName(name);
  const QByteArray counter = name.mid(dash + 1, dot - dash - 1);
  const bool digits = std::all_of(counter.begin(), counter.end(), [](char c) { return c >= '0' && c <= '9'; });
  return !counter.isEmpty() && digits && IsOutputFileName(name.left(dash) + name.mid(dot));
}

bool IsBatchFileName(const QByteArray& name) {
  // IsOutputFileName knows only the JPEG extension, so every stem is tested with that one in place
  // of its own; this needs JPEG to stay first in kPictureFormats.
  const QByteArray jpeg = kPictureFormats[0].extension;
  for (const PictureFormatName& format : kPictureFormats) {
    if (!name.endsWith(format.extension)) continue;
    QByteArray stem = name.chopped(static_cast<qsizetype>(std::strlen(format.extension)));
    if (stem.endsWith(kAnswerMark)) stem.chop(static_cast<qsizetype>(std::strlen(kAnswerMark)));
    return IsBatchPageName(stem + jpeg);
  }
  return false;
}

std::optional<BatchPageName> ReadBatchPageName(const QString& fileName, const QString& prefix, std::int32_t count,
                                               const QString& extension) {
  // The prefix, the second, then the extension alone for one page, or "-"
  // and the counter before it.
  const qsizetype tailStart = prefix.size() + kOutputSecondDigits;
  // The size test keeps prefix, second and extension from overlapping, so the tail's length below
  // is never negative.
  if (!fileName.startsWith(prefix) || !fileName.endsWith(extension) || fileName.size() < tailStart + extension.size()) {
    return std::nullopt;
  }
  const QString second = fileName.mid(prefix.size(), kOutputSecondDigits);
  const QString tail = fileName.mid(tailStart, fileName.size() - tailStart - extension.size());
  if (!AllDigits(second)) return std::nullopt;
  if (count == 1) return tail.isEmpty() ? std::optional<BatchPageName>({second, 0}) : std::nullopt;
  const QString counter = tail.mid(1);
  // The width must match exactly, so that each page has one name: of 20 pages, "-0007" is read as
  // index 6 but "-007" is refused.
  if (!tail.startsWith(u'-') || counter.size() != CounterDigits(count) || !AllDigits(counter)) return std::nullopt;
  // Cannot overflow: a 32-bit count has at most 10 digits, and so has the counter.
  const qint64 number = counter.toLongLong();
  if (number < 1 || number > count) return std::nullopt;
  return BatchPageName{second, static_cast<std::int32_t>(number - 1)};
}

std::optional<std::int32_t> BatchPageIndex(const QString& fileName, const QDateTime& startTime, std::int32_t count,
                                           const QString& extension, const QString& prefix) {
  const std::optional<BatchPageName> name = ReadBatchPageName(fileName, prefix, count, extension);
  if (!name || name->second != OutputSecond(startTime)) return std::nullopt;
  return name->index;
}

QString AnswerPathOf(const QString& pagePath) {
  // The last dot has to be the extension's, so the path must end in one.
  const qsizetype extension = pagePath.lastIndexOf(u'.');
  return pagePath.left(extension) + QLatin1String(kAnswerMark) + pagePath.mid(extension);
}

std::optional<QString> PageNameOfAnswer(const QString& fileName, const QString& extension) {
  const QString ending = QLatin1String(kAnswerMark) + extension;
  // What is left after the cut is not checked to be a page's name.
  if (!fileName.endsWith(ending)) return std::nullopt;
  return fileName.chopped(ending.size()) + extension;
}

}  // namespace kestrune
