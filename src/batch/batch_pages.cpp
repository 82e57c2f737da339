#include "batch_pages.h"

#include "page_files.h"

namespace kestrune {

PagesMade MakeBatchPages(const BatchPlan& plan, const OutputDirectory& directory, int jobs, ExistingFile existing,
                         const std::function<void(std::size_t done)>& pageDone,
                         const std::function<bool()>& stopRequested, std::unique_ptr<SafeFile> firstPage) {
  EncoderPool encoders;
  const PageWork work{
      [&](std::size_t index) {
        const BatchPage page = plan.Page(index);
        return plan.pairs.Drawing(page.pair).Source(plan.size.width, plan.size.height, page.plan);
      },
      plan.pairs.DrawsOnAnyThread(),
      // Page 0 is saved once, on one thread.
      [&](std::size_t index, const PageSource& page) {
        SavePageFiles(plan, directory, index, page, existing, encoders, index == 0 ? std::move(firstPage) : nullptr);
      },
  };
  return RunPages(static_cast<std::size_t>(plan.count), jobs, work, pageDone, stopRequested);
}

}  // namespace kestrune
