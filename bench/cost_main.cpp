/*
 * Runs the registered benchmarks with CostRatios, which outlives the run, as reporter.
 */
#include "cost_ratios.h"
#include "run_benchmarks.h"

int main(int argc, char** argv) {
  kestrune::CostRatios reporter;
  return kestrune::RunBenchmarks(argc, argv, reporter);
}
