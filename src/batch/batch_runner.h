#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "puzzle/page_source.h"

namespace kestrune {

// The two halves of making one page: `draw` makes page `index`, `save` writes it.
struct PageWork {
  std::function<std::unique_ptr<PageSource>(std::size_t index)> draw;
  bool drawOnAnyThread = true;  // false: draw only on the calling thread
  std::function<void(std::size_t index, const PageSource& page)> save;
};

// Makes pages 0 .. count-1 on `jobs` worker threads. With drawOnAnyThread a
// worker draws and saves each page it takes; otherwise the calling thread
// draws the pages in order, at most `jobs` ahead of the workers, and the
// workers save them. `pageDone(done)` runs on the calling thread as pages are
// finished. The first failure stops the workers taking new pages and is
// rethrown here once every thread has stopped. Workers that the system
// refuses to start are done without; when none starts, that is the failure.
void RunPages(std::size_t count, int jobs, const PageWork& work,
              const std::function<void(std::size_t done)>& pageDone);

}  // namespace kestrune
