#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "puzzle/page_sizes.h"
#include "puzzle/puzzle_plan.h"

namespace kestrune {

// Bad arguments: reported with a hint at --help, before anything is made.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BatchOptions {
  std::int32_t count = 1;
  std::int32_t size = kPageSizes[0];
  PuzzleTexts texts;                  // the first built-in pair unless chosen otherwise
  QString outDirectory;               // empty: the current directory
  std::optional<std::uint32_t> seed;  // none: from the clock
  int jobs = 1;
  std::optional<QString> keyPath;     // "-": standard output
  bool overwrite = false;             // replace files under the pages' and key's names
};

enum class BatchAction { Run, ShowHelp, ShowVersion };

struct BatchCommand {
  BatchAction action = BatchAction::Run;
  BatchOptions options;
};

// Reads the command line (arguments[0] is the program) and checks everything
// that can be checked before any work: values, combinations, that the output
// directory is writable or can be made, and that the key can be written.
// `cores` is what --jobs is when not given, and the most it can be. Throws
// UsageError.
BatchCommand ParseBatchArguments(const QStringList& arguments, int cores);

}  // namespace kestrune
