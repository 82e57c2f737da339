/*
 * Carries each benchmark's description through its counters and turns the timings into ratios once
 * all runs are in. SetCostCounters writes the description inside the benchmark; ReportRuns reads
 * it back and gathers one time per page for each repetition in measured_. Finalize then pairs
 * entries with floors and one-job runs, which must wait until the end because a floor may be
 * reported after what it is compared with.
 */
#include "cost_ratios.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace kestrune {

namespace {

// A missing counter reads as 0, the value SetCostCounters leaves out, so both ends agree.
int Counter(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto it = run.counters.find(name);
  return it == run.counters.end() ? 0 : static_cast<int>(it->second.value);
}

struct Figures {
  double min = 0;
  double median = 0;
};

// Takes a copy, so sorting leaves the caller's order alone. The values must not be empty; {4, 1,
// 3, 2} gives minimum 1 and median (2 + 3) / 2 = 2.5.
Figures FiguresOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return {values.front(), median};
}

const char* FloorName(int floor) {
  switch (floor) {
    case kWriteFloor:
      return "write floor";
    case kPngFloor:
      return "PNG floor";
    default:
      return "JPEG floor";
  }
}

bool Compared(int floor, int makes) {
  switch (floor) {
    case kWriteFloor:
      return makes == kJpegPages;
    case kPngFloor:
      return makes == kPngPages;
    default:
      // Worksheets pass here along with JPEG pages.
      return makes != kPngPages;
  }
}

}  // namespace

void SetCostCounters(benchmark::State& state, const CostCounters& counters) {
  state.counters["size"] = counters.size;
  state.counters["pages"] = counters.pages;
  state.counters["page"] = counters.page;
  if (counters.jobs != 0) state.counters["jobs"] = counters.jobs;
  if (counters.floor != 0) state.counters["floor"] = counters.floor;
  if (counters.makes != kJpegPages) state.counters["makes"] = counters.makes;
}

void CostRatios::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Aggregate rows are skipped, since they would count as further repetitions.
    if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
    const CostCounters counters{Counter(run, "size"), Counter(run, "pages"), Counter(run, "page"),
                                Counter(run, "jobs"), Counter(run, "floor"), Counter(run, "makes")};
    if (counters.size == 0 || counters.pages == 0) continue;
    // Repetitions share a run name, so they land in one entry even when interleaved with other
    // benchmarks.
    Measured& entry = measured_[run.run_name.str()];
    entry.name = run.run_name.str();
    entry.familyIndex = run.family_index;
    entry.instanceIndex = run.per_family_instance_index;
    entry.family = run.run_name.function_name;
    entry.counters = counters;
    // The adjusted time is per iteration in the run's unit: 600 ms over 300 pages is 600 / 1000 /
    // 300 = 0.002 s a page.
    entry.secondsPerPage.push_back(run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) /
                                   counters.pages);
  }
}

void CostRatios::Finalize() {
  std::vector<const Measured*> inOrder;
  for (const auto& [name, entry] : measured_) inOrder.push_back(&entry);
  // The map is sorted by name; this restores registration order.
  std::sort(inOrder.begin(), inOrder.end(), [](const Measured* a, const Measured* b) {
    return std::tie(a->familyIndex, a->instanceIndex) < std::tie(b->familyIndex, b->instanceIndex);
  });
  std::FILE* out = stdout;
  std::fprintf(out,
               "\nPer page, minimum and median over the repetitions, and as ratios to the floors of this run\n"
               "(ratios: minimum to minimum, median to median):\n");
  for (const Measured* entry : inOrder) {
    const Figures own = FiguresOf(entry->secondsPerPage);
    std::fprintf(out, "  %-44s min %8.4f ms  median %8.4f ms  (%zu runs)\n", entry->name.c_str(), own.min * 1e3,
                 own.median * 1e3, entry->secondsPerPage.size());
    for (const Measured* floor : inOrder) {
      const CostCounters& f = floor->counters;
      const CostCounters& c = entry->counters;
      // A floor is never itself compared with a floor.
      if (c.floor != 0 || f.floor == 0 || f.size != c.size || f.page != c.page) continue;
      if (!Compared(f.floor, c.makes)) continue;
      // The write floor at the same threads; the JPEG floor, one thread's, for one thread.
      if (f.floor == kWriteFloor ? f.jobs != std::max(c.jobs, 1) : c.jobs > 1) continue;
      const Figures against = FiguresOf(floor->secondsPerPage);
      const std::string what = std::string("against the ") + FloorName(f.floor) +
                               (f.jobs > 1 ? " on " + std::to_string(f.jobs) + " threads" : "");
      std::fprintf(out, "      %-40s min %6.3f x  median %6.3f x\n", what.c_str(), own.min / against.min,
                   own.median / against.median);
    }
    // Write floors on several threads go on from here too, so their own scaling is printed beside
    // the batch's.
    if (entry->counters.jobs <= 1) continue;
    for (const Measured* single : inOrder) {
      const CostCounters& s = single->counters;
      if (single->family != entry->family || s.jobs != 1 || s.size != entry->counters.size ||
          s.page != entry->counters.page) {
        continue;
      }
      // Times are inverse to pages/s, so one job's time is divided by this one's: 8 ms against 2
      // ms on 8 jobs is 4.00 x, 0.50 of linear.
      const Figures one = FiguresOf(single->secondsPerPage);
      const double jobs = entry->counters.jobs;
      std::fprintf(out, "      %-40s min %6.2f x (%.2f of linear)  median %6.2f x (%.2f of linear)\n",
                   "pages/s against one job's", one.min / own.min, one.min / own.min / jobs, one.median / own.median,
                   one.median / own.median / jobs);
    }
  }
  ConsoleReporter::Finalize();
}

}  // namespace kestrune
