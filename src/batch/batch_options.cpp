/*
 * Turns the command line into a BatchCommand. ParseBatchArguments has Arguments parse it against
 * the option table, picks the action, and passes the parsed options to the Read functions, which
 * fill their share of one BatchOptions and throw UsageError at the first bad value or
 * contradiction. Some of them read what an earlier one wrote, so the order of calls in
 * ReadBatchOptions matters. The output paths are held against the file system in a second step,
 * CheckBatchOutputs, which works on the finished options.
 */
#include "batch_options.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <stdexcept>

#include "argument_file.h"
#include "batch_messages.h"
#include "batch_plan.h"
#include "lookalike/character_sets.h"
#include "option_table.h"
#include "output_directory.h"
#include "output_file.h"
#include "page_choices.h"
#include "player/player_page.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/named_entry.h"
#include "worksheets/paper.h"
#include "worksheets/sheet_texts.h"

namespace kestrune {

namespace {

namespace text = batch_messages;

// The lookup gives null for a name it does not find, which becomes a usage error here; PaperSize,
// Labels and CharactersFrom treat their names the same way.
PuzzleTexts PairNamed(const QString& name) {
  const BuiltinPair* pair = FindNamed(kBuiltinPairs, name);
  if (pair == nullptr) throw UsageError(text::UnknownPair(name));
  return pair->Texts();
}

// `message` words the error for the option being read, so --count, --top and --jobs can share the
// check. "0" fails the range test; "abc" and "3000000000", which does not fit an int, fail the
// conversion.
std::int32_t AtLeastOne(const QString& value, std::string (*message)(const QString&)) {
  bool ok = false;
  const int number = value.toInt(&ok);
  if (!ok || number < 1) throw UsageError(message(value));
  return number;
}

// Zero is a valid seed, so only the conversion's own flag tells a bad value. 4294967295 is the
// largest accepted.
std::uint32_t Seed(const QString& value) {
  bool ok = false;
  const std::uint32_t seed = value.toUInt(&ok);
  if (!ok) throw UsageError(text::BadSeed(value));
  return seed;
}

QPageSize::PageSizeId PaperSize(const QString& value) {
  const Paper* paper = PaperNamed(value);
  if (paper == nullptr) throw UsageError(text::BadPaper(value));
  return paper->size;
}

sheet_texts::Language Labels(const QString& value) {
  const sheet_texts::NamedLanguage* labels = FindNamed(sheet_texts::kLanguages, value);
  if (labels == nullptr) throw UsageError(text::BadLabels(value));
  return labels->language;
}

// A built-in set by name, or "@FILE": the characters of a UTF-8 file ("@-":
// of standard input).
std::vector<char32_t> CharactersFrom(const QString& value) {
  // The leading @ decides before any name is looked up, so a set whose name began with @ could not
  // be reached.
  if (!value.startsWith(u'@')) {
    const CharacterSet* set = CharacterSetNamed(value);
    if (set == nullptr) throw UsageError(text::UnknownCharacterSet(value));
    return set->Characters();
  }
  const QString path = value.mid(1);
  const QByteArray bytes = ReadArgumentFile(path);
  // Stateless: a sequence cut short at the end is an error too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // decode() converts when its result is assigned to the QString, so hasError() has to be asked
  // after this line, not before.
  const QString characters = utf8.decode(bytes);
  if (utf8.hasError()) throw UsageError(text::FileNotUtf8(path));
  return CharactersOf(characters);
}

// The command line as the table's options read it.
class Arguments {
 public:
  // Registers every option of the table, then parses. A constructed Arguments therefore holds a
  // command line the parser accepted, and the readers need to check only values and combinations.
  explicit Arguments(const QStringList& arguments) {
    for (const BatchOption& option : BatchOptionTable()) {
      QStringList names;
      for (const std::string& name : option.names) names.append(QString::fromStdString(name));
      // An empty valueName makes the option a plain switch to Qt; ParseError relies on the same
      // rule.
      parser_.addOption(
          QCommandLineOption(names, QString::fromStdString(option.Help()), QString::fromStdString(option.valueName)));
    }
    // parse() reports failure by returning false, where process() would print Qt's own message and
    // end the program.
    if (!parser_.parse(arguments)) throw UsageError(ParseError(arguments));
  }

  bool Has(const std::string& name) const { return parser_.isSet(Known(name)); }
  QString Value(const std::string& name) const { return parser_.value(Known(name)); }
  QStringList Positional() const { return parser_.positionalArguments(); }

 private:
  // A name the table lacks is the reading code's mistake, which Qt would only warn of.
  static QString Known(const std::string& name) {
    const bool inTable = std::ranges::any_of(
        BatchOptionTable(), [&name](const BatchOption& option) { return std::ranges::count(option.names, name) > 0; });
    if (!inTable) throw std::logic_error("option --" + name + " is not in the option table");
    return QString::fromStdString(name);
  }

  // Why the parser refused the command line, in the program's words.
  std::string ParseError(const QStringList& arguments) const {
    // Unknown names go first: the two causes below are worked out on the assumption that every
    // option is known.
    if (const QStringList unknown = parser_.unknownOptionNames(); !unknown.isEmpty()) {
      return text::UnknownOption(Spelled(unknown.front().toStdString()));
    }
    // Looks for a switch that was given a value: "--quiet=1" is cut at the first = to "--quiet",
    // which takes none. The program's name is skipped, and after "--" everything is positional, so
    // an = there is no mistake.
    for (const QString& argument : arguments.mid(1)) {
      if (argument == QStringLiteral("--")) break;
      const QString spelled = argument.section(u'=', 0, 0);
      const BatchOption* option = OptionSpelled(spelled);
      if (option != nullptr && option->valueName.empty() && argument.contains(u'=')) {
        return text::UnexpectedValue(spelled.toStdString());
      }
    }
    // Only the last argument can be an option whose value is missing.
    return text::MissingValue(arguments.back().toStdString());
  }

  // Compares with the dashes on, as typed, under each of an option's names. A positional argument
  // such as "a=b" therefore matches nothing and gives null.
  static const BatchOption* OptionSpelled(const QString& spelled) {
    for (const BatchOption& option : BatchOptionTable()) {
      for (const std::string& name : option.names) {
        if (QString::fromStdString(Spelled(name)) == spelled) return &option;
      }
    }
    return nullptr;
  }

  QCommandLineParser parser_;
};

// What is not given keeps PageFontChoice's default. Shared by the page options and --list-pairs,
// so both read the font alike.
PageFontChoice ReadFontChoice(const Arguments& given) {
  PageFontChoice font;
  if (given.Has("font")) font.family = page_choices::FontFamily(given.Value("font"));
  if (given.Has("glyph-size")) font.pixelSize = page_choices::GlyphSize(given.Value("glyph-size"));
  return font;
}

// How the pages look and what files they become.
void ReadPageLook(const Arguments& given, BatchOptions& options) {
  if (given.Has("size")) options.size = page_choices::Size(given.Value("size"));
  if (given.Has("format")) options.format = page_choices::Format(given.Value("format"));
  if (given.Has("quality")) {
    // Needs the format read above. JPEG is the default, so --quality without --format passes.
    if (options.format != PictureFormat::kJpeg) throw UsageError(text::kQualityWithPng);
    options.quality = page_choices::Quality(given.Value("quality"));
  }
  options.font = ReadFontChoice(given);
  options.answerPages = given.Has("answers");
}

// Refuses an option given that `action` (an OptionUse) does not read.
void CheckEveryOptionIsFor(const Arguments& given, unsigned action, const char* actionOption) {
  for (const BatchOption& option : BatchOptionTable()) {
    // `uses` is a set of bits, so an option passes if the action is among several it serves. The
    // option that chose the action is tested too and needs the action's bit in the table, or it
    // would refuse itself.
    if ((option.uses & action) == 0 && given.Has(option.Name())) {
      throw UsageError(text::NotWith(Spelled(option.Name()), actionOption));
    }
  }
}

// --from, or the first set.
QString CharacterSource(const Arguments& given) {
  return given.Has("from") ? given.Value("from") : QString(kCharacterSets[0].name);
}

PairListOptions ReadPairList(const Arguments& given) {
  PairListOptions list;
  list.characters = CharactersFrom(CharacterSource(given));
  if (given.Has("top")) list.top = AtLeastOne(given.Value("top"), text::BadTop);
  list.font = ReadFontChoice(given);
  return list;
}

// The texts of the pages: a built-in pair, custom texts, or a tier's pairs.
void ReadTexts(const Arguments& given, BatchOptions& options) {
  // Past this line --base and --odd are both given or both absent, so the checks below ask for
  // --base alone.
  if (given.Has("base") != given.Has("odd")) throw UsageError(text::kBaseWithoutOdd);
  if (given.Has("base") && given.Has("pair")) throw UsageError(text::kPairWithCustomTexts);
  if (given.Has("base")) {
    options.texts = {given.Value("base"), given.Value("odd")};
    if (options.texts.baseText.isEmpty()) throw UsageError(text::EmptyText("--base"));
    if (options.texts.oddText.isEmpty()) throw UsageError(text::EmptyText("--odd"));
    if (options.texts.baseText == options.texts.oddText) throw UsageError(text::kSameTexts);
  } else {
    // Set even when --difficulty follows; the tier's pairs are then shown instead of these texts.
    options.texts = given.Has("pair") ? PairNamed(given.Value("pair")) : kBuiltinPairs[0].Texts();
  }
  if (given.Has("difficulty")) {
    if (given.Has("pair") || given.Has("base")) throw UsageError(text::kDifficultyWithTexts);
    const Difficulty* chosen = DifficultyNamed(given.Value("difficulty"));
    if (chosen == nullptr) throw UsageError(text::UnknownDifficulty(given.Value("difficulty")));
    options.difficulty = *chosen;
    // Keeps the source as the user gave it, for messages, beside the characters read from it.
    // Without --from it is the first set's name.
    options.pairsFrom = CharacterSource(given);
    options.pairCharacters = CharactersFrom(options.pairsFrom);
  } else if (given.Has("from")) {
    throw UsageError(text::kFromWithoutPairs);
  }
}

// The options that are only for the worksheets want --pdf.
void ReadWorksheets(const Arguments& given, BatchOptions& options) {
  if (given.Has("pdf")) options.pdfPath = given.Value("pdf");
  for (const BatchOption& option : BatchOptionTable()) {
    // An exact comparison, not a bit test: an option that also serves another action is not tied
    // to --pdf here.
    if (option.uses != kForWorksheets || option.Name() == "pdf") continue;
    if (!given.Has(option.Name()) || options.pdfPath) continue;
    throw UsageError(text::NeedsPdf(QString::fromStdString(option.Name())));
  }
  if (given.Has("title")) {
    // The title is used by the player as well, so it has a check of its own that accepts --html in
    // place of --pdf.
    if (!options.pdfPath && !given.Has("html")) throw UsageError(text::kTitleWithoutPdfOrHtml);
    options.worksheet.title = given.Value("title");
  }
  if (!options.pdfPath) return;
  options.worksheet.answers = !given.Has("no-answers");
  options.worksheet.paper = given.Has("paper") ? PaperSize(given.Value("paper")) : LocalePaper().size;
  options.worksheet.labels = given.Has("labels") ? Labels(given.Value("labels")) : sheet_texts::LocaleLanguage();
  // A PDF without --out is made alone: "--pdf a.pdf" turns the page files off, "--pdf a.pdf --out
  // d" keeps them. Without --pdf the return above leaves the default, true.
  options.writePages = given.Has("out");
}

// --name: a part of a file name; that every page's name fits the file
// system is CheckBatchOutputs's.
QString NamePrefix(const QString& value) {
  // A slash would move the page into another directory, and a NUL would end the name early in
  // system calls.
  if (value.isEmpty() || value.contains(u'/') || value.contains(QChar(u'\0'))) throw UsageError(text::BadName(value));
  return value;
}

// What is said on standard error besides errors.
void ReadTalk(const Arguments& given, BatchOptions& options) {
  if (given.Has("quiet") && given.Has("progress")) throw UsageError(text::kQuietWithProgress);
  options.quiet = given.Has("quiet");
  if (options.quiet) options.progress = ProgressShown::Never;
  if (given.Has("progress")) options.progress = ProgressShown::Always;
}

// --html: the pages go into its directory, with the player beside them.
void ReadPlayer(const Arguments& given, BatchOptions& options) {
  // Runs after the count is read, for the limit on playable pages, and after ReadWorksheets, whose
  // writePages it overrides: with --html the pages are written even beside a PDF.
  options.player = given.Has("html");
  if (!options.player) return;
  if (given.Has("out")) throw UsageError(text::kHtmlWithOut);
  if (options.count > kMostPlayerPages) throw UsageError(text::TooManyToPlay());
  options.writePages = true;
}

// Reads the options of a batch of pages. `cores` is the default for the workers and their upper
// bound: with 4 cores, --jobs 8 gives 4 and --jobs 2 gives 2.
BatchOptions ReadBatchOptions(const Arguments& given, int cores) {
  if (given.Has("top")) throw UsageError(text::kTopWithoutListPairs);
  BatchOptions options;
  if (given.Has("count")) options.count = AtLeastOne(given.Value("count"), text::BadCount);
  ReadPageLook(given, options);
  ReadTexts(given, options);
  if (given.Has("seed")) options.seed = Seed(given.Value("seed"));
  // More workers than cores would only take turns.
  options.jobs = given.Has("jobs") ? std::min(AtLeastOne(given.Value("jobs"), text::BadJobs), cores) : cores;
  if (given.Has("key")) options.keyPath = given.Value("key");
  ReadWorksheets(given, options);
  ReadPlayer(given, options);
  // Has to wait until ReadWorksheets and ReadPlayer have both settled writePages.
  if (options.answerPages && !options.writePages) throw UsageError(text::kAnswersWithoutPages);
  options.overwrite = given.Has("overwrite");
  options.checkRoom = !given.Has("no-room-check");
  if (given.Has("name")) options.namePrefix = NamePrefix(given.Value("name"));
  ReadTalk(given, options);
  // Value() is empty for an option not given, which stands for the current directory.
  options.outDirectory = given.Value(options.player ? "html" : "out");
  return options;
}

}  // namespace

// Measures a sample name, the first page's, with the answer page's name in its place when there
// are answer pages. The directory is left out of the name and serves only to ask for the limit
// that holds there.
void CheckNamePrefix(const BatchOptions& options) {
  const QString page = BatchPagePath({}, QDateTime::currentDateTime(), 0, options.count, ExtensionOf(options.format),
                                     options.namePrefix);
  const QString longestPage = options.answerPages ? AnswerPathOf(page) : page;
  const long longest = LongestFileName(JoinOutputPath(options.outDirectory, longestPage));
  // The limit is on encoded bytes, not characters: in UTF-8 a prefix of ten "ü" takes 20 bytes.
  if (QFile::encodeName(longestPage).size() > longest) {
    throw UsageError(text::NameTooLong(options.namePrefix, longest));
  }
}

// The first matching branch wins, so --help works beside stray arguments or contradictory options.
// A command line the parser refuses still throws, since Arguments is constructed first.
BatchCommand ParseBatchArguments(const QStringList& arguments, int cores) {
  const Arguments given(arguments);
  BatchCommand command;
  if (given.Has("help")) {
    command.action = BatchAction::ShowHelp;
  } else if (given.Has("version")) {
    command.action = BatchAction::ShowVersion;
  } else if (!given.Positional().isEmpty()) {
    throw UsageError(text::UnexpectedArgument(given.Positional().front()));
  } else if (given.Has("list-pairs")) {
    // Like --help, a command of its own: the page options play no part.
    command.action = BatchAction::ListPairs;
    CheckEveryOptionIsFor(given, kForPairList, "--list-pairs");
    command.pairList = ReadPairList(given);
  } else {
    command.options = ReadBatchOptions(given, cores);
  }
  return command;
}

// Expects the options of a parsed batch. The two single files are compared first, as one would
// overwrite the other; the directory is checked before the name length that is measured in it.
void CheckBatchOutputs(const BatchOptions& options) {
  if (options.pdfPath && options.keyPath && SameFile(*options.pdfPath, *options.keyPath)) {
    throw UsageError(text::kPdfIsTheKey);
  }
  if (options.writePages) CheckOutputDirectory(options.outDirectory);
  if (options.writePages) CheckNamePrefix(options);
  if (options.keyPath) CheckOutputFile(OutputFileRole::Key, *options.keyPath, options.outDirectory);
  if (options.pdfPath) CheckOutputFile(OutputFileRole::Pdf, *options.pdfPath, options.outDirectory);
}

}  // namespace kestrune
