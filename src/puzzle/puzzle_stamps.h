#pragma once

#include <QFont>
#include <QImage>
#include <optional>

#include "grid_layout.h"
#include "puzzle_plan.h"
#include "text_stamp.h"

namespace kestrune {

// Both texts of a puzzle as stamps: pages drawn from them need no font, so
// they can be drawn on worker threads, where the platform may not allow text.
struct PuzzleStamps {
  TextStamp base;
  TextStamp odd;

  bool IsGrey() const { return base.IsGrey() || odd.IsGrey(); }
};

// Nothing when either text cannot be stamped exactly (see TextStamp::Render).
std::optional<PuzzleStamps> MakePuzzleStamps(const PuzzleTexts& texts, const QFont& font, const QImage& pageLike,
                                             TextStamp::Shades shades = TextStamp::Shades::kBlackOnly);

// Whether, in a grid of `cells`, the ink of one cell meets another's on a
// pixel where either is grey: drawText blends the later over the earlier
// there, which ANDing stamps does not give. Black on black is the same
// either way.
bool GreyInkMeets(const PuzzleStamps& stamps, const GridLayout& cells);

}  // namespace kestrune
