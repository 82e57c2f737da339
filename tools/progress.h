#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace kestrune {

// "done/total pages, rate" redrawn in place on a terminal. Silent when the
// stream is not a terminal, so logs and pipes get nothing but errors.
class Progress {
 public:
  Progress(std::size_t total, std::FILE* stream);

  // Called as pages finish; redraws at most a few times a second, and always
  // for the last page, which ends the line.
  void Update(std::size_t done);

 private:
  using Clock = std::chrono::steady_clock;

  std::size_t total_;
  std::FILE* stream_;  // null when silent
  Clock::time_point start_;
  Clock::time_point lastDrawn_;
};

// One progress line, without the carriage return that redraws it.
std::string ProgressLine(std::size_t done, std::size_t total, double seconds);

}  // namespace kestrune
