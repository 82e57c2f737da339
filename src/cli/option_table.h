#pragma once

#include <string>
#include <string_view>
#include <vector>

// Every option of kestrune-batch, once: the parser, --help, the man page and
// the bash completion are all made from this table.
namespace kestrune {

// What an option is read for (bits of BatchOption::uses).
enum OptionUse : unsigned {
  kForPages = 1U << 0,        // the pages run
  kForWorksheets = 1U << 1,   // --pdf
  kForPairList = 1U << 2,     // --list-pairs
  kForInformation = 1U << 3,  // --help, --version
  kForPlayer = 1U << 4,       // --html
  kForSingleFile = 1U << 5,   // --html-file
};

// What an option's value is, for the completion to offer.
enum class OptionValue {
  None,  // a switch, without a value
  Text,  // words or numbers: nothing to offer
  File,
  Directory,
  Choice,        // one of `choices`
  ChoiceOrFile,  // one of `choices`, or @ and a file
};

// Each option, by which the parser and the messages name it: never a string
// of its name. The table holds them in this order, --help's.
enum class OptionId {
  kCount,
  kSize,
  kFormat,
  kQuality,
  kFont,
  kGlyphSize,
  kAnswers,
  kPair,
  kBase,
  kOdd,
  kOut,
  kSeed,
  kJobs,
  kKey,
  kOverwrite,
  kNoRoomCheck,
  kName,
  kQuiet,
  kProgress,
  kListPairs,
  kDifficulty,
  kFrom,
  kTop,
  kPdf,
  kTitle,
  kNoAnswerSheets,
  kPaper,
  kLabels,
  kHtml,
  kHtmlFile,
  kHelp,
  kVersion,
};

// A name as the command line writes it: "-h", "--help".
std::string Spelled(const std::string& name);

struct BatchOption {
  OptionId id;
  std::vector<std::string> names;  // without dashes; a one-letter name first: "h", "help"
  std::string valueName;           // "N"; empty for a switch
  OptionValue value = OptionValue::None;
  // As --help shows it, its lines joined by '\n'; "{default}" stands where
  // `defaultValue` is said.
  std::string help;
  std::string defaultValue;  // in words; empty: none, or said by the help itself
  unsigned uses = 0;
  std::vector<std::string> choices;
  // Older names the parser still takes, which --help, the man page and the
  // completion no longer offer.
  std::vector<std::string> formerNames = {};

  const std::string& Name() const { return names.back(); }           // the long name, which messages use
  std::string Spelled() const { return kestrune::Spelled(Name()); }  // "--count"
  std::string Usage() const;                                         // "-h, --help", "--count N"
  std::string Help() const;                                          // `help` with its default in place
};

// The options in the order --help lists them, the order of OptionId.
//
// Adding an option is an OptionId and one row in BatchOptionTable()
// (option_table.cpp) plus the code in batch_arguments.cpp that reads its
// value; the parser, --help, the man page, the completion and the refusal of
// an option the action does not read follow from the row.
const std::vector<BatchOption>& BatchOptionTable();

// The row of `id`.
const BatchOption& Option(OptionId id);

// "--count": how messages name the option of `id`.
std::string Spelled(OptionId id);

// What --help and the man page say around the options, one paragraph each,
// wrapped as --help shows them.
namespace batch_help {

inline constexpr char kSummary[] =
    "Makes find-the-odd-one puzzle pages as JPEG or PNG files, the same pages as\n"
    "the Kestrune window, and optionally an answer key saying where each odd cell\n"
    "is, printable worksheets and a player for the browser.";

inline constexpr char kFileNames[] =
    "One page is named kestrune<month><day><hour><minute><second>.jpg from the\n"
    "local time at the start; with several pages a counter goes before .jpg\n"
    "(kestrune0303090507-0001.jpg, ...). Without --overwrite nothing is replaced:\n"
    "if any page's name of that second is taken, the batch takes the first later\n"
    "second whose names are all free and says so; if the key's, the PDF's or the\n"
    "player's name is taken, nothing is made (status 2); a page whose name another\n"
    "program takes meanwhile fails the batch (status 1). Texts that make no puzzle\n"
    "are refused: empty, the same, drawn alike, or too wide for a cell to fit.\n"
    "Ctrl-C (SIGINT) or SIGTERM stops after the pages in hand, writes the key for\n"
    "the pages made and exits with 130 or 143. Progress goes to standard error when\n"
    "it is a terminal. PNG pages end in .png, and an answer page (--answers)\n"
    "has -answer before the extension.";

// The man page's EXAMPLES: what a command does, and the command, its lines
// joined by " \\\n" as a shell takes them.
struct Example {
  const char* what;
  const char* command;
};
inline constexpr Example kExamples[] = {
    {"Twenty pages of the pair ro-kiri, 768 pixels a side, in ~/psp with their answer key; the seed makes the "
     "same pages again:",
     "kestrune-batch --count 20 --size 768 --pair ro-kiri --seed 42 \\\n    --out ~/psp --key ~/psp/key.csv"},
    {"Ten PNG pages shaped for a phone held upright, each with its answer page beside it:",
     "kestrune-batch --count 10 --size 1080x1920 --glyph-size 32 \\\n    --format png --answers --out ~/phone"},
    {"Twenty pages of hard kanji pairs, in the current directory:",
     "kestrune-batch --count 20 --difficulty hard --from kanji --key key.csv"},
    {"Printable worksheets only, a sheet for each puzzle and then the answer sheets:",
     "kestrune-batch --pdf drill.pdf --count 20 --pair ro-kiri --seed 42"},
    {"The pages in ~/play with an index.html that plays them in a browser, offline:",
     "kestrune-batch --html ~/play --count 20 --pair ro-kiri"},
    {"The five kanji pairs most alike in the page font:", "kestrune-batch --list-pairs --from kanji --top 5"},
};

}  // namespace batch_help

std::string BatchHelp();  // --help

}  // namespace kestrune
