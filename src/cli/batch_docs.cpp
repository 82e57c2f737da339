// Writes a document made from the option table, for the build:
// kestrune-batch-docs man|completion OUTPUT
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "bash_completion.h"
#include "files/safe_file.h"
#include "man_page.h"

int main(int argc, char** argv) {
  // Both names are checked here, so further down whatever is not "man" can only be "completion".
  if (argc != 3 || (std::strcmp(argv[1], "man") != 0 && std::strcmp(argv[1], "completion") != 0)) {
    std::fprintf(stderr, "Usage: kestrune-batch-docs man|completion OUTPUT\n");
    return 2;
  }
  try {
    // The text is made whole before the output is touched, so an exception while making it leaves
    // a document from an earlier build as it was.
    const std::string document =
        std::strcmp(argv[1], "man") == 0 ? kestrune::MakeManPage() : kestrune::MakeBashCompletion();
    kestrune::SafeFile(QString::fromLocal8Bit(argv[2]), kestrune::ExistingFile::Replace)
        .WriteAndCommit(document.data(), static_cast<qint64>(document.size()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrune-batch-docs: %s\n", error.what());
    return 1;
  }
  return 0;
}
