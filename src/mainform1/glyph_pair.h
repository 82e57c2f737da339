#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "puzzle/puzzle_plan.h"

namespace kestrune {

// One choice of the "Griph" frame: the radio button that picks it, its
// caption and the two texts it puts into the base and odd fields. The custom
// setting carries no texts: it keeps whatever the fields hold and unlocks them.
struct GlyphPair {
  QString buttonName;
  QString caption;
  std::optional<PuzzleTexts> texts;  // nullopt: the fields keep their texts and are editable
};

// The built-in pairs in their order, then the custom setting: the order the
// radio buttons are tested in when one is checked.
const std::vector<GlyphPair>& GlyphPairs();

}  // namespace kestrune
