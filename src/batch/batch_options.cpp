#include "batch_options.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "batch_messages.h"
#include "batch_plan.h"
#include "lookalike/character_sets.h"
#include "output_directory.h"
#include "output_file.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_sizes.h"
#include "worksheets/paper.h"

namespace kestrune {

namespace {

namespace text = batch_messages;

PuzzleTexts PairNamed(const QString& name) {
  for (const BuiltinPair& pair : kBuiltinPairs) {
    if (name == QLatin1String(pair.name)) return pair.Texts();
  }
  throw UsageError(text::UnknownPair(name));
}

std::int32_t AtLeastOne(const QString& value, std::string (*message)(const QString&)) {
  bool ok = false;
  const int number = value.toInt(&ok);
  if (!ok || number < 1) throw UsageError(message(value));
  return number;
}

std::int32_t PageSize(const QString& value) {
  bool ok = false;
  const int size = value.toInt(&ok);
  if (!ok || std::ranges::find(kPageSizes, size) == kPageSizes.end()) throw UsageError(text::BadSize(value));
  return size;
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

// --name: a part of a file name that leaves every page's name one the file
// system of the output directory takes.
QString NamePrefix(const QString& value, const BatchOptions& options) {
  if (value.isEmpty() || value.contains(u'/') || value.contains(QChar(u'\0'))) throw UsageError(text::BadName(value));
  const QString longestPage = BatchPagePath({}, QDateTime::currentDateTime(), 0, options.count, value);
  const long longest = LongestFileName(JoinOutputPath(options.outDirectory, longestPage));
  if (QFile::encodeName(longestPage).size() > longest) throw UsageError(text::NameTooLong(value, longest));
  return value;
}

bool SameFile(const QString& a, const QString& b) {
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// A built-in set by name, or "@FILE": the characters of a UTF-8 file.
std::vector<char32_t> CharactersFrom(const QString& value) {
  if (!value.startsWith(u'@')) {
    const CharacterSet* set = CharacterSetNamed(value);
    if (set == nullptr) throw UsageError(text::UnknownCharacterSet(value));
    return set->Characters();
  }
  const QString path = value.mid(1);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw UsageError(text::CannotReadCharacters(path));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw UsageError(text::CannotReadCharacters(path));
  // Stateless: a sequence cut short at the end is an error too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString characters = utf8.decode(bytes);
  if (utf8.hasError()) throw UsageError(text::FileNotUtf8(path));
  return CharactersOf(characters);
}

}  // namespace

BatchCommand ParseBatchArguments(const QStringList& arguments, int cores) {
  QCommandLineParser parser;
  const QCommandLineOption count("count", {}, "N");
  const QCommandLineOption size("size", {}, "S");
  const QCommandLineOption pair("pair", {}, "P");
  const QCommandLineOption base("base", {}, "TEXT");
  const QCommandLineOption odd("odd", {}, "TEXT");
  const QCommandLineOption out("out", {}, "DIR");
  const QCommandLineOption seed("seed", {}, "S");
  const QCommandLineOption jobs("jobs", {}, "J");
  const QCommandLineOption key("key", {}, "FILE");
  const QCommandLineOption listPairs("list-pairs");
  const QCommandLineOption from("from", {}, "SET");
  const QCommandLineOption top("top", {}, "N");
  const QCommandLineOption difficulty("difficulty", {}, "D");
  const QCommandLineOption pdf("pdf", {}, "FILE");
  const QCommandLineOption title("title", {}, "TEXT");
  const QCommandLineOption noAnswers("no-answers");
  const QCommandLineOption paper("paper", {}, "P");
  const QCommandLineOption overwrite("overwrite");
  const QCommandLineOption name("name", {}, "PREFIX");
  const QCommandLineOption quiet("quiet");
  const QCommandLineOption progress("progress");
  const QCommandLineOption help(QStringList{"h", "help"});
  const QCommandLineOption version("version");
  parser.addOptions({count,      size,      pair,  base,      odd,      out,       seed,   jobs,
                     key,        overwrite, name,  quiet,     progress, listPairs, from,   top,
                     difficulty, pdf,       title, noAnswers, paper,    help,      version});
  if (!parser.parse(arguments)) throw UsageError(parser.errorText().toStdString());

  BatchCommand command;
  if (parser.isSet(help)) {
    command.action = BatchAction::ShowHelp;
    return command;
  }
  if (parser.isSet(version)) {
    command.action = BatchAction::ShowVersion;
    return command;
  }
  if (!parser.positionalArguments().isEmpty()) {
    throw UsageError(text::UnexpectedArgument(parser.positionalArguments().front()));
  }
  const QString characters = parser.isSet(from) ? parser.value(from) : QString(kCharacterSets[0].name);
  if (parser.isSet(listPairs)) {
    // Like --help, a command of its own: the page options play no part.
    command.action = BatchAction::ListPairs;
    PairListOptions& list = command.pairList;
    list.characters = CharactersFrom(characters);
    if (parser.isSet(top)) list.top = AtLeastOne(parser.value(top), text::BadTop);
    return command;
  }
  if (parser.isSet(top)) throw UsageError(text::kTopWithoutListPairs);

  BatchOptions& options = command.options;
  if (parser.isSet(count)) options.count = AtLeastOne(parser.value(count), text::BadCount);
  if (parser.isSet(size)) options.size = PageSize(parser.value(size));
  if (parser.isSet(base) != parser.isSet(odd)) throw UsageError(text::kBaseWithoutOdd);
  if (parser.isSet(base) && parser.isSet(pair)) throw UsageError(text::kPairWithCustomTexts);
  if (parser.isSet(base)) {
    options.texts = {parser.value(base), parser.value(odd)};
    if (options.texts.baseText.isEmpty()) throw UsageError(text::EmptyText("--base"));
    if (options.texts.oddText.isEmpty()) throw UsageError(text::EmptyText("--odd"));
    if (options.texts.baseText == options.texts.oddText) throw UsageError(text::kSameTexts);
  } else {
    options.texts = parser.isSet(pair) ? PairNamed(parser.value(pair)) : kBuiltinPairs[0].Texts();
  }
  if (parser.isSet(difficulty)) {
    if (parser.isSet(pair) || parser.isSet(base)) throw UsageError(text::kDifficultyWithTexts);
    const Difficulty* chosen = DifficultyNamed(parser.value(difficulty));
    if (chosen == nullptr) throw UsageError(text::UnknownDifficulty(parser.value(difficulty)));
    options.difficulty = *chosen;
    options.pairsFrom = characters;
    options.pairCharacters = CharactersFrom(characters);
  } else if (parser.isSet(from)) {
    throw UsageError(text::kFromWithoutPairs);
  }
  if (parser.isSet(seed)) options.seed = Seed(parser.value(seed));
  // More workers than cores would only take turns.
  options.jobs = parser.isSet(jobs) ? std::min(AtLeastOne(parser.value(jobs), text::BadJobs), cores) : cores;
  if (parser.isSet(key)) options.keyPath = parser.value(key);
  if (parser.isSet(pdf)) options.pdfPath = parser.value(pdf);
  for (const QCommandLineOption* pdfOnly : {&title, &noAnswers, &paper}) {
    if (parser.isSet(*pdfOnly) && !options.pdfPath) throw UsageError(text::NeedsPdf(pdfOnly->names().front()));
  }
  if (options.pdfPath) {
    if (options.keyPath && SameFile(*options.pdfPath, *options.keyPath)) throw UsageError(text::kPdfIsTheKey);
    if (parser.isSet(title)) options.worksheet.title = parser.value(title);
    options.worksheet.answers = !parser.isSet(noAnswers);
    options.worksheet.paper = parser.isSet(paper) ? PaperSize(parser.value(paper)) : LocalePaper().size;
    options.writePages = parser.isSet(out);
  }
  options.overwrite = parser.isSet(overwrite);
  if (parser.isSet(quiet) && parser.isSet(progress)) throw UsageError(text::kQuietWithProgress);
  options.quiet = parser.isSet(quiet);
  if (options.quiet) options.progress = ProgressShown::Never;
  if (parser.isSet(progress)) options.progress = ProgressShown::Always;
  options.outDirectory = parser.value(out);
  if (options.writePages) CheckOutputDirectory(options.outDirectory);
  if (parser.isSet(name)) options.namePrefix = NamePrefix(parser.value(name), options);
  if (options.keyPath) CheckOutputFile(OutputFileRole::Key, *options.keyPath, options.outDirectory);
  if (options.pdfPath) CheckOutputFile(OutputFileRole::Pdf, *options.pdfPath, options.outDirectory);
  return command;
}

}  // namespace kestrune
