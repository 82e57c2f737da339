/*
 * Hands RunPages two steps for each page, one that plans it and makes its picture source and one
 * that saves it, and tells it whether the first may run on any thread.
 */
#include "batch_pages.h"

#include "puzzle/path_parts.h"
#include "puzzle/save_jpeg.h"

namespace kestrune {

PagesMade MakeBatchPages(const BatchPlan& plan, const OutputDirectory& directory, int jobs, ExistingFile existing,
                         const std::function<void(std::size_t done)>& pageDone,
                         const std::function<bool()>& stopRequested) {
  const PageWork work{
      [&](std::size_t index) {
        const BatchPage page = plan.Page(index);
        return plan.pairs.Drawing(page.pair).Source(plan.size, plan.size, page.plan);
      },
      plan.pairs.DrawsOnAnyThread(),
      [&](std::size_t index, const PageSource& page) {
        // Each worker's own, kept page after page.
        thread_local JpegEncoder encoder;
        // Worked out again from the index, so the saving step needs nothing from the planning step
        // but the picture source.
        const QString path = plan.PagePath(index);
        SafeFile file(directory.Descriptor(), FileNameOf(path), path, existing);
        SaveJpeg(page, file, encoder);
      },
  };
  return RunPages(static_cast<std::size_t>(plan.count), jobs, work, pageDone, stopRequested);
}

}  // namespace kestrune
