/*
 * Turns tables of choices into English lists for messages. Each public function hands its table to
 * ListOf, which words the entries one by one and lets EnglishList join them in table order. A new
 * table entry thus shows up in its list with no change here.
 */
#include "choice_lists.h"

#include <cstdint>
#include <vector>

#include "files/picture_format.h"
#include "lookalike/character_sets.h"
#include "lookalike/difficulty.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_sizes.h"
#include "worksheets/paper.h"
#include "worksheets/sheet_texts.h"

namespace kestrune::choice_lists {

namespace {

// "a, b, c or d".
std::string EnglishList(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Of four items, the second and third follow ", " and the fourth " or "; a single item gets
    // neither.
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

// Callers must name the entry type, as in NameOf<Paper>, since ListOf cannot deduce its Describe
// parameter from a bare template name.
std::string NameOf(const auto& entry) { return entry.name; }

}  // namespace

std::string PageSizeList() {
  return ListOf(kPageSizes, [](std::int32_t size) { return std::to_string(size); });
}

std::string PaperNameList() { return ListOf(kPapers, NameOf<Paper>); }

std::string PictureFormatList() { return ListOf(kPictureFormats, NameOf<PictureFormatName>); }

std::string LabelsNameList() { return ListOf(sheet_texts::kLanguages, NameOf<sheet_texts::NamedLanguage>); }

// "@FILE" is no table entry, so it is passed as the last item and follows the "or".
std::string CharacterSetList() { return ListOf(kCharacterSets, NameOf<CharacterSet>, "@FILE"); }

std::string DifficultyList() {
  return ListOf(kDifficulties, [](const Difficulty& difficulty) {
    return std::string(difficulty.name) + " (" + std::to_string(difficulty.fewest) + "-" +
           std::to_string(difficulty.most) + ")";
  });
}

std::string DifficultyNameList() { return ListOf(kDifficulties, NameOf<Difficulty>); }

std::string PairNameList() { return ListOf(kBuiltinPairs, NameOf<BuiltinPair>); }

}  // namespace kestrune::choice_lists
