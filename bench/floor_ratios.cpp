/*
 * Collects a time per page from the runs as they are reported and holds the comparison back until
 * the end, because a floor or a one-job run may be reported after the runs measured against it.
 * ReportRuns fills measured_, one entry per run name. Finalize builds lookup tables of floors and
 * one-job times from it, then prints a line for each entry whose size, page and format have a
 * floor.
 */
#include "floor_ratios.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <tuple>

namespace kestrune {

namespace {

constexpr char kFloorFamily[] = "BM_EncodeFloor";
constexpr std::string_view kFloorEnding = "Floor";

bool IsFloor(const std::string& family) {
  return family.size() >= kFloorEnding.size() && family.ends_with(kFloorEnding);
}

// A counter that was not set reads as 0, which ReportRuns takes as "no part in this" for size and
// pages.
int Counter(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto it = run.counters.find(name);
  return it == run.counters.end() ? 0 : static_cast<int>(it->second.value);
}

}  // namespace

void FloorRatios::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
    const int size = Counter(run, "size");
    const int pages = Counter(run, "pages");
    if (size == 0 || pages == 0) continue;
    const std::string name = run.run_name.str();
    Measured& entry = measured_[name];
    if (entry.median && !median) continue;  // repetitions: the median speaks for them
    // The multiplier is the units in a second, so a 50 ms iteration of 200 pages gives 50 / 1000 /
    // 200 = 0.00025 s per page.
    entry = {run.family_index,
             run.per_family_instance_index,
             name,
             run.run_name.function_name,
             run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) / pages,
             size,
             Counter(run, "page"),
             Counter(run, "format"),
             Counter(run, "jobs"),
             median};
  }
}

void FloorRatios::Finalize() {
  std::map<std::tuple<int, int, int>, double> floors;  // seconds per page by size, page and format
  // seconds per page of each family's one-job run, by size
  std::map<std::pair<std::string, int>, double> oneJob;
  for (const auto& [name, entry] : measured_) {
    if (IsFloor(entry.family)) floors[{entry.size, entry.page, entry.format}] = entry.secondsPerPage;
    if (entry.jobs == 1) oneJob[{entry.family, entry.size}] = entry.secondsPerPage;
  }
  std::FILE* out = stdout;
  std::fprintf(out,
               "\nPer page, against the floor of this run (%s: bare libjpeg encode of a ready RGB buffer; the\n"
               "other pages' floors likewise, PNG's libpng's own encode of the packed rows):\n",
               kFloorFamily);
  std::vector<Measured> inOrder;
  for (const auto& [name, entry] : measured_) inOrder.push_back(entry);
  // The map is ordered by name, which puts ".../1024" before ".../512"; sorting brings back the
  // order of registration.
  std::sort(inOrder.begin(), inOrder.end(), [](const Measured& a, const Measured& b) {
    return std::tie(a.familyIndex, a.instanceIndex) < std::tie(b.familyIndex, b.instanceIndex);
  });
  for (const Measured& entry : inOrder) {
    const auto floor = floors.find({entry.size, entry.page, entry.format});
    if (floor == floors.end()) continue;
    std::fprintf(out, "  %-50s %8.3f ms  %6.3f x floor", entry.name.c_str(), entry.secondsPerPage * 1e3,
                 entry.secondsPerPage / floor->second);
    const auto single = oneJob.find({entry.family, entry.size});
    // With 8 ms per page on one job and 2.5 ms on 4, this prints 3.20 x one job's and 0.80 x the
    // ideal.
    if (entry.jobs > 1 && single != oneJob.end()) {
      std::fprintf(out, "  pages/s %.2f x one job's, %.2f x (jobs x one job's)", single->second / entry.secondsPerPage,
                   single->second / entry.secondsPerPage / entry.jobs);
    }
    std::fprintf(out, "\n");
  }
  ConsoleReporter::Finalize();
}

}  // namespace kestrune
