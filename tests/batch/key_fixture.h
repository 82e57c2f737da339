#pragma once

#include <QByteArray>
#include <vector>

#include "batch/answer_key.h"

namespace kestrune {

// Every page of a plan, in page order.
inline std::vector<BatchPage> AllPages(const BatchPlan& plan) {
  std::vector<BatchPage> pages;
  pages.reserve(static_cast<std::size_t>(plan.count));
  for (std::size_t index = 0; index < static_cast<std::size_t>(plan.count); ++index) pages.push_back(plan.Page(index));
  return pages;
}

// The whole answer key of a run that saved the pages `made` says.
inline QByteArray KeyOf(const BatchPlan& plan, const PagesMade& made) {
  QByteArray key;
  WriteAnswerKey(plan, made, [&key](const QByteArray& block) { key += block; });
  return key;
}

// The key of a run that saved every page of `plan`.
inline QByteArray WholeKey(const BatchPlan& plan) {
  return KeyOf(plan, PagesMade{static_cast<std::size_t>(plan.count), {}, {}});
}

}  // namespace kestrune
