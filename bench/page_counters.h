#pragma once

#include <benchmark/benchmark.h>

namespace kestrune {

// What FloorRatios compares a benchmark by: the page side and the pages made
// per iteration, and for a batch the threads it ran on.
inline void SetPageCounters(benchmark::State& state, int size, int pages, int jobs = 0) {
  state.counters["size"] = size;
  state.counters["pages"] = pages;
  if (jobs != 0) state.counters["jobs"] = jobs;
}

// For pages other than the ぬ/め square of a size: which page it is (its
// floor's is the same) and its file format.
inline constexpr int kJpegPage = 0;
inline constexpr int kPngPage = 1;
inline void SetPageKind(benchmark::State& state, int page, int format) {
  state.counters["page"] = page;
  state.counters["format"] = format;
}

}  // namespace kestrune
