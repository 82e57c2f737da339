/*
 * Makes the pages of a planned batch, either as files or as pictures in memory. Both functions
 * build a PageWork of a drawing step, a flag for whether drawing may leave the calling thread, and
 * a step that takes the drawn page, then leave threads, progress and stopping to RunPages.
 */
#include "batch_pages.h"

#include <atomic>

#include "batch_messages.h"
#include "errors/error.h"
#include "page_files.h"

namespace kestrune {

namespace {

// The function returned refers to `plan`, which must outlive the run. Each call works the page out
// from its index alone, so pages can be drawn in any order.
std::function<std::unique_ptr<PageSource>(std::size_t)> Drawer(const BatchPlan& plan) {
  return [&plan](std::size_t index) {
    const BatchPage page = plan.Page(index);
    return plan.pairs.Drawing(page.pair).Source(plan.size.width, plan.size.height, page.plan);
  };
}

}  // namespace

PagesMade MakeBatchPages(const BatchPlan& plan, const OutputDirectory& directory, int jobs, ExistingFile existing,
                         const std::function<void(std::size_t done)>& pageDone,
                         const std::function<bool()>& stopRequested) {
  const PageWork work{
      Drawer(plan),
      plan.pairs.DrawsOnAnyThread(),
      [&](std::size_t index, const PageSource& page) { SavePageFiles(plan, directory, index, page, existing); },
  };
  return RunPages(static_cast<std::size_t>(plan.count), jobs, work, pageDone, stopRequested);
}

PagesMade MakeEmbeddedPages(const BatchPlan& plan, int jobs, std::vector<EmbeddedPicture>& pictures,
                            const std::function<void(std::size_t done)>& pageDone,
                            const std::function<bool()>& stopRequested) {
  // Sized before the run, so that no worker's write can make the vector move its elements.
  pictures.assign(static_cast<std::size_t>(plan.count), {});
  std::atomic<qint64> bytes = 0;
  const PageWork work{
      Drawer(plan),
      plan.pairs.DrawsOnAnyThread(),
      // Each worker fills its own pages' places; base64 makes four bytes of three.
      [&](std::size_t index, const PageSource& page) {
        EmbeddedPicture picture = EmbeddedPictureOf(plan, page);
        // The atomic += gives the total with this picture included, so the limit holds across
        // workers. A picture of 10 bytes counts as (10 + 2) / 3 * 4 = 16.
        if ((bytes += (picture.bytes.size() + 2) / 3 * 4) > kMostSingleFilePlayerBytes) {
          throw Error(batch_messages::SingleFileTooLarge());
        }
        pictures[index] = std::move(picture);
      },
  };
  return RunPages(static_cast<std::size_t>(plan.count), jobs, work, pageDone, stopRequested);
}

}  // namespace kestrune
