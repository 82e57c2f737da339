#pragma once

#include <QByteArray>

#include "batch/answer_key.h"

namespace kestrune {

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
