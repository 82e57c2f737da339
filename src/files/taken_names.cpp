#include "taken_names.h"

#include <sys/stat.h>
#include <QFile>
#include <cerrno>
#include <utility>

#include "errors/usage_error.h"
#include "file_messages.h"
#include "file_status.h"
#include "free_second.h"
#include "output_file.h"

namespace kestrune {

namespace {

// Whether the name `path` itself is a directory: a link to one is not.
bool IsDirectoryName(const QString& path) {
  const std::optional<struct stat> status = NameStatusOf(path);
  return status && S_ISDIR(status->st_mode);
}

// The batch's file (a page or its answer page) that `fileName` names: its
// page index and its path.
std::optional<std::pair<std::int32_t, QString>> BatchFileNamed(const PageNames& pages, const QString& fileName) {
  const QString& extension = pages.extension;
  const auto index = [&](const QString& name) {
    return BatchPageIndex(name, pages.startTime, pages.count, extension, pages.prefix);
  };
  if (const std::optional<std::int32_t> page = index(fileName)) {
    return std::pair(*page, pages.PagePath(static_cast<std::size_t>(*page)));
  }
  if (!pages.answerPages) return std::nullopt;
  const std::optional<QString> pageName = PageNameOfAnswer(fileName, extension);
  const std::optional<std::int32_t> answer = pageName ? index(*pageName) : std::nullopt;
  if (!answer) return std::nullopt;
  return std::pair(*answer, pages.AnswerPath(static_cast<std::size_t>(*answer)));
}

// The path of the first page, or answer page, whose name a directory takes.
std::optional<QString> FirstPageTakenByADirectory(const PageNames& pages) {
  std::optional<std::pair<std::int32_t, QString>> first;
  ReadNames(pages.directory, [&](const QString& name) {
    const auto file = BatchFileNamed(pages, name);
    // A page before its answer page.
    if (!file ||
        (first && std::pair(first->first, first->second.size()) <= std::pair(file->first, file->second.size()))) {
      return;
    }
    if (IsDirectoryName(file->second)) first = file;
  });
  if (!first) return std::nullopt;
  return first->second;
}

}  // namespace

void CheckNamesFree(const std::optional<PageNames>& pages, const std::vector<QString>& otherFiles, bool overwrite) {
  if (overwrite) {
    if (const std::optional<QString> first = pages ? FirstPageTakenByADirectory(*pages) : std::nullopt) {
      throw ArgumentsMeetFiles(file_messages::CannotCreate(*first, EISDIR));
    }
    return;
  }
  for (const QString& path : otherFiles) {
    if (OutputDestinationOf(path).target == OutputTarget::File && NameStatusOf(path)) {
      throw ArgumentsMeetFiles(file_messages::NameTaken(path));
    }
  }
}

}  // namespace kestrune
