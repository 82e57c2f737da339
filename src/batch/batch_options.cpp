#include "batch_options.h"

#include <QCommandLineParser>
#include <algorithm>

#include "batch_messages.h"
#include "key_output.h"
#include "output_directory.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_sizes.h"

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
  const QCommandLineOption overwrite("overwrite");
  const QCommandLineOption help(QStringList{"h", "help"});
  const QCommandLineOption version("version");
  parser.addOptions({count, size, pair, base, odd, out, seed, jobs, key, overwrite, help, version});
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

  BatchOptions& options = command.options;
  if (parser.isSet(count)) options.count = AtLeastOne(parser.value(count), text::BadCount);
  if (parser.isSet(size)) options.size = PageSize(parser.value(size));
  if (parser.isSet(base) != parser.isSet(odd)) throw UsageError(text::kBaseWithoutOdd);
  if (parser.isSet(base) && parser.isSet(pair)) throw UsageError(text::kPairWithCustomTexts);
  if (parser.isSet(base)) {
    options.texts = {parser.value(base), parser.value(odd)};
  } else {
    options.texts = parser.isSet(pair) ? PairNamed(parser.value(pair)) : kBuiltinPairs[0].Texts();
  }
  if (parser.isSet(seed)) options.seed = Seed(parser.value(seed));
  // More workers than cores would only take turns.
  options.jobs = parser.isSet(jobs) ? std::min(AtLeastOne(parser.value(jobs), text::BadJobs), cores) : cores;
  if (parser.isSet(key)) options.keyPath = parser.value(key);
  options.overwrite = parser.isSet(overwrite);
  options.outDirectory = parser.value(out);
  CheckOutputDirectory(options.outDirectory);
  if (options.keyPath) CheckKey(*options.keyPath, options.outDirectory);
  return command;
}

}  // namespace kestrune
