#include "batch_player.h"

#include <QDir>
#include <QFileInfo>

#include "files/output_file.h"
#include "player/player_document.h"

namespace kestrune {

QString BatchPlayerPath(const QString& directory) {
  return QDir(directory.isEmpty() ? QStringLiteral(".") : directory).filePath(QStringLiteral("index.html"));
}

QByteArray BatchPlayerDocument(const BatchPlan& plan, const PagesMade& made, const QString& title) {
  PlayerContent content{title, {}};
  auto unsaved = made.unsaved.begin();
  for (std::size_t index = 0; index < made.started; ++index) {
    if (unsaved != made.unsaved.end() && *unsaved == index) {
      ++unsaved;
      continue;
    }
    const BatchPage page = plan.Page(index);
    content.pages.push_back({QFileInfo(page.path).fileName(), plan.size.width, plan.size.height,
                             plan.pairs.Drawing(page.pair).Texts(), page.plan.layout, page.plan.OddCell()});
  }
  return PlayerDocument(content);
}

void WriteBatchPlayer(const QString& path, ExistingFile existing, const BatchPlan& plan, const PagesMade& made,
                      const QString& title) {
  OutputFile file(path, existing);
  file.Write(BatchPlayerDocument(plan, made, title));
  file.Finish();
}

}  // namespace kestrune
