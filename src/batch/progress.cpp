/*
 * Formats a batch's progress and redraws it on one terminal line. Update returns at once when
 * silent or when the last drawing is too recent; otherwise it builds the text with ProgressLine
 * and overwrites the line before.
 */
#include "progress.h"

#include <unistd.h>

#include <cmath>
#include <string>

namespace kestrune {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

// "1:05" or "2:03:07".
std::string Duration(double seconds) {
  // Rounded before splitting, so that seconds carry over: 59.6 becomes 60 and shows as "1:00", not
  // "0:60".
  const long long whole = std::llround(seconds);
  char shown[32];
  if (whole >= 3600) {
    std::snprintf(shown, sizeof shown, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(shown, sizeof shown, "%lld:%02lld", whole / 60, whole % 60);
  }
  return shown;
}

}  // namespace

std::string ProgressLine(std::size_t done, std::size_t total, const char* unit, double seconds) {
  char line[160];
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  std::snprintf(line, sizeof line, "%zu/%zu %s, %.1f %s/s", done, total, unit, rate, unit);
  // For example, 12 of 100 after 2.4 seconds is 5.0 a second; the 88 left take 17.6 seconds, shown
  // as "0:18 left". Testing done < total also keeps the unsigned subtraction from wrapping.
  std::string shown = line;
  // The time left at the rate so far, once there is one.
  if (rate > 0 && done < total) shown += ", " + Duration(static_cast<double>(total - done) / rate) + " left";
  return shown;
}

Progress::Progress(std::size_t total, std::FILE* stream, ProgressShown shown, const char* unit)
    : total_(total),
      stream_(shown == ProgressShown::Always || (shown == ProgressShown::OnTerminal && isatty(fileno(stream)))
                  ? stream
                  : nullptr),
      unit_(unit),
      start_(Clock::now()),
      lastDrawn_(start_) {}

Progress::~Progress() {
  // lineOpen_ is set only after drawing, so stream_ is not null here.
  if (lineOpen_) std::fputc('\n', stream_);
}

void Progress::Update(std::size_t done) {
  if (!stream_) return;
  const Clock::time_point now = Clock::now();
  const bool last = done >= total_;
  if (!last && now - lastDrawn_ < kRedrawInterval) return;
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::string line = ProgressLine(done, total_, unit_, seconds);
  // Spaces over what a longer line before left.
  const std::size_t length = line.size();
  if (length < drawnLength_) line.append(drawnLength_ - length, ' ');
  // The length without padding: after 50 characters, a line of 45 gets 5 spaces and 45 is kept.
  drawnLength_ = length;
  std::fprintf(stream_, "\r%s%s", line.c_str(), last ? "\n" : "");
  lineOpen_ = !last;
  // An unfinished line has no newline, so a buffered stream could hold it back without this.
  std::fflush(stream_);
}

}  // namespace kestrune
