/*
 * Builds the texts the batch tool shows: one-line complaints about options and directories, the
 * help and the version. Each function only returns a string and prints nothing, so the caller
 * picks the stream. The accepted sizes, pairs and seed range are spelled out here and again in
 * Usage, so a change to them has to be made in both.
 */
#include "batch_messages.h"

namespace kestrune::batch_messages {

namespace {

// Converts to UTF-8, so Japanese input is shown as typed. The quotes make an empty value visible
// as ''; quotes inside the value are not escaped.
std::string Quoted(const QString& value) { return "'" + value.toStdString() + "'"; }

}  // namespace

std::string BadCount(const QString& value) {
  return "--count must be a whole number of at least 1, not " + Quoted(value);
}

std::string BadSize(const QString& value) {
  return "--size must be 512, 768 or 1024, not " + Quoted(value);
}

std::string UnknownPair(const QString& value) {
  return "unknown pair " + Quoted(value) + " (choose nu-me, colon, i-one or ro-kiri)";
}

// 4294967295 is 2^32 - 1, the largest unsigned 32-bit number.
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

std::string Usage() {
  // A raw string, so line breaks and quotes stay as they stand here. The text ends with a newline,
  // unlike the messages above.
  return R"(Usage: kestrune-batch [options]
Makes find-the-odd-one puzzle pages as JPEG files, the same pages as the
Kestrune window, and optionally an answer key saying where each odd cell is.

  --count N        pages to make (default 1)
  --size S         page side in pixels: 512, 768 or 1024 (default 512)
  --pair P         built-in pair: nu-me (ぬ/め, default), colon (:/;),
                   i-one (I/1), ro-kiri (露/霧)
  --base TEXT      custom base text, with --odd instead of --pair
  --odd TEXT       custom odd text, with --base
  --out DIR        directory for the pages (default: the current one)
  --seed S         random seed 0..4294967295 (default: from the clock);
                   the same seed, size and pair give the same pages
  --jobs J         pages made at once (default: the number of cores)
  --key FILE       write the answer key as CSV to FILE ('-': standard output)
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
