#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "floor_ratios.h"
#include "puzzle/page_memory.h"

int main(int argc, char** argv) {
  // Fonts need an application object; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // As the batch tool does; the figures of a page hold for a program that makes many.
  kestrune::KeepFreedPageMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kestrune::FloorRatios reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
