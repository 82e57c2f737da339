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
// "page" (which picture: kNuMePage, kGreyPage, ...) and size that "makes"
// what the floor is for is compared with it, the write floor only at the
// same "jobs". One that sets "jobs" is also compared, as pages/s, with its
// own family's one-job run.
inline constexpr int kWriteFloor = 1;  // writing the same bytes the batch's way, nothing else
inline constexpr int kJpegFloor = 2;   // bare libjpeg on a ready RGB buffer of the page
inline constexpr int kPngFloor = 3;    // libpng's own encode of the page's rows packed beforehand

// What a benchmark makes, which decides the floors it is compared with: JPEG
// pages with the write floor and the JPEG floor, PNG pages with the PNG
// floor, worksheets (per puzzle) with the JPEG floor.
inline constexpr int kJpegPages = 0;
inline constexpr int kPngPages = 1;
inline constexpr int kPdfSheets = 2;

inline constexpr int kNuMePage = 0;  // ぬ/め in the default font, black and white
inline constexpr int kGreyPage = 1;  // ぬ/め in IPAMincho at 24 px, anti-aliased grey

struct CostCounters {
  int size = 0;
  int pages = 1;
  int page = kNuMePage;
  int jobs = 0;   // 0: not a run of threads
  int floor = 0;  // 0: not a floor
  int makes = kJpegPages;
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
