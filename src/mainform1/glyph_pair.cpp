#include "glyph_pair.h"

#include "puzzle/builtin_pairs.h"

namespace kestrune {

// The texts come from the headless table the batch tool shares.
constexpr std::array<GlyphPair, 5> kGlyphPairs{{
    {"RadioButton1", "ぬ / め", kBuiltinPairs[0].baseText, kBuiltinPairs[0].oddText, true},
    {"RadioButton2", ": / ;", kBuiltinPairs[1].baseText, kBuiltinPairs[1].oddText, true},
    {"RadioButton3", "I / 1", kBuiltinPairs[2].baseText, kBuiltinPairs[2].oddText, true},
    {"RadioButton4", "露 / 霧", kBuiltinPairs[3].baseText, kBuiltinPairs[3].oddText, true},
    {"RadioButton5", "custom setting", nullptr, nullptr, false},
}};

}  // namespace kestrune
