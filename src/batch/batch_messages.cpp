#include "batch_messages.h"

#include <vector>

#include "batch_options.h"
#include "character_sets.h"
#include "paper.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_sizes.h"
#include "sheet_texts.h"

namespace kestrune::batch_messages {

namespace {

// Appended in place: GCC 12 reports a false -Wrestrict on "'" + std::string in optimised builds.
std::string Quoted(const QString& value) { return std::string(1, '\'').append(value.toStdString()).append(1, '\''); }

// "a, b, c or d".
std::string EnglishList(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += i + 1 == items.size() ? " or " : ", ";
    list += items[i];
  }
  return list;
}

// The entries of a table of choices as `describe` puts each, and then
// `last` where given, as an English list.
template <typename Table, typename Describe>
std::string ListOf(const Table& table, const Describe& describe, const char* last = nullptr) {
  std::vector<std::string> items;
  items.reserve(table.size() + 1);
  for (const auto& entry : table) items.push_back(describe(entry));
  if (last != nullptr) items.emplace_back(last);
  return EnglishList(items);
}

std::string NameOf(const auto& entry) { return entry.name; }

std::string PageSizeList() {
  return ListOf(kPageSizes, [](std::int32_t size) { return std::to_string(size); });
}

std::string PairNameList() { return ListOf(kBuiltinPairs, NameOf<BuiltinPair>); }
std::string PaperNameList() { return ListOf(kPapers, NameOf<Paper>); }

// "hiragana, katakana, kanji, latin or @FILE".
std::string CharacterSetList() { return ListOf(kCharacterSets, NameOf<CharacterSet>, "@FILE"); }

// "easy (20-30), medium (10-19) or hard (1-9)".
std::string DifficultyList() {
  return ListOf(kDifficulties, [](const Difficulty& difficulty) {
    return std::string(difficulty.name) + " (" + std::to_string(difficulty.fewest) + "-" +
           std::to_string(difficulty.most) + ")";
  });
}

// The pairs for --help, two to a line: "nu-me (ぬ/め, default), colon (:/;),".
std::string PairHelp(const char* indent) {
  std::string help;
  for (std::size_t i = 0; i < kBuiltinPairs.size(); ++i) {
    const BuiltinPair& pair = kBuiltinPairs[i];
    help += std::string(pair.name) + " (" + pair.baseText + "/" + pair.oddText + (i == 0 ? ", default)" : ")");
    if (i + 1 < kBuiltinPairs.size()) help += i % 2 == 1 ? std::string(",\n") + indent : ", ";
  }
  return help;
}

}  // namespace

std::string BadCount(const QString& value) {
  return "--count must be a whole number of at least 1, not " + Quoted(value);
}

std::string BadSize(const QString& value) {
  return "--size must be " + PageSizeList() + ", not " + Quoted(value);
}

std::string UnknownPair(const QString& value) {
  return "unknown pair " + Quoted(value) + " (choose " + PairNameList() + ")";
}

std::string BadSeed(const QString& value) {
  return "--seed must be a whole number from 0 to 4294967295, not " + Quoted(value);
}

std::string BadJobs(const QString& value) {
  return "--jobs must be a whole number of at least 1, not " + Quoted(value);
}

std::string NoSuchDirectory(const QString& directory) {
  return "output directory " + Quoted(directory) + " does not exist";
}

std::string UnwritableDirectory(const QString& directory) {
  return "output directory " + Quoted(directory) + " is not writable";
}

std::string UnexpectedArgument(const QString& argument) {
  return "unexpected argument " + Quoted(argument);
}

std::string UnknownCharacterSet(const QString& value) {
  return "unknown character set " + Quoted(value) + " (choose " + CharacterSetList() + ")";
}

std::string CannotReadCharacters(const QString& path) { return "cannot read characters from " + Quoted(path); }

std::string NotUtf8(const QString& path) { return Quoted(path) + " is not UTF-8 text"; }

std::string BadTop(const QString& value) {
  return "--top must be a whole number of at least 1, not " + Quoted(value);
}

std::string UnknownDifficulty(const QString& value) {
  return "unknown difficulty " + Quoted(value) + " (choose " + ListOf(kDifficulties, NameOf<Difficulty>) + ")";
}

std::string NoPairsOfDifficulty(const Difficulty& difficulty, const QString& from) {
  return "no pair of --from " + Quoted(from) + " is " + difficulty.name + " (" + std::to_string(difficulty.fewest) +
         " to " + std::to_string(difficulty.most) + " differing pixels)";
}

std::string BadPaper(const QString& value) {
  return "--paper must be " + PaperNameList() + ", not " + Quoted(value);
}

std::string NeedsPdf(const QString& option) { return "--" + option.toStdString() + " needs --pdf"; }

std::string Usage() {
  return R"(Usage: kestrune-batch [options]
Makes find-the-odd-one puzzle pages as JPEG files, the same pages as the
Kestrune window, and optionally an answer key saying where each odd cell is.

  --count N        pages to make (default 1)
  --size S         page side in pixels: )" +
         PageSizeList() + " (default " + std::to_string(kPageSizes[0]) + R"()
  --pair P         built-in pair: )" +
         PairHelp("                   ") + R"(
  --base TEXT      custom base text, with --odd instead of --pair
  --odd TEXT       custom odd text, with --base
  --out DIR        directory for the pages (default: the current one)
  --seed S         random seed 0..4294967295 (default: from the clock);
                   the same seed, size and pair give the same pages
  --jobs J         pages made at once (default: the number of cores)
  --key FILE       write the answer key as CSV to FILE ('-': standard output)
  --list-pairs     make no pages but print, as CSV, the pairs of characters
                   drawn most alike in the page font: base, odd, the pixels
                   they differ in (fewest first), and their code points
  --difficulty D   each page shows a pair of the characters of --from drawn
                   at random from those differing in so many pixels:
                   )" +
         DifficultyList() + R"(, half that
                   for half-width characters. A page's first draw from the
                   seed picks its pair, the second its odd cell
  --from SET       the characters of --list-pairs and --difficulty: one of
                   )" +
         CharacterSetList() + " (default\n                   " + kCharacterSets[0].name +
         R"(), @FILE being the characters of a UTF-8 file
  --top N          how many pairs --list-pairs prints (default )" +
         std::to_string(PairListOptions{}.top) + R"()
  --pdf FILE       write printable worksheets to FILE: a sheet for each puzzle,
                   then answer sheets; without --out, only the PDF is written
  --title TEXT     the worksheets' heading (default ")" +
         std::string(sheet_texts::kDefaultTitle) + R"(")
  --no-answers     leave the answer sheets out of the PDF
  --paper P        )" +
         PaperNameList() + R"( (default: the locale's paper, A4 when unknown)
  -h, --help       show this help
  --version        show the version

One page is named kestrune<month><day><hour><minute><second>.jpg from the
local time at the start; with several pages a counter goes before .jpg
(kestrune0303090507-0001.jpg, ...). Progress goes to standard error when it is
a terminal.
)";
}

std::string Version() { return std::string(kProgramName) + " " + KESTRUNE_VERSION; }

}  // namespace kestrune::batch_messages
