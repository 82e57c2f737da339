#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kestrune {

// Objects that learn from one page for the next (encoders, compressors),
// each used by one thread at a time and handed on to the next page. Not
// kept by each thread for good: what a thread keeps needs memory the moment
// the thread ends, where running short would end the process.
template <typename T>
class HandedOn {
 public:
  // An idle one, or a new one. Throws std::bad_alloc.
  std::unique_ptr<T> Take() {
    {
      const std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        std::unique_ptr<T> taken = std::move(idle_.back());
        idle_.pop_back();
        return taken;
      }
      // Giving it back then needs no memory.
      idle_.reserve(++made_);
    }
    return std::make_unique<T>();
  }

  // Keeps `object` for the next page.
  void Give(std::unique_ptr<T> object) {
    const std::lock_guard lock(mutex_);
    if (idle_.size() < idle_.capacity()) idle_.push_back(std::move(object));
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<T>> idle_;
  std::size_t made_ = 0;
};

}  // namespace kestrune
