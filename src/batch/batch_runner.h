#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "puzzle/raster_page.h"

namespace kestrune {

// The two halves of making one page: `draw` makes page `index`, `save` writes it.
struct PageWork {
  std::function<std::unique_ptr<PageSource>(std::size_t index)> draw;
  bool drawsOnAnyThread = true;  // false: draw only on the calling thread
  std::function<void(std::size_t index, const PageSource& page)> save;
};

// Which pages a run saved. Pages are started in index order, so they are
// those below `started` but for the few that failed or were left when the
// run stopped: the record stays as small for 2^31 pages as for one.
struct PagesMade {
  std::size_t started = 0;
  std::vector<std::size_t> unsaved;  // below `started`, ascending
  std::exception_ptr failure;        // the first failure; null when there was none

  std::size_t SavedCount() const { return started - unsaved.size(); }
};

// No worker thread could be started at all.
class NoWorkerThread : public std::system_error {
 public:
  using std::system_error::system_error;
};

// Makes pages 0 .. count-1 on `jobs` worker threads. With drawsOnAnyThread a
// worker draws and saves each page it takes; otherwise the calling thread
// draws the pages in order, at most `jobs` ahead of the workers, and the
// workers save them. `pageDone(done)` runs on the calling thread as pages are
// finished. The first failure, or `stopRequested()` turning true (it is asked
// from every thread), stops the workers taking new pages; the pages they hold
// are finished, and this returns once every thread has stopped. Workers that
// the system refuses to start are done without; when none starts, the failure
// is NoWorkerThread.
PagesMade RunPages(std::size_t count, int jobs, const PageWork& work,
                   const std::function<void(std::size_t done)>& pageDone, const std::function<bool()>& stopRequested);

}  // namespace kestrune
