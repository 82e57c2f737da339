#pragma once

#include <QString>
#include <array>

#include "puzzle_plan.h"

namespace kestrune {

// The ready-made pairs of look-alike texts, in the order they are offered,
// each with the name the batch tool's --pair takes. Everything that lists the
// pairs (the window's buttons, the batch's parser, help and messages) loops
// over this table.
struct BuiltinPair {
  const char* name;
  const char* baseText;
  const char* oddText;

  PuzzleTexts Texts() const { return {QString::fromUtf8(baseText), QString::fromUtf8(oddText)}; }
  // "ぬ / め": how the window's radio button names the pair.
  QString Caption() const { return QString::fromUtf8(baseText) + QStringLiteral(" / ") + QString::fromUtf8(oddText); }
};

inline constexpr std::array<BuiltinPair, 4> kBuiltinPairs{{
    {"nu-me", "ぬ", "め"},  // U+306C, U+3081
    {"colon", ":", ";"},
    {"i-one", "I", "1"},      // capital letter I, digit one
    {"ro-kiri", "露", "霧"},  // U+9732, U+9727
}};

}  // namespace kestrune
