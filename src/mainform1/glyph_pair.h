#pragma once

#include <array>

namespace kestrune {

// One choice of the "Griph" frame: the radio button that picks it and the two
// texts it puts into the base and odd fields. The custom setting carries no
// texts: it keeps whatever the fields hold and unlocks them.
struct GlyphPair {
  const char* buttonName;
  const char* caption;
  const char* baseText;  // nullptr: the field keeps its text
  const char* oddText;
  bool locksFields;
};

// In the order the radio buttons are tested when one is checked.
extern const std::array<GlyphPair, 5> kGlyphPairs;

}  // namespace kestrune
