#include "batch_messages.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "batch_runner.h"
#include "lookalike/character_sets.h"
#include "lookalike/pair_list.h"
#include "nearest_name.h"
#include "option_table.h"
#include "picture_format.h"
#include "player/player_page.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/errors/error.h"
#include "puzzle/grid_layout.h"
#include "puzzle/jpeg/jpeg_encoder.h"
#include "puzzle/page_font.h"
#include "puzzle/page_shape.h"
#include "puzzle/page_sizes.h"
#include "worksheets/paper.h"
#include "worksheets/sheet_texts.h"

namespace kestrune::batch_messages {

namespace {

// Appended in place: GCC 12 reports a false -Wrestrict on "'" + std::string in optimised builds.
std::string Quoted(const QString& value) { return std::string(1, '\'').append(value.toStdString()).append(1, '\''); }

// The system's own words for an errno value: "No space left on device".
std::string Reason(int systemError) { return std::strerror(systemError); }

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

// Bytes as people read them: "812 bytes", "3.5 MiB", "20.1 GiB".
std::string AmountOf(std::uint64_t bytes) {
  constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  auto amount = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  while (amount >= 1024 && unit + 1 < std::size(kUnits)) {
    amount /= 1024;
    ++unit;
  }
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1f %s", amount, kUnits[unit]);
  return shown;
}

// How messages name an output file and its option.
const char* RoleName(OutputFileRole role) { return role == OutputFileRole::Key ? "key" : "PDF"; }
const char* RoleOption(OutputFileRole role) { return role == OutputFileRole::Key ? "--key" : "--pdf"; }

std::string PairNameList() { return ListOf(kBuiltinPairs, NameOf<BuiltinPair>); }

// "; did you mean 'X'?" after a message, where one of `names` is what `typed` most likely misspells.
std::string DidYouMean(const std::string& typed, const std::vector<std::string>& names) {
  const std::optional<std::string> nearest = NearestName(typed, names);
  return nearest ? "; did you mean '" + *nearest + "'?" : std::string();
}

// The choices the option table gives option `name`.
std::string DidYouMeanChoice(const QString& typed, std::string_view name) {
  for (const BatchOption& option : BatchOptionTable()) {
    if (option.Name() == name) return DidYouMean(typed.toStdString(), option.choices);
  }
  return {};
}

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
  return "--format must be " + PictureFormatList() + ", not " + Quoted(value) + DidYouMeanChoice(value, "format");
}

std::string BadQuality(const QString& value) {
  return "--quality must be a whole number from " + std::to_string(kLowestJpegQuality) + " to " +
         std::to_string(kHighestJpegQuality) + ", not " + Quoted(value);
}

std::string BadGlyphSize(const QString& value) {
  return "--glyph-size must be a whole number of pixels from " + std::to_string(kSmallestGlyphSize) + " to " +
         std::to_string(kLargestGlyphSize) + ", not " + Quoted(value);
}

std::string FontNotInstalled(const QString& family) {
  return "font family " + Quoted(family) + " is not installed ('fc-list : family' lists those that are)";
}

std::string BadFontFamily(qsizetype longest) {
  return "--font takes a family name of 1 to " + std::to_string(longest) + " characters";
}

std::string NoCellFits(const PageShape& shape, std::int32_t cellWidth, std::int32_t rowHeight) {
  return "no cell fits a page of " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
         " pixels: a cell is " + std::to_string(cellWidth) + " x " + std::to_string(rowHeight) +
         " and the page keeps a margin of " + std::to_string(GridLayout::kMargin) + " pixels";
}

std::string UnknownPair(const QString& value) {
  return "unknown pair " + Quoted(value) + " (choose " + PairNameList() + ")" + DidYouMeanChoice(value, "pair");
}

std::string BadSeed(const QString& value) {
  return "--seed must be a whole number from 0 to 4294967295, not " + Quoted(value);
}

std::string BadJobs(const QString& value) {
  return "--jobs must be a whole number of at least 1, not " + Quoted(value);
}

std::string UnexpectedArgument(const QString& argument) { return "unexpected argument " + Quoted(argument); }

std::string UnknownOption(const std::string& spelled) {
  std::vector<std::string> spellings;
  for (const BatchOption& option : BatchOptionTable()) {
    for (const std::string& name : option.names) spellings.push_back(Spelled(name));
  }
  return "unknown option '" + spelled + "'" + DidYouMean(spelled, spellings);
}

std::string MissingValue(const std::string& spelled) { return "option '" + spelled + "' needs a value"; }

std::string UnexpectedValue(const std::string& spelled) { return "option '" + spelled + "' takes no value"; }

std::string NotWith(const std::string& spelled, const char* actionOption) {
  return spelled + " does not go with " + actionOption;
}

std::string UnknownCharacterSet(const QString& value) {
  return "unknown character set " + Quoted(value) + " (choose " + CharacterSetList() + ")" +
         DidYouMeanChoice(value, "from");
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
  return "unknown difficulty " + Quoted(value) + " (choose " + ListOf(kDifficulties, NameOf<Difficulty>) + ")" +
         DidYouMeanChoice(value, "difficulty");
}

std::string NoPairsOfDifficulty(const Difficulty& difficulty, const QString& from) {
  return "no pair of --from " + Quoted(from) + " is " + difficulty.name + " (" + std::to_string(difficulty.fewest) +
         " to " + std::to_string(difficulty.most) + " differing pixels)";
}

std::string BadPaper(const QString& value) {
  return "--paper must be " + PaperNameList() + ", not " + Quoted(value) + DidYouMeanChoice(value, "paper");
}

std::string BadLabels(const QString& value) {
  return "--labels must be " + LabelsNameList() + ", not " + Quoted(value) + DidYouMeanChoice(value, "labels");
}

std::string NeedsPdf(const QString& option) { return "--" + option.toStdString() + " needs --pdf"; }

std::string TooManyToPlay() { return "--html plays at most " + std::to_string(kMostPlayerPages) + " pages"; }

std::string NotUtf8(int argument) { return "argument " + std::to_string(argument) + " is not valid UTF-8"; }

std::string EmptyText(const char* option) {
  return std::string(option) + " is empty: a page of empty cells has no odd one to find";
}

std::string DrawnAlike(const PuzzleTexts& texts) {
  return Quoted(texts.baseText) + " and " + Quoted(texts.oddText) +
         " are drawn alike, pixel for pixel: the odd cell would not stand out";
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

std::string NotADirectory(const QString& directory) {
  return "output directory " + Quoted(directory) + " is not a directory";
}

std::string UnwritableDirectory(const QString& directory, int systemError) {
  return "output directory " + Quoted(directory) + " is not writable: " + Reason(systemError);
}

std::string CannotCreateDirectory(const QString& directory, int systemError) {
  return "cannot create output directory " + Quoted(directory) + ": " + Reason(systemError);
}

std::string CannotListDirectory(const QString& directory, int systemError) {
  return "cannot list output directory " + Quoted(directory) + ": " + Reason(systemError);
}

std::string EmptyOutputName(OutputFileRole role) {
  return std::string(RoleOption(role)) + " needs a file name ('-' for standard output)";
}

std::string UnusableOutput(OutputFileRole role, const QString& path, int systemError) {
  return "cannot write " + std::string(RoleName(role)) + " " + Quoted(path) + ": " + Reason(systemError);
}

std::string NameTaken(const QString& path) { return Quoted(path) + " already exists; --overwrite replaces it"; }

std::string NoRoom(const QString& directory, std::uint64_t needed, std::uint64_t free) {
  return "not enough room in " + Quoted(directory) + ": the batch needs about " + AmountOf(needed) + ", " +
         AmountOf(free) + " is free";
}

std::string UnexpandedHome(const char* option, const QString& value, const QString& absolute, bool folder) {
  return std::string(option) + " " + Quoted(value) + (folder ? " makes the folder " : " is the file ") +
         Quoted(absolute) +
         ", in a folder named '~' here, not in your home: the shell expands ~ only at the start "
         "of a word (write " +
         option + " " + value.toStdString() + ")";
}

std::string UsingLaterStamp(const QString& prefix, const QString& stamp, const QString& freeStamp) {
  return "names of " + (prefix + stamp).toStdString() + " are taken; using " + (prefix + freeStamp).toStdString();
}

std::string CannotCreate(const QString& path, int systemError) {
  return "cannot create " + Quoted(path) + ": " + Reason(systemError);
}

std::string CannotWrite(const QString& path, int systemError) {
  return "cannot write " + Quoted(path) + ": " + Reason(systemError);
}

std::string CannotStartWorkers(const std::string& reason) { return "cannot start a worker thread: " + reason; }

std::string Interrupted(std::size_t saved, std::size_t count) {
  return "interrupted after " + std::to_string(saved) + " of " + std::to_string(count) + " pages";
}

std::string Failure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const FileError& error) {
    return error.Step() == FileStep::Create ? CannotCreate(error.Path(), error.SystemError())
                                            : CannotWrite(error.Path(), error.SystemError());
  } catch (const OutOfMemoryError&) {
    return kOutOfMemory;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (const JpegError& error) {
    if (error.OutOfMemory()) return kOutOfMemory;
    return "cannot encode a page: libjpeg error #" + std::to_string(error.MessageCode());
  } catch (const NoWorkerThread& error) {
    return CannotStartWorkers(error.code().message());
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unexpected failure";
  }
}

std::string Version() { return std::string(kProgramName) + " " + KESTRUNE_VERSION; }

}  // namespace kestrune::batch_messages
