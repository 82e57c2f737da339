#include "batch_plan.h"

#include <algorithm>

#include "puzzle/output_path.h"

namespace kestrune {

QString BatchPagePath(const QString& directory, const QDateTime& startTime, std::int32_t index,
                      std::int32_t count) {
  QString single = MakeOutputPath(directory, startTime);
  if (count == 1) return single;
  const int digits = std::max(4, static_cast<int>(QString::number(count).size()));
  const qsizetype extension = single.lastIndexOf(u'.');
  return single.left(extension) + u'-' + QStringLiteral("%1").arg(index + 1, digits, 10, QChar(u'0')) +
         single.mid(extension);
}

BatchPlan PlanBatch(const BatchOptions& options, std::uint32_t seed, const QDateTime& startTime,
                    const PagePairs& pairs) {
  BatchPlan plan{options.size, seed, {}, pairs};
  plan.pages.reserve(static_cast<std::size_t>(options.count));
  RandomSource random(seed);
  for (std::int32_t index = 0; index < options.count; ++index) {
    const std::size_t pair = pairs.Draw(random);
    plan.pages.push_back({options.writePages ? BatchPagePath(options.outDirectory, startTime, index, options.count)
                                             : QString(),
                          pairs.Drawing(pair).Plan(options.size, options.size, random), pair});
  }
  return plan;
}

}  // namespace kestrune
