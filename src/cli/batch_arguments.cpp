/*
 * Turns a command line into the settings of one run, or throws at the first thing wrong with it.
 * ParseBatchArguments parses against the option table, picks the action and, for a batch, lets a
 * chain of readers fill one BatchOptions. The readers depend on their order, because later ones
 * look at the count, format, PDF path and writePages that earlier ones left. A last sweep refuses
 * given options that the chosen outputs do not use. CheckBatchOutputs is a separate step, which
 * holds the finished options against the output paths.
 */
#include "batch_arguments.h"

#include <QCommandLineParser>
#include <QFile>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "argument_file.h"
#include "batch/batch_plan.h"
#include "errors/usage_error.h"
#include "files/output_directory.h"
#include "files/output_file.h"
#include "lookalike/character_sets.h"
#include "option_table.h"
#include "page_choices.h"
#include "player/player_page.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/named_entry.h"
#include "usage_messages.h"
#include "whole_number.h"
#include "worksheets/paper.h"
#include "worksheets/sheet_texts.h"

namespace kestrune {

namespace {

using Id = OptionId;

PuzzleTexts PairNamed(const QString& name) {
  const BuiltinPair* pair = FindNamed(kBuiltinPairs, name);
  if (pair == nullptr) throw UsageError(usage_messages::UnknownPair(name));
  return pair->Texts();
}

// The upper limit is the largest int32_t, 2147483647, so the cast below loses nothing. The message
// is passed as a function, called only on failure, so that several options can share this check
// and still report in their own words.
std::int32_t AtLeastOne(const QString& value, std::string (*message)(const QString&)) {
  const std::optional<std::uint64_t> number = WholeNumber(value, 1, std::numeric_limits<std::int32_t>::max());
  if (!number) throw UsageError(message(value));
  return static_cast<std::int32_t>(*number);
}

std::uint32_t Seed(const QString& value) {
  // Zero is a seed like the others, and the range ends at 4294967295, so the whole of uint32_t can
  // be given and the cast is exact.
  const std::optional<std::uint64_t> seed = WholeNumber(value, 0, std::numeric_limits<std::uint32_t>::max());
  if (!seed) throw UsageError(usage_messages::BadSeed(value));
  return static_cast<std::uint32_t>(*seed);
}

QPageSize::PageSizeId PaperSize(const QString& value) {
  const Paper* paper = PaperNamed(value);
  if (paper == nullptr) throw UsageError(usage_messages::BadPaper(value));
  return paper->size;
}

sheet_texts::Language Labels(const QString& value) {
  const sheet_texts::NamedLanguage* labels = FindNamed(sheet_texts::kLanguages, value);
  if (labels == nullptr) throw UsageError(usage_messages::BadLabels(value));
  return labels->language;
}

// A built-in set by name, or "@FILE": the characters of a UTF-8 file ("@-":
// of standard input).
std::vector<char32_t> CharactersFrom(const QString& value) {
  // The first character alone decides: without @ the value must name a built-in set, and it is
  // never tried as a file.
  if (!value.startsWith(u'@')) {
    const CharacterSet* set = CharacterSetNamed(value);
    if (set == nullptr) throw UsageError(usage_messages::UnknownCharacterSet(value));
    return set->Characters();
  }
  const QString path = value.mid(1);
  // The file is read whole before it is decoded, so a failure to read or a file over the size
  // limit is reported ahead of bad UTF-8.
  std::optional<std::vector<char32_t>> characters = CharactersOfUtf8(ReadArgumentFile(path));
  if (!characters) throw UsageError(usage_messages::FileNotUtf8(path));
  return std::move(*characters);
}

// The command line as the table's options read it.
class Arguments {
 public:
  explicit Arguments(const QStringList& arguments) {
    for (const BatchOption& option : BatchOptionTable()) {
      QStringList names;
      for (const std::string& name : option.names) names.append(QString::fromStdString(name));
      // Former names are registered as aliases of the same option, so old command lines still
      // parse and read the same value.
      for (const std::string& name : option.formerNames) names.append(QString::fromStdString(name));
      // An empty valueName makes the option a switch for Qt; ParseError relies on the same rule to
      // spot a switch that was given a value.
      parser_.addOption(
          QCommandLineOption(names, QString::fromStdString(option.Help()), QString::fromStdString(option.valueName)));
    }
    // parse() reports failure by its result, where process() would print a message and end the
    // program itself.
    if (!parser_.parse(arguments)) throw UsageError(ParseError(arguments));
  }

  bool Has(Id id) const { return parser_.isSet(NameOf(id)); }
  // An option given more than once yields its last value. One not given yields an empty string,
  // since no default is registered, so callers that must tell the two apart ask Has first.
  QString Value(Id id) const { return parser_.value(NameOf(id)); }
  QStringList Positional() const { return parser_.positionalArguments(); }

 private:
  static QString NameOf(Id id) { return QString::fromStdString(Option(id).Name()); }

  // Why the parser refused the command line, in the program's words.
  std::string ParseError(const QStringList& arguments) const {
    // Unknown options are looked for first, since Qt names them itself; the other two causes have
    // to be worked out from the arguments.
    if (const QStringList unknown = parser_.unknownOptionNames(); !unknown.isEmpty()) {
      return usage_messages::UnknownOption(Spelled(unknown.front().toStdString()));
    }
    // The first argument is the program's name, and what follows a lone -- is positional, so
    // neither is searched.
    for (const QString& argument : arguments.mid(1)) {
      if (argument == QStringLiteral("--")) break;
      // Only the part before the first = is compared: --quiet=a=b is looked up as --quiet.
      const QString spelled = argument.section(u'=', 0, 0);
      const BatchOption* option = OptionSpelled(spelled);
      if (option != nullptr && option->valueName.empty() && argument.contains(u'=')) {
        return usage_messages::UnexpectedValue(spelled.toStdString());
      }
    }
    // Only the last argument can be an option whose value is missing.
    return usage_messages::MissingValue(arguments.back().toStdString());
  }

  // Compares with the dashes on, as the user typed them, and covers former names too. Gives null
  // for a word that is no option, such as an option's value, which the caller then passes over.
  static const BatchOption* OptionSpelled(const QString& spelled) {
    for (const BatchOption& option : BatchOptionTable()) {
      for (const auto* names : {&option.names, &option.formerNames}) {
        for (const std::string& name : *names) {
          if (QString::fromStdString(Spelled(name)) == spelled) return &option;
        }
      }
    }
    return nullptr;
  }

  QCommandLineParser parser_;
};

// A field whose option is absent keeps the default of PageFontChoice. Both the batch and the pair
// list read their font here, so the two accept the same values.
PageFontChoice ReadFontChoice(const Arguments& given) {
  PageFontChoice font;
  if (given.Has(Id::kFont)) font.family = page_choices::FontFamily(given.Value(Id::kFont));
  if (given.Has(Id::kGlyphSize)) font.pixelSize = page_choices::GlyphSize(given.Value(Id::kGlyphSize));
  return font;
}

// How the pages look and what files they become.
void ReadPageLook(const Arguments& given, BatchOptions& options) {
  if (given.Has(Id::kSize)) options.size = page_choices::Size(given.Value(Id::kSize));
  if (given.Has(Id::kFormat)) options.format = page_choices::Format(given.Value(Id::kFormat));
  if (given.Has(Id::kQuality)) {
    // The format has to be read before this test. With no format given, the default in
    // BatchOptions decides whether a quality is allowed.
    if (options.format != PictureFormat::kJpeg) throw UsageError(usage_messages::QualityWithPng());
    options.quality = page_choices::Quality(given.Value(Id::kQuality));
  }
  options.font = ReadFontChoice(given);
  options.answerPages = given.Has(Id::kAnswers);
}

// Refuses an option given that the action does not read: one whose uses
// (OptionUse bits) have none of `uses`, the action's; `action` names it.
void CheckEveryOptionIsFor(const Arguments& given, unsigned uses, OptionId action) {
  for (const BatchOption& option : BatchOptionTable()) {
    // One shared bit is enough: an option for pages or worksheets passes when the action makes
    // either, and is refused when it makes neither.
    if ((option.uses & uses) == 0 && given.Has(option.id)) {
      throw UsageError(usage_messages::NotWith(option.id, action));
    }
  }
}

// --from, or the first set.
QString CharacterSource(const Arguments& given) {
  return given.Has(Id::kFrom) ? given.Value(Id::kFrom) : QString(kCharacterSets[0].name);
}

PairListOptions ReadPairList(const Arguments& given) {
  PairListOptions list;
  list.from = CharacterSource(given);
  // The source is kept as it was spelled and also resolved to characters here, so an unknown set
  // or an unreadable file stops the run while arguments are still being read.
  list.characters = CharactersFrom(list.from);
  if (given.Has(Id::kTop)) list.top = AtLeastOne(given.Value(Id::kTop), usage_messages::BadTop);
  list.font = ReadFontChoice(given);
  return list;
}

// The texts of the pages: a built-in pair, custom texts, or a tier's pairs.
void ReadTexts(const Arguments& given, BatchOptions& options) {
  // Unequal means exactly one of the two was given. Past this line, testing for the base text
  // alone also answers for the odd one.
  if (given.Has(Id::kBase) != given.Has(Id::kOdd)) throw UsageError(usage_messages::BaseWithoutOdd());
  if (given.Has(Id::kBase) && given.Has(Id::kPair)) throw UsageError(usage_messages::PairWithCustomTexts());
  if (given.Has(Id::kBase)) {
    options.texts = {given.Value(Id::kBase), given.Value(Id::kOdd)};
    // Empty texts are refused before equal ones, so two empty texts are reported as an empty base,
    // not as the same text twice.
    if (options.texts.baseText.isEmpty()) throw UsageError(usage_messages::EmptyText(Id::kBase));
    if (options.texts.oddText.isEmpty()) throw UsageError(usage_messages::EmptyText(Id::kOdd));
    if (options.texts.baseText == options.texts.oddText) throw UsageError(usage_messages::SameTexts());
  } else {
    options.texts = given.Has(Id::kPair) ? PairNamed(given.Value(Id::kPair)) : kBuiltinPairs[0].Texts();
  }
  if (given.Has(Id::kDifficulty)) {
    // A tier picks its own pairs, so it cannot be joined with a named pair or custom texts. The
    // default pair set above does not count as given: the test is on the options, not on
    // options.texts.
    if (given.Has(Id::kPair) || given.Has(Id::kBase)) throw UsageError(usage_messages::DifficultyWithTexts());
    const Difficulty* chosen = DifficultyNamed(given.Value(Id::kDifficulty));
    if (chosen == nullptr) throw UsageError(usage_messages::UnknownDifficulty(given.Value(Id::kDifficulty)));
    options.difficulty = *chosen;
    options.pairsFrom = CharacterSource(given);
    options.pairCharacters = CharactersFrom(options.pairsFrom);
  } else if (given.Has(Id::kFrom)) {
    // In a batch the source of characters is read only for a tier; without one it would be
    // silently ignored, so it is refused.
    throw UsageError(usage_messages::FromWithoutPairs());
  }
}

// The options that are only for the worksheets want --pdf.
void ReadWorksheets(const Arguments& given, BatchOptions& options) {
  if (given.Has(Id::kPdf)) options.pdfPath = given.Value(Id::kPdf);
  for (const BatchOption& option : BatchOptionTable()) {
    // The comparison is for equality, not for a shared bit: an option that also serves another
    // output is not tied to the PDF here. The PDF option itself is passed over.
    if (option.uses != kForWorksheets || option.id == Id::kPdf) continue;
    if (!given.Has(option.id) || options.pdfPath) continue;
    throw UsageError(usage_messages::NeedsPdf(option.id));
  }
  // The title and the words' language are the player's as well as the sheets'.
  const bool played = given.Has(Id::kHtml) || given.Has(Id::kHtmlFile);
  if (given.Has(Id::kTitle)) {
    // The player's fields are filled by ReadPlayer, which runs later, so the test goes by the
    // options given and not by options.player.
    if (!options.pdfPath && !played) throw UsageError(usage_messages::TitleWithoutPdfOrHtml());
    options.worksheet.title = given.Value(Id::kTitle);
  }
  if (given.Has(Id::kLabels) && !options.pdfPath && !played) {
    throw UsageError(usage_messages::LabelsWithoutPdfOrHtml());
  }
  // Set before the return below, because the player takes its words from worksheet.labels even
  // when no PDF is made.
  options.worksheet.labels = given.Has(Id::kLabels) ? Labels(given.Value(Id::kLabels)) : sheet_texts::LocaleLanguage();
  if (!options.pdfPath) return;
  options.worksheet.answers = !given.Has(Id::kNoAnswerSheets);
  options.worksheet.paper = given.Has(Id::kPaper) ? PaperSize(given.Value(Id::kPaper)) : LocalePaper().size;
  // With a PDF, pages are written only if a directory for them was named. Without one this line is
  // not reached and writePages keeps its default. ReadPlayer may still change the answer.
  options.writePages = given.Has(Id::kOut);
}

// --name: a part of a file name; that every page's name fits the file
// system is CheckBatchOutputs's.
QString NamePrefix(const QString& value) {
  // A slash would move the pages into another directory, and a null character would end the path
  // early in system calls.
  if (value.isEmpty() || value.contains(u'/') || value.contains(QChar(u'\0')))
    throw UsageError(usage_messages::BadName(value));
  return value;
}

// What is said on standard error besides errors.
void ReadTalk(const Arguments& given, BatchOptions& options) {
  if (given.Has(Id::kQuiet) && given.Has(Id::kProgress)) throw UsageError(usage_messages::QuietWithProgress());
  options.quiet = given.Has(Id::kQuiet);
  // Quiet silences the progress as well. The two options exclude each other, so the next line
  // cannot undo this.
  if (options.quiet) options.progress = ProgressShown::Never;
  if (given.Has(Id::kProgress)) options.progress = ProgressShown::Always;
}

// --html: the pages go into its directory, with the player beside them;
// --html-file: into the one file, and nowhere else.
void ReadPlayer(const Arguments& given, BatchOptions& options) {
  options.player = given.Has(Id::kHtml);
  if (given.Has(Id::kHtmlFile)) {
    if (given.Has(Id::kOut) || options.player) throw UsageError(usage_messages::HtmlFileAlone());
    // Compares the count already read, so the count must be set before this function runs.
    if (options.count > kMostPlayerPages) throw UsageError(usage_messages::TooManyToPlay());
    options.playerFile = given.Value(Id::kHtmlFile);
    options.writePages = false;
    return;
  }
  if (!options.player) return;
  if (given.Has(Id::kOut)) throw UsageError(usage_messages::HtmlWithOut());
  // The folder is copied to the child's device whole: its answers would go with it.
  if (given.Has(Id::kAnswers)) throw UsageError(usage_messages::AnswersWithHtml());
  if (options.count > kMostPlayerPages) throw UsageError(usage_messages::TooManyToPlay());
  // With both a PDF and the player folder, ReadWorksheets has turned the pages off because no
  // output directory was given; the player needs them, so they are turned on again.
  options.writePages = true;
}

BatchOptions ReadBatchOptions(const Arguments& given, int cores) {
  // Refused by hand for its own message; the general check at the end would come only after the
  // other options had been read.
  if (given.Has(Id::kTop)) throw UsageError(usage_messages::TopWithoutListPairs());
  BatchOptions options;
  if (given.Has(Id::kCount)) options.count = AtLeastOne(given.Value(Id::kCount), usage_messages::BadCount);
  ReadPageLook(given, options);
  ReadTexts(given, options);
  if (given.Has(Id::kSeed)) options.seed = Seed(given.Value(Id::kSeed));
  // More workers than cores would only take turns.
  options.jobs =
      given.Has(Id::kJobs) ? std::min(AtLeastOne(given.Value(Id::kJobs), usage_messages::BadJobs), cores) : cores;
  if (given.Has(Id::kKey)) options.keyPath = given.Value(Id::kKey);
  // Must come before ReadPlayer, which overrules the writePages set here.
  ReadWorksheets(given, options);
  ReadPlayer(given, options);
  // (--answers with the single file is an option it does not read, below.)
  if (options.answerPages && !options.writePages && !options.playerFile) {
    // Reached by a PDF alone: answer pages go beside page files, and there are none.
    throw UsageError(usage_messages::AnswersWithoutPages());
  }
  options.overwrite = given.Has(Id::kOverwrite);
  options.checkRoom = !given.Has(Id::kNoRoomCheck);
  if (given.Has(Id::kName)) options.namePrefix = NamePrefix(given.Value(Id::kName));
  ReadTalk(given, options);
  // The pages' directory comes from whichever option named it. It is empty when neither was given.
  options.outDirectory = given.Value(options.player ? Id::kHtml : Id::kOut);
  // What no check above names: an option of the pages, say, with a PDF alone.
  const unsigned uses = (options.writePages ? kForPages : 0U) | (options.pdfPath ? kForWorksheets : 0U) |
                        (options.player ? kForPlayer : 0U) | (options.playerFile ? kForSingleFile : 0U);
  const OptionId action = options.playerFile   ? Id::kHtmlFile
                          : options.writePages ? (options.player ? Id::kHtml : Id::kOut)
                                               : Id::kPdf;
  // The bits are those of all the outputs together, so a PDF made beside pages admits the options
  // of both. The action only gives the message a name: the single file first, then the folder,
  // then the PDF.
  CheckEveryOptionIsFor(given, uses, action);
  return options;
}

}  // namespace

void CheckNamePrefix(const BatchOptions& options) {
  // The path is only measured, so the moment in it need not be the batch's own. Page 0 is built
  // with the full count and the real extension and prefix.
  const QString page = BatchPagePath({}, QDateTime::currentDateTime(), 0, options.count, ExtensionOf(options.format),
                                     options.namePrefix);
  const QString longestPage = options.answerPages ? AnswerPathOf(page) : page;
  const QString path = JoinOutputPath(options.outDirectory, longestPage);
  // The temporary name must fit as well as the final one, so a prefix can be refused although the
  // finished page's name alone would fit.
  if (!FitsWithItsTemporaryName(path)) {
    throw UsageError(usage_messages::NameTooLong(options.namePrefix, LongestFileName(path)));
  }
}

BatchCommand ParseBatchArguments(const QStringList& arguments, int cores) {
  // Parsing comes before the choice of action, so an unknown option or a missing value is an error
  // even beside the help option.
  const Arguments given(arguments);
  BatchCommand command;
  // The order settles conflicts: help wins over version, and both win over stray words, which are
  // refused before a pair list or a batch is read.
  if (given.Has(Id::kHelp)) {
    command.action = BatchAction::ShowHelp;
  } else if (given.Has(Id::kVersion)) {
    command.action = BatchAction::ShowVersion;
  } else if (!given.Positional().isEmpty()) {
    throw UsageError(usage_messages::UnexpectedArgument(given.Positional().front()));
  } else if (given.Has(Id::kListPairs)) {
    // Like --help, a command of its own: the page options play no part.
    command.action = BatchAction::ListPairs;
    CheckEveryOptionIsFor(given, kForPairList, Id::kListPairs);
    command.pairList = ReadPairList(given);
  } else {
    command.options = ReadBatchOptions(given, cores);
  }
  return command;
}

void CheckBatchOutputs(const BatchOptions& options) {
  const struct {
    OptionId option;
    OutputFileRole role;
    // A reference into the caller's options, which outlive this table; nothing is copied.
    const std::optional<QString>& path;
  } outputs[] = {{Id::kPdf, OutputFileRole::Pdf, options.pdfPath},
                 {Id::kKey, OutputFileRole::Key, options.keyPath},
                 {Id::kHtmlFile, OutputFileRole::Player, options.playerFile}};
  // Two outputs in one file or stream would each spoil the other.
  for (std::size_t a = 0; a < std::size(outputs); ++a) {
    // Starting at a + 1 compares two outputs once and none with itself: for three, 0 with 1, 0
    // with 2 and 1 with 2.
    for (std::size_t b = a + 1; b < std::size(outputs); ++b) {
      if (outputs[a].path && outputs[b].path && SameFile(*outputs[a].path, *outputs[b].path)) {
        throw UsageError(usage_messages::OneFileForTwo(outputs[a].option, outputs[b].option));
      }
    }
  }
  // Without pages the directory may never have been named, so it is checked only when pages are to
  // be written. The name check follows because it measures paths inside that directory.
  if (options.writePages) CheckOutputDirectory(options.outDirectory);
  if (options.writePages) CheckNamePrefix(options);
  for (const auto& output : outputs) {
    if (!output.path) continue;
    // An option given with an empty value is still set, so the empty name is caught here, before
    // the path is checked as a file.
    if (output.path->isEmpty()) throw UsageError(usage_messages::EmptyOutputName(output.option));
    CheckOutputFile(output.role, *output.path, options.outDirectory);
  }
}

}  // namespace kestrune
