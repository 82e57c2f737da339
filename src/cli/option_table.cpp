/*
 * Keeps one row of data for each command-line option and lays those rows out as the text of
 * --help. MakeTable() writes the rows, taking most limits, defaults and choice names from the
 * constants and default-made structs of other modules, so that the texts follow a change there.
 * BatchOptionTable() builds the rows on the first call, checks their order and keeps them;
 * Option() then finds a row by using its OptionId as an index, which works only while the rows
 * stand in the order of the enum. Usage() and Help() turn a row into its two pieces of text, and
 * BatchHelp() sets them in columns.
 */
#include "option_table.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "batch/batch_options.h"
#include "choice_lists.h"
#include "exit_status.h"
#include "files/output_path.h"
#include "files/picture_format.h"
#include "jpeg/jpeg_encoder.h"
#include "lookalike/character_sets.h"
#include "lookalike/difficulty.h"
#include "player/player_page.h"
#include "program_name.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_font.h"
#include "puzzle/page_shape.h"
#include "puzzle/page_sizes.h"
#include "worksheets/paper.h"
#include "worksheets/sheet_texts.h"

namespace kestrune {

namespace {

// BatchOption::Help() looks for exactly this text in a row's help, so a row that spells the mark
// otherwise would show it to the user unfilled.
constexpr std::string_view kDefaultMark = "{default}";
constexpr std::size_t kHelpWidth = 76;  // the longest line of --help's paragraphs

// `text` in lines of at most kHelpWidth, broken at spaces.
std::string Wrapped(const std::string& text) {
  // Each break overwrites a space with a newline, so `wrapped` keeps the length of `text`, and
  // lineStart and lastSpace are places in it. A newline already in `text` does not begin a new
  // count, so the input should be a single unbroken paragraph.
  std::string wrapped;
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') lastSpace = wrapped.size();
    wrapped += text[i];
    // The test runs after the character is added, so a line of 76 is still left alone. With the
    // last space at place 70, the character at place 76 makes the length 77: place 70 becomes the
    // newline and the next line starts at 71 with 6 characters already in it. A word longer than
    // the limit has no space to break at and stays whole until the space after it.
    if (wrapped.size() - lineStart > kHelpWidth && lastSpace != std::string::npos && lastSpace > lineStart) {
      wrapped[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      // The space just used was the latest one, so the new line holds none yet. Keeping the old
      // place would point before lineStart.
      lastSpace = std::string::npos;
    }
  }
  return wrapped;
}
constexpr std::size_t kHelpColumn = 19;  // where the help of every option starts

// How many pairs each --from set has in each tier, as the page font ranks
// them (a test counts them again).
constexpr char kTierSizes[] = "hiragana 79, 3, 23; katakana 411, 21, 20;\nkanji 653, 139, 25; latin 353, 94, 10";

template <typename Table>
std::vector<std::string> NamesOf(const Table& table) {
  // Takes any table that has size(), can be iterated and whose entries have a `name` a std::string
  // can be made from. The order of the table is kept, so the choices of an option are offered in
  // the order of its entries.
  std::vector<std::string> names;
  names.reserve(table.size());
  for (const auto& entry : table) names.emplace_back(entry.name);
  return names;
}

// These sizes are what the completion offers and not the whole of what --size takes:
// page_choices::Size() accepts any side within the limits, and WxH as well.
std::vector<std::string> PageSizeNames() {
  std::vector<std::string> names;
  names.reserve(kPageSizes.size());
  for (const std::int32_t size : kPageSizes) names.push_back(std::to_string(size));
  return names;
}

// The pairs, two to a line: "nu-me (ぬ/め, default), colon (:/;),".
std::string PairHelp() {
  // The first pair is marked as the default here, which agrees with the --pair row giving
  // kBuiltinPairs[0] as its default; moving another pair to the front changes both.
  std::string help;
  for (std::size_t i = 0; i < kBuiltinPairs.size(); ++i) {
    const BuiltinPair& pair = kBuiltinPairs[i];
    help += std::string(pair.name) + " (" + pair.baseText + "/" + pair.oddText + (i == 0 ? ", default)" : ")");
    // Pairs at odd places end a line: after place 0 comes a comma and a space, after place 1 a
    // comma and a newline, after place 2 a space again. The last pair gets neither, so the help
    // ends without a comma.
    if (i + 1 < kBuiltinPairs.size()) help += i % 2 == 1 ? ",\n" : ", ";
  }
  return help;
}

// Runs once, from BatchOptionTable(), which refuses the result when a row is out of place.
std::vector<BatchOption> MakeTable() {
  using enum OptionValue;
  // The three uses that most options of puzzle making share. An option with a narrower set is read
  // for less: --quality leaves out kForWorksheets, and --answers has kForPages alone.
  constexpr unsigned kForPuzzles = kForPages | kForWorksheets | kForSingleFile;
  // The values of a row follow the order of BatchOption's fields: id, names, value name, kind of
  // value, help, default, uses, choices. Only --no-answer-sheets goes on to the former names. Line
  // breaks in the help are placed by hand, and a default may carry one too: --jobs has "the number
  // of\ncores", which breaks the line inside the filled-in text. The default's place also serves
  // for a limit, as in --html, where "at most {default} pages" is filled with kMostPlayerPages,
  // and in --html-file, where the shift by 20 turns bytes into MiB. A default whose help has no
  // mark, as in --pair, is not shown by Help().
  return {
      {OptionId::kCount,
       {"count"},
       "N",
       Text,
       "pages to make (default {default})",
       std::to_string(BatchOptions{}.count),
       kForPuzzles,
       {}},
      {OptionId::kSize,
       {"size"},
       "S",
       Choice,
       "page size in pixels: N for a square or WxH (1080x1920), each\nside " + std::to_string(kSmallestPageSide) +
           " to " + std::to_string(kLargestPageSide) + "; the window's are " + choice_lists::PageSizeList() +
           "\n(default {default})",
       BatchOptions{}.size.Text().toStdString(),
       kForPuzzles,
       PageSizeNames()},
      {OptionId::kFormat,
       {"format"},
       "F",
       Choice,
       "page files: " + choice_lists::PictureFormatList() +
           " (default {default}); PNG pages are\n1-bit grey in black and white, 8-bit grey with greys, RGB\nin colour",
       kPictureFormats[0].name,
       kForPages,
       NamesOf(kPictureFormats)},
      {OptionId::kQuality,
       {"quality"},
       "Q",
       Text,
       "JPEG quality " + std::to_string(kLowestJpegQuality) + " to " + std::to_string(kHighestJpegQuality) +
           " (default {default}), libjpeg's scale",
       std::to_string(kJpegQuality),
       kForPages | kForSingleFile,
       {}},
      {OptionId::kFont,
       {"font"},
       "FAMILY",
       Text,
       "draw the texts in this installed font family, anti-aliased in\ngrey (default: {default}, black and white)",
       kFallbackPageFontFamily,
       kForPuzzles | kForPairList,
       {}},
      {OptionId::kGlyphSize,
       {"glyph-size"},
       "PX",
       Text,
       "the font's pixel size, " + std::to_string(kSmallestGlyphSize) + " to " + std::to_string(kLargestGlyphSize) +
           " (default {default})",
       std::to_string(PageFontPixelSize(false, kStandardDpi)),
       kForPuzzles | kForPairList,
       {}},
      {OptionId::kAnswers,
       {"answers"},
       {},
       None,
       "beside each page its answer page, the odd cell circled in\nred: the page's name with -answer before the "
       "extension",
       {},
       kForPages,
       {}},
      {OptionId::kPair,
       {"pair"},
       "P",
       Choice,
       "built-in pair: " + PairHelp(),
       kBuiltinPairs[0].name,
       kForPuzzles,
       NamesOf(kBuiltinPairs)},
      {OptionId::kBase, {"base"}, "TEXT", Text, "custom base text, with --odd instead of --pair", {}, kForPuzzles, {}},
      {OptionId::kOdd, {"odd"}, "TEXT", Text, "custom odd text, with --base", {}, kForPuzzles, {}},
      {OptionId::kOut,
       {"out"},
       "DIR",
       Directory,
       "directory for the pages, made with its parents when missing\n(default: {default})",
       "the current one",
       kForPages,
       {}},
      {OptionId::kSeed,
       {"seed"},
       "S",
       Text,
       "random seed 0.." + std::to_string(std::numeric_limits<std::uint32_t>::max()) +
           " (default: {default});\nthe same seed, size and pair give the same pages",
       "from the clock",
       kForPuzzles,
       {}},
      {OptionId::kJobs,
       {"jobs"},
       "J",
       Text,
       "pages made at once (default, and at most: {default}; more would only wait for each other)",
       "the number of\ncores",
       kForPuzzles,
       {}},
      {OptionId::kKey,
       {"key"},
       "FILE",
       File,
       "write the answer key as CSV to FILE ('-': standard output;\na FIFO or a device of yours is written into)",
       {},
       kForPuzzles,
       {}},
      {OptionId::kOverwrite,
       {"overwrite"},
       {},
       None,
       "replace files already under the names of the pages, the key,\nthe PDF or the player",
       {},
       kForPuzzles,
       {}},
      {OptionId::kNoRoomCheck,
       {"no-room-check"},
       {},
       None,
       "write even where the free space looks too small for the batch\n(a compressing file system, or room made "
       "meanwhile)",
       {},
       kForPuzzles | kForPlayer,
       {}},
      {OptionId::kName,
       {"name"},
       "PREFIX",
       Text,
       "start the pages' names with PREFIX instead of {default} (a\npart of a file name: not empty, no '/')",
       kOutputNamePrefix,
       kForPages | kForPlayer | kForSingleFile,
       {}},
      {OptionId::kQuiet,
       {"quiet"},
       {},
       None,
       "say nothing but errors: no progress, no notices",
       {},
       kForPuzzles | kForPlayer,
       {}},
      {OptionId::kProgress,
       {"progress"},
       {},
       None,
       "show progress also when standard error is not a terminal",
       {},
       kForPuzzles | kForPlayer,
       {}},
      {OptionId::kListPairs,
       {"list-pairs"},
       {},
       None,
       "make no pages but print, as CSV, the pairs of characters\ndrawn most alike in the page font: base, odd, the "
       "pixels\nthey differ in (fewest first), and their code points",
       {},
       kForPairList,
       {}},
      {OptionId::kDifficulty,
       {"difficulty"},
       "D",
       Choice,
       "each page shows a pair of the characters of --from drawn\nat random from those differing in so many "
       "pixels:\n" +
           choice_lists::DifficultyList() +
           ", half that\nfor half-width characters. No pair repeats before the tier\nis used up (a shuffle "
           "from the seed). Pairs in easy, medium,\nhard: " +
           kTierSizes,
       {},
       kForPuzzles,
       NamesOf(kDifficulties)},
      {OptionId::kFrom,
       {"from"},
       "SET",
       ChoiceOrFile,
       "the characters of --list-pairs and --difficulty: one of\n" + choice_lists::CharacterSetList() +
           " (default\n{default}), @FILE being the characters of a UTF-8 file",
       kCharacterSets[0].name,
       kForPuzzles | kForPairList,
       NamesOf(kCharacterSets)},
      {OptionId::kTop,
       {"top"},
       "N",
       Text,
       "how many pairs --list-pairs prints (default {default})",
       std::to_string(PairListOptions{}.top),
       kForPairList,
       {}},
      {OptionId::kPdf,
       {"pdf"},
       "FILE",
       File,
       "write printable worksheets to FILE: a sheet for each puzzle,\nthen answer sheets; without --out, only the "
       "PDF is written",
       {},
       kForWorksheets,
       {}},
      {OptionId::kTitle,
       {"title"},
       "TEXT",
       Text,
       "the title of the worksheets and the player (default\n\"{default}\"; on sheets in Japanese labels \"" +
           std::string(sheet_texts::WordsOf(sheet_texts::Language::Japanese).defaultTitle) + "\")",
       sheet_texts::WordsOf(sheet_texts::Language::English).defaultTitle,
       kForWorksheets | kForPlayer | kForSingleFile,
       {}},
      {OptionId::kNoAnswerSheets,
       {"no-answer-sheets"},
       {},
       None,
       "leave the answer sheets out of the PDF",
       {},
       kForWorksheets,
       {},
       {"no-answers"}},
      {OptionId::kPaper,
       {"paper"},
       "P",
       Choice,
       choice_lists::PaperNameList() + " (default: {default})",
       "the locale's paper, for one not installed its territory's",
       kForWorksheets,
       NamesOf(kPapers)},
      {OptionId::kLabels,
       {"labels"},
       "L",
       Choice,
       "the language of the worksheets' and the player's words:\n" + choice_lists::LabelsNameList() +
           " (default: {default})",
       "Japanese when the locale's messages are, else\nEnglish",
       kForWorksheets | kForPlayer | kForSingleFile,
       NamesOf(sheet_texts::kLanguages)},
      {OptionId::kHtml,
       {"html"},
       "DIR",
       Directory,
       "make the pages in DIR, as --out does, with an index.html\nthat plays them in a browser, offline (at most "
       "{default} pages)",
       std::to_string(kMostPlayerPages),
       kForPlayer,
       {}},
      {OptionId::kHtmlFile,
       {"html-file"},
       "FILE",
       File,
       "make no page files but FILE, one player with every page inside\n(1-bit PNG where the pages are black and "
       "white, else JPEG),\nto send as one file (at most {default})",
       std::to_string(kMostSingleFilePlayerBytes >> 20) + " MiB",
       kForSingleFile,
       {}},
      {OptionId::kHelp, {"h", "help"}, {}, None, "show this help", {}, kForInformation, {}},
      {OptionId::kVersion, {"version"}, {}, None, "show the version", {}, kForInformation, {}},
  };
}

}  // namespace

// Expects the name without dashes, as the table stores it: "h" becomes "-h" and "help" becomes
// "--help".
std::string Spelled(const std::string& name) { return (name.size() == 1 ? "-" : "--") + name; }

// Former names are left out, since only `names` is read. A switch has an empty value name and so
// ends after its last spelling.
std::string BatchOption::Usage() const {
  std::string usage;
  for (const std::string& name : names) {
    if (!usage.empty()) usage += ", ";
    // The namespace is needed: inside the class, the member Spelled(), which takes no argument,
    // hides the free functions of that name.
    usage += kestrune::Spelled(name);
  }
  if (!valueName.empty()) usage += " " + valueName;
  return usage;
}

std::string BatchOption::Help() const {
  // Works on a copy, because the table is shared and const and its mark must still be there for
  // the next call.
  std::string filled = help;
  // Only the first mark is filled, so a help text can say its default once. Without a mark the
  // text comes back unchanged, whatever defaultValue holds.
  if (const std::size_t mark = filled.find(kDefaultMark); mark != std::string::npos) {
    filled.replace(mark, kDefaultMark.size(), defaultValue);
  }
  return filled;
}

const std::vector<BatchOption>& BatchOptionTable() {
  // A local static is built on first use and by one thread only, and the reference returned stays
  // good while the program runs. If the check throws, nothing is kept and the next call builds the
  // table again.
  static const std::vector<BatchOption> table = [] {
    std::vector<BatchOption> rows = MakeTable();
    // Option() finds a row by its place: a row out of order is the table's mistake.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // With the rows of --size and --format exchanged, place 1 would hold kFormat, whose number
      // is 2, and the error would name --format. A row left out in the middle is found the same
      // way, by the row that has moved into its place.
      if (static_cast<std::size_t>(rows[i].id) != i)
        throw std::logic_error("option --" + rows[i].Name() + " is out of order");
    }
    return rows;
  }();
  return table;
}

// at() throws std::out_of_range for an id past the last row instead of reading beyond the table.
const BatchOption& Option(OptionId id) { return BatchOptionTable().at(static_cast<std::size_t>(id)); }

// Uses the last of the option's names, so kHelp gives "--help" and not "-h".
std::string Spelled(OptionId id) { return Option(id).Spelled(); }

std::string BatchHelp() {
  std::string help = std::string("Usage: ") + kProgramName + " [options]\n" + batch_help::kSummary + "\n\n";
  const std::string indent(kHelpColumn, ' ');
  for (const BatchOption& option : BatchOptionTable()) {
    // Two spaces and the usage must leave at least one column free before the help. "  --html-file
    // FILE" has 18 characters and fits with a single space; "  --no-answer-sheets" has 20 and
    // sends its help to the next line.
    std::string line = "  " + option.Usage();
    // A name too long for its column puts its help on the next line.
    if (line.size() < kHelpColumn) {
      line.resize(kHelpColumn, ' ');
    } else {
      line += "\n" + indent;
    }
    // Each newline in the help is followed by the indent, so that later lines start in the same
    // column as the first. Copying byte by byte keeps the Japanese texts of the pairs whole, since
    // no byte of a longer UTF-8 character equals a newline.
    for (const char c : option.Help()) line += c == '\n' ? "\n" + indent : std::string(1, c);
    help += line + "\n";
  }
  // Only the exit status sentence is wrapped here; the summary and the file names paragraph
  // already carry their own line breaks.
  return help + "\n" + batch_help::kFileNames + "\n\n" + Wrapped("Exit status: " + ExitStatusSentence()) + "\n";
}

}  // namespace kestrune
