#include "glyph_pair.h"

namespace kestrune {

constexpr std::array<GlyphPair, 5> kGlyphPairs{{
    {"RadioButton1", "ぬ / め", "ぬ", "め", true},
    {"RadioButton2", ": / ;", ":", ";", true},
    {"RadioButton3", "I / 1", "I", "1", true},
    {"RadioButton4", "露 / 霧", "露", "霧", true},
    {"RadioButton5", "custom setting", nullptr, nullptr, false},
}};

}  // namespace kestrune
