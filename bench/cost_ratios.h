#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrune {

// What a benchmark of kestrune_cost_bench tells CostRatios, as counters.
// "size" and "pages" (page side, pages per iteration) take part at all; a
// floor also sets "floor" to its kind, and every other benchmark of the same
// "page" (which picture: kNuMePage, kGreyPage, ...) and size is compared with
// it, the write floor only at the same "jobs". One that sets "jobs" is also
// compared, as pages/s, with its own family's one-job run. A new cost (the
// worksheet puzzle, say) takes part by setting the same counters.
inline constexpr int kWriteFloor = 1;  // writing the same bytes the batch's way, nothing else
inline constexpr int kJpegFloor = 2;   // bare libjpeg on a ready RGB buffer of the page

inline constexpr int kNuMePage = 0;  // ぬ/め in the default font, black and white
inline constexpr int kGreyPage = 1;  // ぬ/め in IPAMincho at 24 px, anti-aliased grey

struct CostCounters {
  int size = 0;
  int pages = 1;
  int page = kNuMePage;
  int jobs = 0;   // 0: not a run of threads
  int floor = 0;  // 0: not a floor
};
void SetCostCounters(benchmark::State& state, const CostCounters& counters);

// Prints the usual table, then for each benchmark its time per page, the
// minimum and the median over the repetitions (run them interleaved:
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true), and
// the same figures as ratios to every floor it is compared with.
class CostRatios : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Measured {
    std::string name;
    std::int64_t familyIndex = 0;  // the order benchmarks were registered in
    std::int64_t instanceIndex = 0;
    std::string family;
    CostCounters counters;
    std::vector<double> secondsPerPage;  // one a repetition
  };
  std::map<std::string, Measured> measured_;
};

}  // namespace kestrune
