#pragma once

#include <QFont>
#include <QImage>
#include <optional>

#include "puzzle_plan.h"
#include "text_stamp.h"

namespace kestrune {

// Both texts of a puzzle as stamps: pages drawn from them need no font, so
// they can be drawn on worker threads, where the platform may not allow text.
struct PuzzleStamps {
  TextStamp base;
  TextStamp odd;
};

// Nothing when either text cannot be stamped exactly (see TextStamp::Render).
std::optional<PuzzleStamps> MakePuzzleStamps(const PuzzleTexts& texts, const QFont& font, const QImage& pageLike);

}  // namespace kestrune
