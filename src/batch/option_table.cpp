/*
 * Describes each command-line option once, as a row of a table with its names, its value, its
 * help, its default, the uses it belongs to and the values to choose from, and builds the --help
 * text from these rows. Limits, choices and many defaults come from the constants and tables of
 * the code that works with them, so the help follows when those change. The table is made once,
 * when first asked for, and shared from then on; the help goes through it in order, with an
 * option's usage on the left and its text, the default filled in, on the right.
 */
#include "option_table.h"

#include <cstddef>

#include "batch_messages.h"
#include "batch_options.h"
#include "lookalike/character_sets.h"
#include "lookalike/difficulty.h"
#include "picture_format.h"
#include "player/player_page.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/jpeg/jpeg_encoder.h"
#include "puzzle/output_path.h"
#include "puzzle/page_font.h"
#include "puzzle/page_shape.h"
#include "puzzle/page_sizes.h"
#include "worksheets/paper.h"
#include "worksheets/sheet_texts.h"

namespace kestrune {

namespace {

namespace text = batch_messages;

// Stands in a row's help where its default belongs; BatchOption::Help puts the default there.
constexpr std::string_view kDefaultMark = "{default}";
// Two spaces and the longest usages here, such as "--glyph-size PX", take 17 characters, which
// leaves two before the help.
constexpr std::size_t kHelpColumn = 19;  // where the help of every option starts

// How many pairs each --from set has in each tier, as the page font ranks
// them (a test counts them again).
constexpr char kTierSizes[] = "hiragana 79, 3, 23; katakana 411, 21, 20;\nkanji 653, 139, 25; latin 353, 94, 10";

// Works for any table with a size() whose entries have a `name`; the names are copied in the
// table's order.
template <typename Table>
std::vector<std::string> NamesOf(const Table& table) {
  std::vector<std::string> names;
  names.reserve(table.size());
  for (const auto& entry : table) names.emplace_back(entry.name);
  return names;
}

// The sizes are plain numbers without a `name`, so NamesOf cannot list them.
std::vector<std::string> PageSizeNames() {
  std::vector<std::string> names;
  names.reserve(kPageSizes.size());
  for (const std::int32_t size : kPageSizes) names.push_back(std::to_string(size));
  return names;
}

// The pairs, two to a line: "nu-me (ぬ/め, default), colon (:/;),".
std::string PairHelp() {
  std::string help;
  // The first pair is marked as the default here, so the help of --pair needs no {default}; its
  // row must go on naming kBuiltinPairs[0] as the default for the two to agree.
  for (std::size_t i = 0; i < kBuiltinPairs.size(); ++i) {
    const BuiltinPair& pair = kBuiltinPairs[i];
    help += std::string(pair.name) + " (" + pair.baseText + "/" + pair.oddText + (i == 0 ? ", default)" : ")");
    // After pair 0 comes a comma and a space, after pair 1 a comma and a new line, and so on; the
    // last pair gets neither, as the row's help ends there.
    if (i + 1 < kBuiltinPairs.size()) help += i % 2 == 1 ? ",\n" : ", ";
  }
  return help;
}

// The order of the rows is the order of the help. Where a default is the first entry of a table
// (formats, pairs, character sets), reordering that table changes the default the help tells. The
// list a row ends with need not hold every value its help allows: --size lists only the square
// sizes of kPageSizes though WxH is described too, and --from lists the sets but not @FILE.
std::vector<BatchOption> MakeTable() {
  using enum OptionValue;
  // For options that matter whether the puzzles go into page files or onto worksheets, such as
  // --seed; one for page files alone, such as --quality, has kForPages only.
  constexpr unsigned kForPuzzles = kForPages | kForWorksheets;
  return {
      {{"count"},
       "N",
       Text,
       "pages to make (default {default})",
       std::to_string(BatchOptions{}.count),
       kForPuzzles,
       {}},
      {{"size"},
       "S",
       Choice,
       "page size in pixels: N for a square or WxH (1080x1920), each\nside " + std::to_string(kSmallestPageSide) +
           " to " + std::to_string(kLargestPageSide) + "; the window's are " + text::PageSizeList() +
           "\n(default {default})",
       BatchOptions{}.size.Text().toStdString(),
       kForPuzzles,
       PageSizeNames()},
      {{"format"},
       "F",
       Choice,
       "page files: " + text::PictureFormatList() +
           " (default {default}); PNG pages are\n1-bit grey in black and white, 8-bit grey with greys, RGB\nin colour",
       kPictureFormats[0].name,
       kForPages,
       NamesOf(kPictureFormats)},
      {{"quality"},
       "Q",
       Text,
       "JPEG quality " + std::to_string(kLowestJpegQuality) + " to " + std::to_string(kHighestJpegQuality) +
           " (default {default}), libjpeg's scale",
       std::to_string(kJpegQuality),
       kForPages,
       {}},
      {{"font"},
       "FAMILY",
       Text,
       "draw the texts in this installed font family, anti-aliased in\ngrey (default: {default}, black and white)",
       kFallbackPageFontFamily,
       kForPuzzles | kForPairList,
       {}},
      {{"glyph-size"},
       "PX",
       Text,
       "the font's pixel size, " + std::to_string(kSmallestGlyphSize) + " to " + std::to_string(kLargestGlyphSize) +
           " (default {default})",
       std::to_string(PageFontPixelSize(false, 96)),
       kForPuzzles | kForPairList,
       {}},
      {{"answers"},
       {},
       None,
       "beside each page its answer page, the odd cell circled in\nred: the page's name with -answer before the "
       "extension",
       {},
       kForPages,
       {}},
      {{"pair"},
       "P",
       Choice,
       "built-in pair: " + PairHelp(),
       kBuiltinPairs[0].name,
       kForPuzzles,
       NamesOf(kBuiltinPairs)},
      {{"base"}, "TEXT", Text, "custom base text, with --odd instead of --pair", {}, kForPuzzles, {}},
      {{"odd"}, "TEXT", Text, "custom odd text, with --base", {}, kForPuzzles, {}},
      {{"out"},
       "DIR",
       Directory,
       "directory for the pages, made with its parents when missing\n(default: {default})",
       "the current one",
       kForPages,
       {}},
      {{"seed"},
       "S",
       Text,
       "random seed 0..4294967295 (default: {default});\nthe same seed, size and pair give the same pages",
       "from the clock",
       kForPuzzles,
       {}},
      {{"jobs"},
       "J",
       Text,
       "pages made at once (default, and at most: {default}; more would only wait for each other)",
       "the number of\ncores",
       kForPages,
       {}},
      {{"key"},
       "FILE",
       File,
       "write the answer key as CSV to FILE ('-': standard output;\na FIFO or a device of yours is written into)",
       {},
       kForPuzzles,
       {}},
      {{"overwrite"},
       {},
       None,
       "replace files already under the names of the pages, the key\nor the PDF",
       {},
       kForPuzzles,
       {}},
      {{"no-room-check"},
       {},
       None,
       "write even where the free space looks too small for the batch\n(a compressing file system, or room made "
       "meanwhile)",
       {},
       kForPuzzles | kForPlayer,
       {}},
      {{"name"},
       "PREFIX",
       Text,
       "start the pages' names with PREFIX instead of {default} (a\npart of a file name: not empty, no '/')",
       kOutputNamePrefix,
       kForPages | kForPlayer,
       {}},
      {{"quiet"}, {}, None, "say nothing but errors: no progress, no notices", {}, kForPuzzles | kForPlayer, {}},
      {{"progress"},
       {},
       None,
       "show progress also when standard error is not a terminal",
       {},
       kForPuzzles | kForPlayer,
       {}},
      {{"list-pairs"},
       {},
       None,
       "make no pages but print, as CSV, the pairs of characters\ndrawn most alike in the page font: base, odd, the "
       "pixels\nthey differ in (fewest first), and their code points",
       {},
       kForPairList,
       {}},
      {{"difficulty"},
       "D",
       Choice,
       "each page shows a pair of the characters of --from drawn\nat random from those differing in so many "
       "pixels:\n" +
           text::DifficultyList() +
           ", half that\nfor half-width characters. No pair repeats before the tier\nis used up (a shuffle "
           "from the seed). Pairs in easy, medium,\nhard: " +
           kTierSizes,
       {},
       kForPuzzles,
       NamesOf(kDifficulties)},
      {{"from"},
       "SET",
       ChoiceOrFile,
       "the characters of --list-pairs and --difficulty: one of\n" + text::CharacterSetList() +
           " (default\n{default}), @FILE being the characters of a UTF-8 file",
       kCharacterSets[0].name,
       kForPuzzles | kForPairList,
       NamesOf(kCharacterSets)},
      {{"top"},
       "N",
       Text,
       "how many pairs --list-pairs prints (default {default})",
       std::to_string(PairListOptions{}.top),
       kForPairList,
       {}},
      {{"pdf"},
       "FILE",
       File,
       "write printable worksheets to FILE: a sheet for each puzzle,\nthen answer sheets; without --out, only the "
       "PDF is written",
       {},
       kForWorksheets,
       {}},
      {{"title"},
       "TEXT",
       Text,
       "the title of the worksheets and the player (default\n\"{default}\"; on sheets in Japanese labels \"" +
           std::string(sheet_texts::WordsOf(sheet_texts::Language::Japanese).defaultTitle) + "\")",
       sheet_texts::WordsOf(sheet_texts::Language::English).defaultTitle,
       kForWorksheets | kForPlayer,
       {}},
      {{"no-answers"}, {}, None, "leave the answer sheets out of the PDF", {}, kForWorksheets, {}},
      {{"paper"},
       "P",
       Choice,
       text::PaperNameList() + " (default: {default})",
       "the locale's paper, for one not installed its territory's",
       kForWorksheets,
       NamesOf(kPapers)},
      {{"labels"},
       "L",
       Choice,
       "the language of the printed words: " + text::LabelsNameList() + "\n(default: {default})",
       "Japanese when the locale's messages are, else English",
       kForWorksheets,
       NamesOf(sheet_texts::kLanguages)},
      {{"html"},
       "DIR",
       Directory,
       "make the pages in DIR, as --out does, with an index.html\nthat plays them in a browser, offline (at most "
       "{default} pages)",
       std::to_string(kMostPlayerPages),
       kForPlayer,
       {}},
      {{"h", "help"}, {}, None, "show this help", {}, kForInformation, {}},
      {{"version"}, {}, None, "show the version", {}, kForInformation, {}},
  };
}

}  // namespace

// A name of one letter takes one dash and a longer one two: "h" gives "-h", "help" gives "--help".
std::string Spelled(const std::string& name) { return (name.size() == 1 ? "-" : "--") + name; }

// The names as they are typed, then what stands for the value: "-h, --help" for two names without
// a value, "--count N" for one with it.
std::string BatchOption::Usage() const {
  std::string usage;
  for (const std::string& name : names) {
    if (!usage.empty()) usage += ", ";
    usage += Spelled(name);
  }
  if (!valueName.empty()) usage += " " + valueName;
  return usage;
}

std::string BatchOption::Help() const {
  std::string filled = help;
  // Only the first mark is filled in, so a help text can hold one. A text without a mark is
  // returned as it is, even where the row has a default.
  if (const std::size_t mark = filled.find(kDefaultMark); mark != std::string::npos) {
    filled.replace(mark, kDefaultMark.size(), defaultValue);
  }
  return filled;
}

const std::vector<BatchOption>& BatchOptionTable() {
  // Made on the first call, which C++ keeps to one thread while others wait, and not among the
  // globals, whose order across source files is not fixed. The reference stays good until the
  // program ends, so callers may keep pointers into the table.
  static const std::vector<BatchOption> table = MakeTable();
  return table;
}

std::string BatchHelp() {
  std::string help = std::string("Usage: ") + text::kProgramName + " [options]\n" + batch_help::kSummary + "\n\n";
  const std::string indent(kHelpColumn, ' ');
  for (const BatchOption& option : BatchOptionTable()) {
    // The width is counted in bytes, which matches the columns only while names and value names
    // are ASCII.
    std::string line = "  " + option.Usage();
    // A name too long for its column puts its help on the next line.
    if (line.size() < kHelpColumn) {
      // A usage of at most 18 characters with its two leading spaces comes here, so at least one
      // space parts it from its help.
      line.resize(kHelpColumn, ' ');
    } else {
      line += "\n" + indent;
    }
    // The default is already filled in here, so a line break inside it, as in "the number
    // of\ncores", is indented like those of the help itself. Going byte by byte does not split the
    // kana of the pairs, since no byte of a longer UTF-8 character equals a line feed.
    for (const char c : option.Help()) line += c == '\n' ? "\n" + indent : std::string(1, c);
    help += line + "\n";
  }
  // Each option has ended its own line, so the line feed put first leaves an empty line before the
  // notes on file names.
  return help + "\n" + batch_help::kFileNames + "\n\nExit status: " + batch_help::kExitStatus + "\n";
}

}  // namespace kestrune
