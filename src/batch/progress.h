#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace kestrune {

// When progress is shown: by default only on a terminal, so that logs and
// pipes get nothing but errors.
enum class ProgressShown { OnTerminal, Always, Never };

// One progress line, without the carriage return that redraws it:
// "12/100 pages, 5.1 pages/s, 0:17 left" after `seconds`; no time left before
// the first is done or after the last.
std::string ProgressLine(std::size_t done, std::size_t total, const char* unit, double seconds);

// "done/total pages, rate, time left" redrawn in place (or sheets, or whatever `unit`
// counts), where `shown` says.
class Progress {
 public:
  Progress(std::size_t total, std::FILE* stream, ProgressShown shown, const char* unit = "pages");
  // Ends a line left unfinished by a batch that failed, so that the error
  // starts a line of its own.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Called as pages finish; redraws at most a few times a second, and always
  // for the last page, which ends the line.
  void Update(std::size_t done);

 private:
  using Clock = std::chrono::steady_clock;

  std::size_t total_;
  std::FILE* stream_;  // null when silent
  const char* unit_;
  Clock::time_point start_;
  Clock::time_point lastDrawn_;
  bool lineOpen_ = false;  // drawn, but not yet ended
  std::size_t drawnLength_ = 0;
};

}  // namespace kestrune
