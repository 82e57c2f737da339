#include "page_memory.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>

#include "errors/error.h"

namespace kestrune {

namespace {

// Comfortably above the rasters of a few 1024 × 1024 pages (4 MiB each at
// 32 bits per pixel) in flight per thread.
constexpr int kRetainedBytes = 64 * 1024 * 1024;
constexpr int kLargestHeapAllocation = 32 * 1024 * 1024;

// Far more than a stroke or a line of text takes.
constexpr std::size_t kRoomToPaint = std::size_t{4} << 20;

}  // namespace

void KeepRoomToPaint() {
  void* room = std::malloc(kRoomToPaint);
  if (room == nullptr) throw OutOfMemoryError();
  std::free(room);
}

bool MemoryLimited() {
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return true;
  }
  return false;
}

void KeepFreedPageMemory() {
  // Page-sized blocks come from the heap instead of fresh mappings, and the
  // heap is not trimmed until this much is free at its top.
  mallopt(M_MMAP_THRESHOLD, kLargestHeapAllocation);
  mallopt(M_TRIM_THRESHOLD, kRetainedBytes);
}

}  // namespace kestrune
