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

}  // namespace kestrune
