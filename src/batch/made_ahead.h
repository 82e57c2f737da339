#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kestrune {

// Items 0 .. count-1 made ahead on worker threads and taken in order on the
// calling thread, at most a few per worker ahead of it, so that memory
// stays that of a few items however many there are.
template <typename T>
class MadeAhead {
 public:
  using Make = std::function<T(std::size_t item)>;

  // Starts up to `workers` threads that run `make`; those the system refuses
  // are done without, and with none (or `workers` 0) Take makes each item
  // itself. A worker whose item fails (memory runs out sooner on many
  // threads than on one) stops, and Take makes that item again itself.
  MadeAhead(std::size_t count, int workers, Make make) : count_(count), make_(std::move(make)) {
    const auto wanted = std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 0)), count);
    if (wanted == 0) return;
    slots_.resize(wanted * kAheadPerWorker);
    threads_.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
      try {
        const std::lock_guard lock(mutex_);
        threads_.emplace_back([this] { Work(); });
        ++working_;
      } catch (const std::system_error&) {
        break;  // out of threads (a process limit, memory): go on with those there are
      }
    }
  }
  // Stops the workers once their items are made.
  ~MadeAhead() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  MadeAhead(const MadeAhead&) = delete;
  MadeAhead& operator=(const MadeAhead&) = delete;

  // Item `item`, the one after the last taken; throws what making it on the
  // calling thread threw.
  T Take(std::size_t item) {
    if (threads_.empty()) return make_(item);
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[item % slots_.size()];
    // An item no worker took is left to this thread once every worker has stopped.
    made_.wait(lock, [&] { return slot.ready || (working_ == 0 && item >= next_); });
    Slot made = std::move(slot);
    slot = Slot();
    taken_ = item + 1;
    if (item >= next_) next_ = item + 1;
    lock.unlock();
    room_.notify_one();
    return made.ready && !made.failed ? std::move(made.item) : make_(item);
  }

 private:
  // Items made ahead per worker: enough that no worker waits for the
  // calling thread's next take.
  static constexpr std::size_t kAheadPerWorker = 2;

  struct Slot {
    bool ready = false;
    bool failed = false;
    T item;
  };

  void Work() {
    std::unique_lock lock(mutex_);
    bool failed = false;
    while (!failed) {
      room_.wait(lock, [this] { return stopping_ || next_ == count_ || next_ < taken_ + slots_.size(); });
      if (stopping_ || next_ == count_) break;
      const std::size_t item = next_++;
      lock.unlock();
      Slot made{true, false, {}};
      try {
        made.item = make_(item);
      } catch (...) {
        made.failed = failed = true;
      }
      lock.lock();
      slots_[item % slots_.size()] = std::move(made);
      made_.notify_one();
    }
    --working_;
    made_.notify_one();
  }

  const std::size_t count_;
  const Make make_;
  std::vector<Slot> slots_;  // item i in slot i % size, made ahead
  std::mutex mutex_;
  std::condition_variable room_;  // workers wait for a free slot
  std::condition_variable made_;  // the calling thread waits for its item
  std::size_t next_ = 0;          // the next item a worker makes
  std::size_t taken_ = 0;         // items taken
  std::size_t working_ = 0;       // workers not stopped
  std::size_t ready_ = 0;         // workers that have prepared
  bool allStarted_ = false;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kestrune
