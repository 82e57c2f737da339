/*
 * Runs the registered benchmarks with FloorRatios, which outlives the run, as reporter.
 */
#include "floor_ratios.h"
#include "run_benchmarks.h"

int main(int argc, char** argv) {
  kestrune::FloorRatios reporter;
  return kestrune::RunBenchmarks(argc, argv, reporter);
}
