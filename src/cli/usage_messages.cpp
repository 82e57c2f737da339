#include "usage_messages.h"

#include <limits>
#include <vector>

#include "errors/message_words.h"
#include "files/picture_format.h"
#include "jpeg/jpeg_encoder.h"
#include "lookalike/character_sets.h"
#include "lookalike/difficulty.h"
#include "player/player_page.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_font.h"
#include "puzzle/page_shape.h"
#include "puzzle/page_sizes.h"
#include "worksheets/paper.h"
#include "worksheets/sheet_texts.h"

namespace kestrune::usage_messages {

namespace {

using message_words::Quoted;
using message_words::Reason;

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

std::string PairNameList() { return ListOf(kBuiltinPairs, NameOf<BuiltinPair>); }

}  // namespace

std::string PageSizeList() {
  return ListOf(kPageSizes, [](std::int32_t size) { return std::to_string(size); });
}

std::string PaperNameList() { return ListOf(kPapers, NameOf<Paper>); }

std::string PictureFormatList() { return ListOf(kPictureFormats, NameOf<PictureFormatName>); }

std::string LabelsNameList() { return ListOf(sheet_texts::kLanguages, NameOf<sheet_texts::NamedLanguage>); }

std::string CharacterSetList() { return ListOf(kCharacterSets, NameOf<CharacterSet>, "@FILE"); }

std::string DifficultyList() {
  return ListOf(kDifficulties, [](const Difficulty& difficulty) {
    return std::string(difficulty.name) + " (" + std::to_string(difficulty.fewest) + "-" +
           std::to_string(difficulty.most) + ")";
  });
}

std::string BadCount(const QString& value) {
  return "--count must be a whole number from 1 to " + std::to_string(std::numeric_limits<std::int32_t>::max()) +
         ", not " + Quoted(value);
}

std::string BadSize(const QString& value) {
  return "--size must be N or WxH, sides from " + std::to_string(kSmallestPageSide) + " to " +
         std::to_string(kLargestPageSide) + " pixels, not " + Quoted(value);
}

std::string BadFormat(const QString& value) {
  return "--format must be " + PictureFormatList() + ", not " + Quoted(value);
}

std::string BadQuality(const QString& value) {
  return "--quality must be a whole number from " + std::to_string(kLowestJpegQuality) + " to " +
         std::to_string(kHighestJpegQuality) + ", not " + Quoted(value);
}

std::string BadGlyphSize(const QString& value) {
  return "--glyph-size must be a whole number of pixels from " + std::to_string(kSmallestGlyphSize) + " to " +
         std::to_string(kLargestGlyphSize) + ", not " + Quoted(value);
}

std::string BadFontFamily(qsizetype longest) {
  return "--font takes a family name of 1 to " + std::to_string(longest) + " characters";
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

std::string UnexpectedArgument(const QString& argument) { return "unexpected argument " + Quoted(argument); }

std::string UnknownOption(const std::string& spelled) { return "unknown option '" + spelled + "'"; }

std::string MissingValue(const std::string& spelled) { return "option '" + spelled + "' needs a value"; }

std::string UnexpectedValue(const std::string& spelled) { return "option '" + spelled + "' takes no value"; }

std::string NotWith(const std::string& spelled, const char* actionOption) {
  return spelled + " does not go with " + actionOption;
}

std::string UnknownCharacterSet(const QString& value) {
  return "unknown character set " + Quoted(value) + " (choose " + CharacterSetList() + ")";
}

std::string CannotReadCharacters(const QString& path, int systemError) {
  return "cannot read characters from " + Quoted(path) + ": " + Reason(systemError);
}

std::string FileNotUtf8(const QString& path) { return Quoted(path) + " is not UTF-8 text"; }

std::string CharacterFileTooLarge(const QString& path, qint64 limitBytes) {
  return Quoted(path) + " holds more than " + std::to_string(limitBytes / (qint64{1024} * 1024)) +
         " MiB, the most --from @FILE reads";
}

std::string BadTop(const QString& value) { return "--top must be a whole number of at least 1, not " + Quoted(value); }

std::string UnknownDifficulty(const QString& value) {
  return "unknown difficulty " + Quoted(value) + " (choose " + ListOf(kDifficulties, NameOf<Difficulty>) + ")";
}

std::string BadPaper(const QString& value) { return "--paper must be " + PaperNameList() + ", not " + Quoted(value); }

std::string BadLabels(const QString& value) {
  return "--labels must be " + LabelsNameList() + ", not " + Quoted(value);
}

std::string NeedsPdf(const QString& option) { return "--" + option.toStdString() + " needs --pdf"; }

std::string TooManyToPlay() { return "--html plays at most " + std::to_string(kMostPlayerPages) + " pages"; }

std::string NotUtf8(int argument) { return "argument " + std::to_string(argument) + " is not valid UTF-8"; }

std::string EmptyText(const char* option) {
  return std::string(option) + " is empty: a page of empty cells has no odd one to find";
}

std::string BadName(const QString& value) {
  // A NUL would end the message: it is shown as \0.
  return "--name must be a non-empty part of a file name, without '/', not " +
         Quoted(QString(value).replace(QChar(u'\0'), QStringLiteral("\\0")));
}

std::string NameTooLong(const QString& value, long longest) {
  return "--name " + Quoted(value) + " is too long: a page's name would pass the file system's " +
         std::to_string(longest) + " bytes";
}

std::string Version() { return std::string(kProgramName) + " " + KESTRUNE_VERSION; }

}  // namespace kestrune::usage_messages
