#pragma once

#include <QString>
#include <vector>

#include "batch_plan.h"
#include "batch_runner.h"
#include "files/output_file.h"
#include "files/safe_file.h"
#include "player/player_page.h"

namespace kestrune {

// The player's file in the pages' directory.
QString BatchPlayerPath(const QString& directory);

// What the player says and in which words: its title, and the language of
// --labels by the name it takes ("en", "ja").
struct PlayerWords {
  QString title;
  QString language;
};

// The player (index.html) of the pages `made` saved, as WriteBatchPlayer writes it.
QByteArray BatchPlayerDocument(const BatchPlan& plan, const PagesMade& made, const PlayerWords& words);

// Writes the player (index.html) of the pages `made` saved into `file` (made
// in the pages' directory, held open) and commits it.
void WriteBatchPlayer(SafeFile& file, const BatchPlan& plan, const PagesMade& made, const PlayerWords& words);

// Writes into `file` the single-file player of the pages `made`, with their
// `pictures` inside, and finishes it.
void WriteSingleFilePlayer(OutputFile& file, const BatchPlan& plan, const PagesMade& made,
                           std::vector<EmbeddedPicture>& pictures, const PlayerWords& words);

}  // namespace kestrune
