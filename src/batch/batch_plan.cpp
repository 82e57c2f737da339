#include "batch_plan.h"

#include <algorithm>

#include "puzzle/output_path.h"

namespace kestrune {

namespace {

// The counter's width: at least 4 digits, and as many as the count has.
int CounterDigits(std::int32_t count) { return std::max(4, static_cast<int>(QString::number(count).size())); }

}  // namespace

BatchPage BatchPlan::Page(std::size_t index) const {
  RandomSource random(seed);
  random.Skip(static_cast<std::uint64_t>(index) * static_cast<std::uint64_t>(pairs.DrawsPerPage()));
  const std::size_t pair = pairs.Draw(random);
  return {PagePath(index), pairs.Drawing(pair).Plan(size, size, random), pair};
}

QString BatchPlan::PagePath(std::size_t index) const {
  return writePages ? BatchPagePath(directory, startTime, static_cast<std::int32_t>(index), count) : QString();
}

BatchPlan PlanBatch(const BatchOptions& options, std::uint32_t seed, const QDateTime& startTime,
                    const PagePairs& pairs) {
  // Every pair's layout once, so that a cell of no size fails before any page.
  for (std::size_t pair = 0; pair < pairs.Count(); ++pair) {
    RandomSource scratch(seed);
    pairs.Drawing(pair).Plan(options.size, options.size, scratch);
  }
  return {options.size, seed, options.count, options.outDirectory, startTime, options.writePages, pairs};
}

QString BatchPagePath(const QString& directory, const QDateTime& startTime, std::int32_t index, std::int32_t count) {
  QString single = MakeOutputPath(directory, startTime);
  if (count == 1) return single;
  const qsizetype extension = single.lastIndexOf(u'.');
  return single.left(extension) + u'-' + QStringLiteral("%1").arg(index + 1, CounterDigits(count), 10, QChar(u'0')) +
         single.mid(extension);
}

bool IsBatchPageName(const QByteArray& name) {
  const qsizetype dash = name.lastIndexOf('-');
  const qsizetype dot = name.lastIndexOf('.');
  if (dash < 0 || dot < dash) return IsOutputFileName(name);
  const QByteArray counter = name.mid(dash + 1, dot - dash - 1);
  const bool digits = std::all_of(counter.begin(), counter.end(), [](char c) { return c >= '0' && c <= '9'; });
  return !counter.isEmpty() && digits && IsOutputFileName(name.left(dash) + name.mid(dot));
}

std::optional<std::int32_t> BatchPageIndex(const QString& fileName, const QDateTime& startTime, std::int32_t count) {
  // With an empty directory a page's path is its bare name; the counter
  // stands where the first page's name has its "0001".
  const QString first = BatchPagePath({}, startTime, 0, count);
  if (count == 1) return fileName == first ? std::optional<std::int32_t>(0) : std::nullopt;
  const int digits = CounterDigits(count);
  const qsizetype at = first.lastIndexOf(u'.') - digits;
  if (fileName.size() != first.size() || !fileName.startsWith(first.left(at)) ||
      !fileName.endsWith(first.mid(at + digits))) {
    return std::nullopt;
  }
  const QString counter = fileName.mid(at, digits);
  if (!std::all_of(counter.begin(), counter.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    return std::nullopt;
  }
  const qint64 number = counter.toLongLong();
  if (number < 1 || number > count) return std::nullopt;
  return static_cast<std::int32_t>(number - 1);
}

}  // namespace kestrune
