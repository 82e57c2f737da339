#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/output_path.h"
#include "files/picture_format.h"
#include "jpeg/jpeg_encoder.h"
#include "lookalike/difficulty.h"
#include "lookalike/pair_list.h"
#include "progress.h"
#include "puzzle/page_font.h"
#include "puzzle/page_shape.h"
#include "puzzle/page_sizes.h"
#include "puzzle/puzzle_plan.h"
#include "worksheets/worksheet_settings.h"

namespace kestrune {

struct BatchOptions {
  std::int32_t count = 1;
  PageShape size = kPageSizes[0];
  PictureFormat format = PictureFormat::kJpeg;
  int quality = kJpegQuality;                                   // of JPEG pages
  PageFontChoice font;                                          // the page font unless chosen
  bool answerPages = false;                                     // an answer page beside each page
  PuzzleTexts texts;                                            // the first built-in pair unless chosen otherwise
  QString outDirectory;                                         // empty: the current directory
  QString namePrefix = QString::fromLatin1(kOutputNamePrefix);  // what the file names start with
  std::optional<std::uint32_t> seed;                            // none: from the clock
  int jobs = 1;
  std::optional<QString> keyPath;  // "-": standard output
  // With a difficulty, each page shows a pair of that tier of the characters
  // of --from (`pairsFrom` as given, for messages) instead of `texts`.
  std::optional<Difficulty> difficulty;
  QString pairsFrom;
  std::vector<char32_t> pairCharacters;
  std::optional<QString> pdfPath;     // the worksheets PDF
  WorksheetSettings worksheet;        // its paper from the locale unless chosen
  bool writePages = true;             // false: --pdf without --out, the PDF alone
  bool overwrite = false;             // replace files under the pages', key's and PDF's names
  bool checkRoom = true;              // stop before anything is written where the batch would not fit
  bool player = false;                // --html: index.html plays the pages of outDirectory
  std::optional<QString> playerFile;  // --html-file: one player with the pages inside, and no page files
  ProgressShown progress = ProgressShown::OnTerminal;
  bool quiet = false;  // no progress and no notices, only errors
};

// What --list-pairs prints: the closest pairs of a set of characters.
struct PairListOptions {
  QString from;                      // --from as given
  std::vector<char32_t> characters;  // its characters, in ascending order
  std::int32_t top = kClosestPairsListed;
  PageFontChoice font;  // the characters are drawn in
};

}  // namespace kestrune
