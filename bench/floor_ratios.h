#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrune {

// Prints the usual table, then each benchmark's time per page as a ratio to
// the floor measured in the same run: a floor (a family whose name ends in
// "Floor", BM_EncodeFloor for the ぬ/め squares) of the same page size, page
// and format (the counters "page" and "format", 0 when not set).
// A benchmark takes part by setting the counters "size" (page side) and
// "pages" (pages per iteration); one that also sets "jobs" is compared, as
// pages/s, with jobs × the pages/s of its one-job run.
class FloorRatios : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Measured {
    std::int64_t familyIndex = 0;  // the order benchmarks were registered in
    std::int64_t instanceIndex = 0;
    std::string name;
    std::string family;
    double secondsPerPage = 0;
    int size = 0;
    int page = 0;
    int format = 0;
    int jobs = 0;
    bool median = false;
  };
  std::map<std::string, Measured> measured_;
};

}  // namespace kestrune
