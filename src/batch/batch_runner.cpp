#include "batch_runner.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "errors/error.h"

namespace kestrune {

namespace {

// How often the calling thread looks at the stop request while it waits: a
// signal handler may set it but cannot wake anybody.
constexpr auto kStopPollInterval = std::chrono::milliseconds(50);

struct DrawnPage {
  std::size_t index;
  std::unique_ptr<PageSource> page;
};

class Pipeline {
 public:
  Pipeline(std::size_t count, std::size_t workers, const PageWork& work, const std::function<bool()>& stopRequested)
      : count_(count), queueLimit_(workers), work_(work), stopRequested_(stopRequested) {
    // A failing page is noted inside a handler, where running out of memory
    // would end the process: room for every page that can be in hand at once
    // (each worker's, the calling thread's, and those waiting) is taken here.
    unsaved_.reserve(2 * workers + 1);
  }

  // A worker's loop: take a page, make or save it, until none is left or the
  // work has stopped.
  void Work() {
    while (std::optional<DrawnPage> next = Next()) {
      const std::size_t index = next->index;
      if (!Attempt(index, [&] { work_.save(index, *next->page); })) break;
      next.reset();  // the page goes before the count says it is done
      const std::lock_guard lock(mutex_);
      ++done_;
      changed_.notify_all();
    }
  }

  // The calling thread's loop: draw pages when drawing must stay here, report
  // progress, and return once every page is done or the work has stopped.
  void Drive(const std::function<void(std::size_t)>& pageDone) {
    std::size_t reported = 0;
    std::unique_lock lock(mutex_);
    while (done_ < count_ && !failure_) {
      if (stopRequested_()) {
        stopped_ = true;
        changed_.notify_all();
        break;
      }
      if (!work_.drawsOnAnyThread && drawn_ < count_ && ready_.size() < queueLimit_) {
        const std::size_t index = drawn_++;
        lock.unlock();
        std::unique_ptr<PageSource> page;
        const bool drawn = Attempt(index, [&] { page = work_.draw(index); });
        lock.lock();
        if (drawn) ready_.push_back({index, std::move(page)});
        changed_.notify_all();
        continue;
      }
      if (reported != done_) {
        reported = done_;
        lock.unlock();
        Attempt(std::nullopt, [&] { pageDone(reported); });
        lock.lock();
        continue;
      }
      changed_.wait_for(lock, kStopPollInterval);
    }
    const std::size_t done = done_;
    const bool finished = done == count_;
    lock.unlock();
    if (finished && reported != done) Attempt(std::nullopt, [&] { pageDone(done); });
  }

  // Once every thread has stopped.
  PagesMade Result() {
    PagesMade made{work_.drawsOnAnyThread ? taken_ : drawn_, std::move(unsaved_), failure_};
    for (const DrawnPage& left : ready_) made.unsaved.push_back(left.index);
    std::sort(made.unsaved.begin(), made.unsaved.end());
    return made;
  }

 private:
  // The next page to save: drawn here when any thread may draw, else taken
  // from the pages the calling thread has drawn, which are saved even after a
  // stop request.
  std::optional<DrawnPage> Next() {
    std::unique_lock lock(mutex_);
    if (work_.drawsOnAnyThread) {
      if (failure_ || stopped_ || taken_ == count_) return std::nullopt;
      if (stopRequested_()) {
        stopped_ = true;
        return std::nullopt;
      }
      const std::size_t index = taken_++;
      lock.unlock();
      std::unique_ptr<PageSource> page;
      if (!Attempt(index, [&] { page = work_.draw(index); })) return std::nullopt;
      return DrawnPage{index, std::move(page)};
    }
    changed_.wait(lock, [this] { return failure_ || stopped_ || !ready_.empty() || taken_ == count_; });
    if (failure_ || ready_.empty()) return std::nullopt;
    DrawnPage next = std::move(ready_.front());
    ready_.pop_front();
    ++taken_;
    changed_.notify_all();  // room for the next drawing
    return next;
  }

  // Runs `step` for page `index` (none: not a page's step); on an exception
  // keeps the first one, marks the page unsaved and wakes everybody up to stop.
  template <typename Step>
  bool Attempt(std::optional<std::size_t> index, Step&& step) {
    try {
      step();
      return true;
    } catch (...) {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      if (index) unsaved_.push_back(*index);
      changed_.notify_all();
      return false;
    }
  }

  const std::size_t count_;
  const std::size_t queueLimit_;
  const PageWork& work_;
  const std::function<bool()>& stopRequested_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<DrawnPage> ready_;  // drawn here, waiting for a worker to save
  std::size_t drawn_ = 0;        // pages drawn by the calling thread
  std::size_t taken_ = 0;        // pages taken by workers
  std::size_t done_ = 0;         // pages saved
  bool stopped_ = false;         // a stop was requested: no new pages
  std::vector<std::size_t> unsaved_;
  std::exception_ptr failure_;
};

// Whether a thread's stack could be had: the system says EAGAIN alike when
// a limit on threads is reached and when the address space has no room for
// one more stack, which is memory running out.
bool RoomForAStack() {
  pthread_attr_t attributes;
  std::size_t size = 0;
  if (pthread_attr_init(&attributes) != 0) return false;
  const bool known = pthread_attr_getstacksize(&attributes, &size) == 0;
  pthread_attr_destroy(&attributes);
  if (!known) return false;
  void* stack = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (stack == MAP_FAILED) return false;
  munmap(stack, size);
  return true;
}

}  // namespace

PagesMade RunPages(std::size_t count, int jobs, const PageWork& work,
                   const std::function<void(std::size_t done)>& pageDone, const std::function<bool()>& stopRequested) {
  if (count == 0) return {};
  const std::size_t workers = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), 1, count);
  Pipeline pipeline(count, workers, work, stopRequested);
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) {
    try {
      threads.emplace_back([&pipeline] { pipeline.Work(); });
    } catch (const std::system_error& error) {
      // Out of threads (a process limit, say): go on with those there are.
      if (threads.empty()) {
        if (!RoomForAStack()) return {0, {}, std::make_exception_ptr(OutOfMemoryError())};
        return {0, {}, std::make_exception_ptr(NoWorkerThread(error.code()))};
      }
      break;
    }
  }
  pipeline.Drive(pageDone);
  for (std::thread& thread : threads) thread.join();
  return pipeline.Result();
}

}  // namespace kestrune
