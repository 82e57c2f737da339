#include "pictures_ahead.h"

#include <algorithm>
#include <system_error>

namespace kestrune {

namespace {

// Pictures made ahead per worker: enough that no worker waits for the
// calling thread's next sheet.
constexpr std::size_t kAheadPerWorker = 2;

}  // namespace

PicturesAhead::PicturesAhead(std::size_t count, int workers, Make make) : count_(count), make_(std::move(make)) {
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

PicturesAhead::~PicturesAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

MadePicture PicturesAhead::Take(std::size_t item) {
  if (threads_.empty()) return make_(item);
  std::unique_lock lock(mutex_);
  Slot& slot = slots_[item % slots_.size()];
  // A picture no worker took is left to this thread once every worker has stopped.
  made_.wait(lock, [&] { return slot.ready || (working_ == 0 && item >= next_); });
  Slot made = std::move(slot);
  slot = Slot();
  taken_ = item + 1;
  if (item >= next_) next_ = item + 1;
  lock.unlock();
  room_.notify_one();
  return made.ready && !made.failed ? made.picture : make_(item);
}

void PicturesAhead::Work() {
  std::unique_lock lock(mutex_);
  bool failed = false;
  while (!failed) {
    room_.wait(lock, [this] { return stopping_ || next_ == count_ || next_ < taken_ + slots_.size(); });
    if (stopping_ || next_ == count_) break;
    const std::size_t item = next_++;
    lock.unlock();
    Slot made{true, false, {}};
    try {
      made.picture = make_(item);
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

}  // namespace kestrune
