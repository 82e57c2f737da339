/*
 * Builds the HTML player for the pages a run has made. ContentOf lists those pages by planning
 * each again from its index, and PlayerDocument turns the list into the document, which is written
 * either beside the page files or as one file with the pictures inside.
 */
#include "batch_player.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "player/player_document.h"

namespace kestrune {

namespace {

// The player's content of the pages `made`, each named by `name(index)`.
template <typename Name>
PlayerContent ContentOf(const BatchPlan& plan, const PagesMade& made, const PlayerWords& words, const Name& name) {
  PlayerContent content{words.title, words.language, {}};
  // Walks `unsaved` in step with the index, which needs it in ascending order without duplicates.
  // With 5 pages started and 1 and 3 unsaved, the content gets pages 0, 2 and 4.
  auto unsaved = made.unsaved.begin();
  for (std::size_t index = 0; index < made.started; ++index) {
    if (unsaved != made.unsaved.end() && *unsaved == index) {
      ++unsaved;
      continue;
    }
    const BatchPage page = plan.Page(index);
    content.pages.push_back(
        {name(index), plan.size.width, plan.size.height, plan.pairs.Drawing(page.pair).Texts(), page.plan, {}});
  }
  return content;
}

}  // namespace

QString BatchPlayerPath(const QString& directory) {
  return QDir(directory.isEmpty() ? QStringLiteral(".") : directory).filePath(QStringLiteral("index.html"));
}

QByteArray BatchPlayerDocument(const BatchPlan& plan, const PagesMade& made, const PlayerWords& words) {
  // File names without a directory, since index.html lies in the same one as the pages.
  return PlayerDocument(
      ContentOf(plan, made, words, [&plan](std::size_t index) { return QFileInfo(plan.PagePath(index)).fileName(); }));
}

void WriteBatchPlayer(SafeFile& file, const BatchPlan& plan, const PagesMade& made, const PlayerWords& words) {
  file.WriteAndCommit(BatchPlayerDocument(plan, made, words));
}

void WriteSingleFilePlayer(OutputFile& file, const BatchPlan& plan, const PagesMade& made,
                           std::vector<EmbeddedPicture>& pictures, const PlayerWords& words) {
  // Each page named as a file of its picture's kind would be, for the results.
  PlayerContent content = ContentOf(plan, made, words, [&](std::size_t index) {
    // Reads the media type, so the names have to be made before the loop below empties the
    // pictures.
    const bool png = QByteArrayView(pictures[index].mediaType) == "image/png";
    return BatchPagePath({}, plan.startTime, static_cast<std::int32_t>(index), plan.count,
                         ExtensionOf(png ? PictureFormat::kPng : PictureFormat::kJpeg), plan.namePrefix);
  });
  content.selfContained = true;
  auto unsaved = made.unsaved.begin();
  // Counts places in `content.pages`, which has no gaps, while `index` counts pages of the plan.
  // The loop must skip exactly what ContentOf skipped: with 1 and 3 unsaved, pictures 0, 2 and 4
  // go to places 0, 1 and 2.
  std::size_t next = 0;
  for (std::size_t index = 0; index < made.started; ++index) {
    if (unsaved != made.unsaved.end() && *unsaved == index) {
      ++unsaved;
      continue;
    }
    // Moved, not copied: the pictures are most of the memory the file takes.
    content.pages[next++].picture = std::exchange(pictures[index], {});
  }
  file.Write(PlayerDocument(content));
  file.Finish();
}

}  // namespace kestrune
