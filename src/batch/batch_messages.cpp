#include "batch_messages.h"

#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "batch_runner.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/error.h"
#include "puzzle/page_sizes.h"

namespace kestrune::batch_messages {

namespace {

std::string Quoted(const QString& value) { return "'" + value.toStdString() + "'"; }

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

std::string PageSizeList() {
  std::vector<std::string> sizes;
  sizes.reserve(kPageSizes.size());
  for (const std::int32_t size : kPageSizes) sizes.push_back(std::to_string(size));
  return EnglishList(sizes);
}

std::string PairNameList() {
  std::vector<std::string> names;
  names.reserve(kBuiltinPairs.size());
  for (const BuiltinPair& pair : kBuiltinPairs) names.emplace_back(pair.name);
  return EnglishList(names);
}

// The pairs for --help, two to a line: "nu-me (ぬ/め, default), colon (:/;),".
std::string PairHelp(const char* indent) {
  std::string help;
  for (std::size_t i = 0; i < kBuiltinPairs.size(); ++i) {
    const BuiltinPair& pair = kBuiltinPairs[i];
    help += std::string(pair.name) + " (" + pair.baseText + "/" + pair.oddText + (i == 0 ? ", default)" : ")");
    if (i + 1 < kBuiltinPairs.size()) help += i % 2 == 1 ? std::string(",\n") + indent : ", ";
  }
  return help;
}

}  // namespace

std::string BadCount(const QString& value) {
  return "--count must be a whole number from 1 to " + std::to_string(std::numeric_limits<std::int32_t>::max()) +
         ", not " + Quoted(value);
}

std::string BadSize(const QString& value) {
  return "--size must be " + PageSizeList() + ", not " + Quoted(value);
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

std::string UnexpectedArgument(const QString& argument) {
  return "unexpected argument " + Quoted(argument);
}

std::string NotUtf8(int argument) { return "argument " + std::to_string(argument) + " is not valid UTF-8"; }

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

std::string UnusableKey(const QString& path, int systemError) {
  return "cannot write key " + Quoted(path) + ": " + Reason(systemError);
}

std::string NameTaken(const QString& path) { return Quoted(path) + " already exists; --overwrite replaces it"; }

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
    return "cannot encode a page: libjpeg error #" + std::to_string(error.MessageCode());
  } catch (const NoWorkerThread& error) {
    return CannotStartWorkers(error.code().message());
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unexpected failure";
  }
}

std::string Usage() {
  return R"(Usage: kestrune-batch [options]
Makes find-the-odd-one puzzle pages as JPEG files, the same pages as the
Kestrune window, and optionally an answer key saying where each odd cell is.

  --count N        pages to make (default 1)
  --size S         page side in pixels: )" +
         PageSizeList() + " (default " + std::to_string(kPageSizes[0]) + R"()
  --pair P         built-in pair: )" +
         PairHelp("                   ") + R"(
  --base TEXT      custom base text, with --odd instead of --pair
  --odd TEXT       custom odd text, with --base
  --out DIR        directory for the pages, made with its parents when missing
                   (default: the current one)
  --seed S         random seed 0..4294967295 (default: from the clock);
                   the same seed, size and pair give the same pages
  --jobs J         pages made at once (default, and at most: the number of
                   cores; more would only wait for each other)
  --key FILE       write the answer key as CSV to FILE ('-': standard output;
                   a FIFO or a device is written into)
  --overwrite      replace files already under the names of the pages or key
  -h, --help       show this help
  --version        show the version

One page is named kestrune<month><day><hour><minute><second>.jpg from the
local time at the start; with several pages a counter goes before .jpg
(kestrune0303090507-0001.jpg, ...). Without --overwrite nothing is replaced:
if any of those names, or the key's, is taken, nothing is made (status 2), and
a page whose name another program takes meanwhile fails the batch (status 1).
Ctrl-C (SIGINT) or SIGTERM stops after the pages in hand, writes the key for
the pages made and exits with 130 or 143. Progress goes to standard error when
it is a terminal.

Exit status: 0 all pages made, 1 a page or the key could not be made, 2 bad
arguments (nothing written), 130 and 143 stopped by SIGINT and SIGTERM.
)";
}

std::string Version() { return std::string(kProgramName) + " " + KESTRUNE_VERSION; }

}  // namespace kestrune::batch_messages
