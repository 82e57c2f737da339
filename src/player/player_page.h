#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/grid_layout.h"
#include "puzzle/puzzle_plan.h"

namespace kestrune {

// The most pages one player holds: its key is part of the page, read whole
// by the browser.
constexpr std::int32_t kMostPlayerPages = 10000;

// One page as the player shows and checks it.
struct PlayerPage {
  QString file;  // the page's file name, in the player's folder
  std::int32_t width = 0;
  std::int32_t height = 0;
  PuzzleTexts texts;
  GridLayout layout;
  std::optional<CellPosition> oddCell;  // none on a page without cells
};

struct PlayerContent {
  QString title;
  std::vector<PlayerPage> pages;
};

}  // namespace kestrune
