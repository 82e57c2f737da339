/*
 * Stops a batch before it starts when a name it wants is held by something it must not replace.
 * With overwriting allowed, one pass over the output directory looks for the lowest page whose
 * name is a directory; otherwise the separately named files are looked up one by one.
 */
#include "taken_names.h"

#include <sys/stat.h>
#include <QFile>
#include <cerrno>

#include "batch_messages.h"
#include "file_status.h"
#include "free_stamp.h"
#include "output_file.h"
#include "usage_error.h"

namespace kestrune {

namespace {

namespace text = batch_messages;

// Whether the name `path` itself is a directory: a link to one is not.
bool IsDirectoryName(const QString& path) {
  const std::optional<struct stat> status = NameStatusOf(path);
  return status && S_ISDIR(status->st_mode);
}

// The first page whose name a directory takes.
std::optional<std::int32_t> FirstPageTakenByADirectory(const BatchPlan& plan) {
  std::optional<std::int32_t> first;
  ReadNames(plan.directory, [&](const QString& name) {
    const std::optional<std::int32_t> index = BatchPageIndex(name, plan.startTime, plan.count, plan.namePrefix);
    // No order of names is relied on, so the lowest index is kept: after page 7, page 3 takes its
    // place and page 9 is dropped before its status is asked for.
    if (!index || (first && *first <= *index)) return;
    if (IsDirectoryName(plan.PagePath(static_cast<std::size_t>(*index)))) first = index;
  });
  return first;
}

}  // namespace

void CheckNamesFree(const BatchPlan& plan, const std::vector<QString>& otherFiles, bool overwrite) {
  if (overwrite) {
    if (const std::optional<std::int32_t> first = plan.writePages ? FirstPageTakenByADirectory(plan) : std::nullopt) {
      throw ArgumentsMeetFiles(text::CannotCreate(plan.PagePath(static_cast<std::size_t>(*first)), EISDIR));
    }
    return;
  }
  for (const QString& path : otherFiles) {
    if (OutputDestinationOf(path).target == OutputTarget::File && NameStatusOf(path)) {
      throw ArgumentsMeetFiles(text::NameTaken(path));
    }
  }
}

}  // namespace kestrune
