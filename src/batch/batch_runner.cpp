#include "batch_runner.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kestrune {

namespace {

struct DrawnPage {
  std::size_t index;
  std::unique_ptr<PageSource> page;
};

class Pipeline {
 public:
  Pipeline(std::size_t count, std::size_t workers, const PageWork& work)
      : count_(count), queueLimit_(workers), work_(work) {}

  // A worker's loop: take a page, make or save it, until none is left or a
  // page has failed.
  void Work() {
    while (std::optional<DrawnPage> next = Next()) {
      if (!Attempt([&] { work_.save(next->index, *next->page); })) break;
      next.reset();  // the page goes before the count says it is done
      const std::lock_guard lock(mutex_);
      ++done_;
      changed_.notify_all();
    }
  }

  // The calling thread's loop: draw pages when drawing must stay here, report
  // progress, and return once every page is done or a failure has stopped the
  // work.
  void Drive(const std::function<void(std::size_t)>& pageDone) {
    std::size_t reported = 0;
    std::unique_lock lock(mutex_);
    while (done_ < count_ && !failure_) {
      if (!work_.drawOnAnyThread && drawn_ < count_ && ready_.size() < queueLimit_) {
        const std::size_t index = drawn_++;
        lock.unlock();
        std::unique_ptr<PageSource> page;
        const bool drawn = Attempt([&] { page = work_.draw(index); });
        lock.lock();
        if (drawn) ready_.push_back({index, std::move(page)});
        changed_.notify_all();
        continue;
      }
      if (reported != done_) {
        reported = done_;
        lock.unlock();
        Attempt([&] { pageDone(reported); });
        lock.lock();
        continue;
      }
      changed_.wait(lock);
    }
    const std::size_t done = done_;
    const bool failed = static_cast<bool>(failure_);
    lock.unlock();
    if (!failed && reported != done) Attempt([&] { pageDone(done); });
  }

  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  // The next page to save: drawn here when any thread may draw, else taken
  // from the pages the calling thread has drawn.
  std::optional<DrawnPage> Next() {
    std::unique_lock lock(mutex_);
    if (work_.drawOnAnyThread) {
      if (failure_ || taken_ == count_) return std::nullopt;
      const std::size_t index = taken_++;
      lock.unlock();
      std::unique_ptr<PageSource> page;
      if (!Attempt([&] { page = work_.draw(index); })) return std::nullopt;
      return DrawnPage{index, std::move(page)};
    }
    changed_.wait(lock, [this] { return failure_ || !ready_.empty() || taken_ == count_; });
    if (failure_ || ready_.empty()) return std::nullopt;
    DrawnPage next = std::move(ready_.front());
    ready_.pop_front();
    ++taken_;
    changed_.notify_all();  // room for the next drawing
    return next;
  }

  // Runs `step`; on an exception keeps the first one and wakes everybody up
  // to stop.
  template <typename Step>
  bool Attempt(Step&& step) {
    try {
      step();
      return true;
    } catch (...) {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      changed_.notify_all();
      return false;
    }
  }

  const std::size_t count_;
  const std::size_t queueLimit_;
  const PageWork& work_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<DrawnPage> ready_;  // drawn here, waiting for a worker to save
  std::size_t drawn_ = 0;        // pages drawn by the calling thread
  std::size_t taken_ = 0;        // pages taken by workers
  std::size_t done_ = 0;         // pages saved
  std::exception_ptr failure_;
};

}  // namespace

void RunPages(std::size_t count, int jobs, const PageWork& work,
              const std::function<void(std::size_t done)>& pageDone) {
  if (count == 0) return;
  const std::size_t workers = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), 1, count);
  Pipeline pipeline(count, workers, work);
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) {
    try {
      threads.emplace_back([&pipeline] { pipeline.Work(); });
    } catch (const std::system_error&) {
      // Out of threads (a process limit, say): go on with those there are.
      if (threads.empty()) throw;
      break;
    }
  }
  pipeline.Drive(pageDone);
  for (std::thread& thread : threads) thread.join();
  pipeline.RethrowFailure();
}

}  // namespace kestrune
