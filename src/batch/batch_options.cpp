#include "batch_options.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "batch_messages.h"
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

PuzzleTexts PairNamed(const QString& name) {
  const BuiltinPair* pair = FindNamed(kBuiltinPairs, name);
  if (pair == nullptr) throw UsageError(text::UnknownPair(name));
  return pair->Texts();
}

std::int32_t AtLeastOne(const QString& value, std::string (*message)(const QString&)) {
  bool ok = false;
  const int number = value.toInt(&ok);
  if (!ok || number < 1) throw UsageError(message(value));
  return number;
}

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
  const sheet_texts::NamedLanguage* labels = FindNamed(sheet_texts::kLanguages, value, Qt::CaseInsensitive);
  if (labels == nullptr) throw UsageError(text::BadLabels(value));
  return labels->language;
}

// The bytes of the file `path`, if it has no more than kLargestCharacterFile:
// read a block at a time, so that an endless one (/dev/zero) costs no more.
QByteArray ReadCharacterFile(const QString& path) {
  const int file = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (file < 0) throw UsageError(text::CannotReadCharacters(path));
  const auto closer = qScopeGuard([file] { close(file); });
  constexpr qsizetype kBlock = qsizetype{64} * 1024;
  QByteArray bytes;
  for (;;) {
    const qsizetype had = bytes.size();
    const qsizetype step = std::min(kBlock, kLargestCharacterFile + 1 - had);
    bytes.resize(had + step);
    const ssize_t read = ::read(file, bytes.data() + had, static_cast<std::size_t>(step));
    if (read < 0 && errno == EINTR) {
      bytes.resize(had);
      continue;
    }
    if (read < 0) throw UsageError(text::CannotReadCharacters(path));
    bytes.resize(had + read);
    if (bytes.size() > kLargestCharacterFile)
      throw UsageError(text::CharacterFileTooLarge(path, kLargestCharacterFile));
    if (read == 0) return bytes;
  }
}

// A built-in set by name, or "@FILE": the characters of a UTF-8 file.
std::vector<char32_t> CharactersFrom(const QString& value) {
  if (!value.startsWith(u'@')) {
    const CharacterSet* set = CharacterSetNamed(value);
    if (set == nullptr) throw UsageError(text::UnknownCharacterSet(value));
    return set->Characters();
  }
  const QString path = value.mid(1);
  const QByteArray bytes = ReadCharacterFile(path);
  // Stateless: a sequence cut short at the end is an error too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString characters = utf8.decode(bytes);
  if (utf8.hasError()) throw UsageError(text::FileNotUtf8(path));
  return CharactersOf(characters);
}

// The command line as the table's options read it.
class Arguments {
 public:
  explicit Arguments(const QStringList& arguments) {
    for (const BatchOption& option : BatchOptionTable()) {
      QStringList names;
      for (const std::string& name : option.names) names.append(QString::fromStdString(name));
      parser_.addOption(
          QCommandLineOption(names, QString::fromStdString(option.Help()), QString::fromStdString(option.valueName)));
    }
    if (!parser_.parse(arguments)) throw UsageError(parser_.errorText().toStdString());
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

  QCommandLineParser parser_;
};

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
    if (options.format != PictureFormat::kJpeg) throw UsageError(text::kQualityWithPng);
    options.quality = page_choices::Quality(given.Value("quality"));
  }
  options.font = ReadFontChoice(given);
  options.answerPages = given.Has("answers");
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
  if (given.Has("base") != given.Has("odd")) throw UsageError(text::kBaseWithoutOdd);
  if (given.Has("base") && given.Has("pair")) throw UsageError(text::kPairWithCustomTexts);
  if (given.Has("base")) {
    options.texts = {given.Value("base"), given.Value("odd")};
  } else {
    options.texts = given.Has("pair") ? PairNamed(given.Value("pair")) : kBuiltinPairs[0].Texts();
  }
  if (given.Has("difficulty")) {
    if (given.Has("pair") || given.Has("base")) throw UsageError(text::kDifficultyWithTexts);
    const Difficulty* chosen = DifficultyNamed(given.Value("difficulty"));
    if (chosen == nullptr) throw UsageError(text::UnknownDifficulty(given.Value("difficulty")));
    options.difficulty = *chosen;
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
    if (option.uses != kForWorksheets || option.Name() == "pdf") continue;
    if (!given.Has(option.Name()) || options.pdfPath) continue;
    throw UsageError(text::NeedsPdf(QString::fromStdString(option.Name())));
  }
  if (given.Has("title")) {
    if (!options.pdfPath && !given.Has("html")) throw UsageError(text::kTitleWithoutPdfOrHtml);
    options.worksheet.title = given.Value("title");
  }
  if (!options.pdfPath) return;
  options.worksheet.answers = !given.Has("no-answers");
  options.worksheet.paper = given.Has("paper") ? PaperSize(given.Value("paper")) : LocalePaper().size;
  options.worksheet.labels = given.Has("labels") ? Labels(given.Value("labels")) : sheet_texts::LocaleLanguage();
  options.writePages = given.Has("out");
}

// --html: the pages go into its directory, with the player beside them.
void ReadPlayer(const Arguments& given, BatchOptions& options) {
  options.player = given.Has("html");
  if (!options.player) return;
  if (given.Has("out")) throw UsageError(text::kHtmlWithOut);
  if (options.count > kMostPlayerPages) throw UsageError(text::TooManyToPlay());
  options.writePages = true;
}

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
  if (options.answerPages && !options.writePages) throw UsageError(text::kAnswersWithoutPages);
  options.overwrite = given.Has("overwrite");
  options.outDirectory = given.Value(options.player ? "html" : "out");
  return options;
}

}  // namespace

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
    command.pairList = ReadPairList(given);
  } else {
    command.options = ReadBatchOptions(given, cores);
  }
  return command;
}

void CheckBatchOutputs(const BatchOptions& options) {
  if (options.pdfPath && options.keyPath && SameFile(*options.pdfPath, *options.keyPath)) {
    throw UsageError(text::kPdfIsTheKey);
  }
  if (options.writePages) CheckOutputDirectory(options.outDirectory);
  if (options.keyPath) CheckOutputFile(OutputFileRole::Key, *options.keyPath, options.outDirectory);
  if (options.pdfPath) CheckOutputFile(OutputFileRole::Pdf, *options.pdfPath, options.outDirectory);
}

}  // namespace kestrune
