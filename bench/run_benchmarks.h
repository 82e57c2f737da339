#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "puzzle/page_memory.h"

namespace kestrune {

// The main of a benchmark program, its figures told by `reporter`.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  // Fonts need an application object; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // As the batch tool does; the figures of a page hold for a program that makes many.
  KeepFreedPageMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace kestrune
