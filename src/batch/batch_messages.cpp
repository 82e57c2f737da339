#include "batch_messages.h"

#include <vector>

#include "paper.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_sizes.h"
#include "sheet_texts.h"

namespace kestrune::batch_messages {

namespace {

std::string Quoted(const QString& value) { return "'" + value.toStdString() + "'"; }

// "a, b, c or d".
std::string EnglishList(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += i + 1 == items.size() ? " or " : ", ";
    list += items[i];
  }
  return list;
}

std::string PageSizeList() {
  std::vector<std::string> sizes;
  sizes.reserve(kPageSizes.size());
  for (const std::int32_t size : kPageSizes) sizes.push_back(std::to_string(size));
  return EnglishList(sizes);
}

// The names of a table's entries: "a, b, c or d".
template <typename Table>
std::string NameList(const Table& table) {
  std::vector<std::string> names;
  names.reserve(table.size());
  for (const auto& entry : table) names.emplace_back(entry.name);
  return EnglishList(names);
}

std::string PairNameList() { return NameList(kBuiltinPairs); }
std::string PaperNameList() { return NameList(kPapers); }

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
