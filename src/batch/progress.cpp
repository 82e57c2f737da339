/*
 * Redraws one status line in place, at a limited rate. The constructor decides whether anything is
 * written by keeping or dropping the stream, Update draws, and the destructor ends a line whose
 * final count never came.
 */
#include "progress.h"

#include <unistd.h>

#include <string>

namespace kestrune {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

// One progress line, without the carriage return that redraws it.
std::string ProgressLine(std::size_t done, std::size_t total, const char* unit, double seconds) {
  char line[128];
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  std::snprintf(line, sizeof line, "%zu/%zu %s, %.1f %s/s", done, total, unit, rate, unit);
  return line;
}

}  // namespace

Progress::Progress(std::size_t total, std::FILE* stream, ProgressShown shown, const char* unit)
    : total_(total),
      stream_(shown == ProgressShown::Always || (shown == ProgressShown::OnTerminal && isatty(fileno(stream)))
                  ? stream
                  : nullptr),
      unit_(unit),
      start_(Clock::now()),
      lastDrawn_(start_) {}

Progress::~Progress() {
  // Only Update sets lineOpen_, after its null check, so the stream is not null here.
  if (lineOpen_) std::fputc('\n', stream_);
}

void Progress::Update(std::size_t done) {
  if (!stream_) return;
  const Clock::time_point now = Clock::now();
  const bool last = done >= total_;
  // Counting starts at construction, so counts reported in the first 200 ms draw nothing unless
  // they reach the total.
  if (!last && now - lastDrawn_ < kRedrawInterval) return;
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::fprintf(stream_, "\r%s%s", ProgressLine(done, total_, unit_, seconds).c_str(), last ? "\n" : "");
  lineOpen_ = !last;
  std::fflush(stream_);
}

}  // namespace kestrune
