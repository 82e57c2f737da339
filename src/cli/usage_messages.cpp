/*
 * Builds the sentences that tell the user why a command line is refused, and the version line. The
 * functions only return text: the decision that something is wrong, and the throwing, belong to
 * callers such as page_choices. Options are named through their OptionId and the option table, so
 * a renamed row changes the messages with it. Messages about a value from a fixed list go through
 * DidYouMeanChoice(), which adds a suggestion when NearestName() finds a single likely one, and
 * most numeric ranges go through NumberFromTo().
 */
#include "usage_messages.h"

#include <limits>
#include <optional>
#include <vector>

#include "choice_lists.h"
#include "errors/message_words.h"
#include "files/picture_format.h"
#include "jpeg/jpeg_quality.h"
#include "nearest_name.h"
#include "player/player_page.h"
#include "puzzle/page_font.h"
#include "puzzle/page_shape.h"

namespace kestrune::usage_messages {

namespace {

using message_words::Quoted;
using message_words::Reason;
using Id = OptionId;

// "; did you mean 'X'?" after a message, where one of `names` is what `typed` most likely misspells.
std::string DidYouMean(const std::string& typed, const std::vector<std::string>& names) {
  // No suggestion is added when two names are equally near or when fewer than two letters were
  // typed, so the caller can append the result without a check.
  const std::optional<std::string> nearest = NearestName(typed, names);
  return nearest ? "; did you mean '" + *nearest + "'?" : std::string();
}

// The same among the choices the option table gives `option`.
std::string DidYouMeanChoice(const QString& typed, Id option) {
  // The suggestions come from the row's `choices`; an option without any gets an empty text.
  return DidYouMean(typed.toStdString(), Option(option).choices);
}

// "--count must be a whole number from 1 to 100, not 'x'".
std::string NumberFromTo(Id option, const std::string& what, long long lowest, long long highest,
                         const QString& value) {
  // `what` stands directly before "from", so it is either empty or ends with a space, as "of
  // pixels " does. The limits are long long because the largest seed, 4294967295, does not fit a
  // 32-bit int.
  return Spelled(option) + " must be a whole number " + what + "from " + std::to_string(lowest) + " to " +
         std::to_string(highest) + ", not " + Quoted(value);
}

}  // namespace

// Gives "Try 'kestrune-batch --help'.", with the long name because Spelled() takes an option's
// last one.
std::string SeeHelp() { return "Try '" + std::string(kProgramName) + " " + Spelled(Id::kHelp) + "'."; }

std::string BaseWithoutOdd() { return Spelled(Id::kBase) + " and " + Spelled(Id::kOdd) + " must be given together"; }

std::string PairWithCustomTexts() {
  return Spelled(Id::kPair) + " cannot be combined with " + Spelled(Id::kBase) + " and " + Spelled(Id::kOdd);
}

std::string FromWithoutPairs() {
  return Spelled(Id::kFrom) + " goes with " + Spelled(Id::kListPairs) + " or " + Spelled(Id::kDifficulty);
}

std::string DifficultyWithTexts() {
  return Spelled(Id::kDifficulty) + " chooses the pairs: no " + Spelled(Id::kPair) + ", " + Spelled(Id::kBase) +
         " or " + Spelled(Id::kOdd);
}

std::string TopWithoutListPairs() { return Spelled(Id::kTop) + " goes with " + Spelled(Id::kListPairs); }

// For kKey and kPdf this reads "--key and --pdf must name different files".
std::string OneFileForTwo(OptionId first, OptionId second) {
  return Spelled(first) + " and " + Spelled(second) + " must name different files";
}

std::string SameTexts() {
  return Spelled(Id::kBase) + " and " + Spelled(Id::kOdd) + " are the same text: the odd cell would not stand out";
}

std::string QuietWithProgress() {
  return Spelled(Id::kQuiet) + " and " + Spelled(Id::kProgress) + " cannot be combined";
}

std::string HtmlWithOut() {
  // The value's name comes from the table too, so the message starts with "--html DIR", just as
  // --help writes it.
  return Spelled(Id::kHtml) + " " + Option(Id::kHtml).valueName + " is where the pages go: no " + Spelled(Id::kOut);
}

std::string AnswersWithHtml() {
  return Spelled(Id::kAnswers) + " does not go with " + Spelled(Id::kHtml) +
         ": the player's folder would hold the answers beside the puzzles";
}

std::string TooFewOpenFiles(long allowed) {
  return "cannot start: only " + std::to_string(allowed) + " open files are allowed (ulimit -n), too few for Qt";
}

std::string TitleWithoutPdfOrHtml() {
  return Spelled(Id::kTitle) + " needs " + Spelled(Id::kPdf) + " or " + Spelled(Id::kHtml);
}

std::string QualityWithPng() {
  // Takes the entry at place 1 of kPictureFormats as the format that has no quality, so the order
  // of that table matters to this message, as it does to the default format at place 0.
  return Spelled(Id::kQuality) + " is for JPEG pages, not " + Spelled(Id::kFormat) + " " + kPictureFormats[1].name;
}

std::string LabelsWithoutPdfOrHtml() {
  return Spelled(Id::kLabels) + " needs " + Spelled(Id::kPdf) + " or " + Spelled(Id::kHtml);
}

std::string HtmlFileAlone() {
  return Spelled(Id::kHtmlFile) + " holds the pages: no " + Spelled(Id::kOut) + " or " + Spelled(Id::kHtml);
}

std::string AnswersWithoutPages() {
  return Spelled(Id::kAnswers) + " goes with the pages: give " + Spelled(Id::kOut) + " as well as " + Spelled(Id::kPdf);
}

std::string BadCount(const QString& value) {
  // The upper limit is 2147483647, the largest 32-bit signed number; a parser that reads the count
  // must keep to the same limit for the message to be true.
  return NumberFromTo(Id::kCount, "", 1, std::numeric_limits<std::int32_t>::max(), value);
}

std::string BadSize(const QString& value) {
  return Spelled(Id::kSize) + " must be N or WxH, sides from " + std::to_string(kSmallestPageSide) + " to " +
         std::to_string(kLargestPageSide) + " pixels, not " + Quoted(value);
}

std::string BadFormat(const QString& value) {
  return Spelled(Id::kFormat) + " must be " + choice_lists::PictureFormatList() + ", not " + Quoted(value) +
         DidYouMeanChoice(value, Id::kFormat);
}

std::string BadQuality(const QString& value) {
  return NumberFromTo(Id::kQuality, "", kLowestJpegQuality, kHighestJpegQuality, value);
}

std::string BadGlyphSize(const QString& value) {
  return NumberFromTo(Id::kGlyphSize, "of pixels ", kSmallestGlyphSize, kLargestGlyphSize, value);
}

std::string BadFontFamily(qsizetype longest) {
  // Tells the allowed length but not the value, which may be empty or very long.
  return Spelled(Id::kFont) + " takes a family name of 1 to " + std::to_string(longest) + " characters";
}

std::string UnknownPair(const QString& value) {
  return "unknown pair " + Quoted(value) + " (choose " + choice_lists::PairNameList() + ")" +
         DidYouMeanChoice(value, Id::kPair);
}

std::string BadSeed(const QString& value) {
  return NumberFromTo(Id::kSeed, "", 0, std::numeric_limits<std::uint32_t>::max(), value);
}

std::string BadJobs(const QString& value) {
  // Names no upper limit, unlike the messages made by NumberFromTo().
  return Spelled(Id::kJobs) + " must be a whole number of at least 1, not " + Quoted(value);
}

std::string UnexpectedArgument(const QString& argument) { return "unexpected argument " + Quoted(argument); }

std::string UnknownOption(const std::string& spelled) {
  std::vector<std::string> spellings;
  for (const BatchOption& option : BatchOptionTable()) {
    // The names are compared with their dashes, since `spelled` has them as well and equal dashes
    // cost no edits. For "--cuont" the five letters allow one edit, and the swapped "uo" is one,
    // so '--count' is suggested. "--qual" gets '--quality', the only spelling it begins. Former
    // names are not in the list and so are never suggested.
    for (const std::string& name : option.names) spellings.push_back(Spelled(name));
  }
  return "unknown option '" + spelled + "'" + DidYouMean(spelled, spellings);
}

std::string MissingValue(const std::string& spelled) { return "option '" + spelled + "' needs a value"; }

std::string UnexpectedValue(const std::string& spelled) { return "option '" + spelled + "' takes no value"; }

std::string NotWith(OptionId option, OptionId action) {
  // The general refusal for an option that the chosen action does not read; for kTop and kPdf it
  // gives "--top does not go with --pdf".
  return Spelled(option) + " does not go with " + Spelled(action);
}

std::string UnknownCharacterSet(const QString& value) {
  return "unknown character set " + Quoted(value) + " (choose " + choice_lists::CharacterSetList() + ")" +
         DidYouMeanChoice(value, Id::kFrom);
}

std::string CannotReadCharacters(const QString& path, int systemError) {
  return "cannot read characters from " + Quoted(path) + ": " + Reason(systemError);
}

std::string FileNotUtf8(const QString& path) { return Quoted(path) + " is not UTF-8 text"; }

std::string CharacterFileTooLarge(const QString& path, qint64 limitBytes) {
  // The division drops any remainder, so the number is exact only for a limit of whole MiB:
  // 1572864 bytes would be told as 1 MiB. The factor is 64 bits wide, like the limit.
  return Quoted(path) + " holds more than " + std::to_string(limitBytes / (qint64{1024} * 1024)) + " MiB, the most " +
         Spelled(Id::kFrom) + " @FILE reads";
}

std::string BadTop(const QString& value) {
  return Spelled(Id::kTop) + " must be a whole number of at least 1, not " + Quoted(value);
}

std::string UnknownDifficulty(const QString& value) {
  // Lists the bare names of the difficulties, while --help uses DifficultyList() for the same
  // option.
  return "unknown difficulty " + Quoted(value) + " (choose " + choice_lists::DifficultyNameList() + ")" +
         DidYouMeanChoice(value, Id::kDifficulty);
}

std::string BadPaper(const QString& value) {
  return Spelled(Id::kPaper) + " must be " + choice_lists::PaperNameList() + ", not " + Quoted(value) +
         DidYouMeanChoice(value, Id::kPaper);
}

std::string BadLabels(const QString& value) {
  return Spelled(Id::kLabels) + " must be " + choice_lists::LabelsNameList() + ", not " + Quoted(value) +
         DidYouMeanChoice(value, Id::kLabels);
}

std::string NeedsPdf(OptionId option) { return Spelled(option) + " needs " + Spelled(Id::kPdf); }

std::string TooManyToPlay() {
  return Spelled(Id::kHtml) + " plays at most " + std::to_string(kMostPlayerPages) + " pages";
}

// Points to the argument by its number, because its text is the very thing that cannot be decoded.
std::string NotUtf8(int argument) { return "argument " + std::to_string(argument) + " is not valid UTF-8"; }

std::string EmptyText(OptionId option) {
  return Spelled(option) + " is empty: a page of empty cells has no odd one to find";
}

std::string EmptyOutputName(OptionId option) {
  return Spelled(option) + " needs a file name ('-' for standard output)";
}

// replace() changes the string it is called on, so it works on a copy of `value`. Each NUL turns
// into two visible characters, a backslash and a zero.
std::string BadName(const QString& value) {
  // A NUL would end the message: it is shown as \0.
  return Spelled(Id::kName) + " must be a non-empty part of a file name, without '/', not " +
         Quoted(QString(value).replace(QChar(u'\0'), QStringLiteral("\\0")));
}

std::string NameTooLong(const QString& value, long longest) {
  // The limit is in bytes, not characters: a Japanese letter in the prefix takes three of them in
  // UTF-8.
  return Spelled(Id::kName) + " " + Quoted(value) + " is too long: a page's name would pass the file system's " +
         std::to_string(longest) + " bytes";
}

std::string UnexpandedHome(OptionId option, const QString& value, const QString& absolute, bool folder) {
  // The value at the end is written without quotes and after a space, because a shell expands ~
  // only where it is unquoted and begins a word. For kOut and "~/pages" the advice reads "write
  // --out ~/pages". `folder` selects the wording for an option that makes a directory over the one
  // for a file.
  return Spelled(option) + " " + Quoted(value) + (folder ? " makes the folder " : " is the file ") + Quoted(absolute) +
         ", in a folder named '~' here, not in your home: the shell expands ~ only at the start of a word (write " +
         Spelled(option) + " " + value.toStdString() + ")";
}

// KESTRUNE_VERSION must expand to something that can be added to a std::string, such as a string
// literal. The heading of the man page shows this same text.
std::string Version() { return std::string(kProgramName) + " " + KESTRUNE_VERSION; }

}  // namespace kestrune::usage_messages
