#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "puzzle/puzzle_plan.h"

namespace kestrune {

// The most pages one player holds: its key is part of the page, read whole
// by the browser.
constexpr std::int32_t kMostPlayerPages = 10000;

// The most bytes one single-file player may take, pages included: about what
// a phone's browser still opens and a chat app still sends as one file.
constexpr qint64 kMostSingleFilePlayerBytes = qint64{128} << 20;

// A page's picture carried inside the player, as a data: URI carries it.
struct EmbeddedPicture {
  const char* mediaType = nullptr;  // "image/png", "image/jpeg"
  QByteArray bytes;
};

// One page as the player shows and checks it.
struct PlayerPage {
  QString file;  // the page's file name, in the player's folder, or as the single file names it
  std::int32_t width = 0;
  std::int32_t height = 0;
  PuzzleTexts texts;
  PuzzlePlan plan;
  EmbeddedPicture picture;  // none (no bytes) when the page is a file beside the player
};

struct PlayerContent {
  QString title;
  QString language;  // the player's words: "en" or "ja", as a lang attribute names them
  std::vector<PlayerPage> pages;
  bool selfContained = false;  // every page's picture inside, none beside
};

}  // namespace kestrune
