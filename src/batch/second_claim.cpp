#include "second_claim.h"

#include <cerrno>

#include "errors/error.h"
#include "files/free_second.h"
#include "files/path_parts.h"

namespace kestrune {

namespace {

// How many seconds on a batch looks before it gives up: far more batches than
// could start in one second into one folder.
constexpr int kSecondsTried = 10'000;

}  // namespace

std::unique_ptr<SafeFile> ClaimSecond(BatchPlan& plan, const OutputDirectory& directory,
                                      const QStringList& otherFiles) {
  for (int attempt = 0;; ++attempt) {
    const QString path = plan.PagePath(0);
    try {
      auto first = std::make_unique<SafeFile>(directory.Descriptor(), FileNameOf(path), path, ExistingFile::Keep);
      first->ClaimName();
      return first;
    } catch (const FileError& error) {
      if (error.SystemError() != EEXIST || attempt == kSecondsTried) throw;
    }
    plan.startTime = plan.startTime.addSecs(1);
    plan.startTime = FreeStartTime(plan.Names(), otherFiles);
  }
}

}  // namespace kestrune
