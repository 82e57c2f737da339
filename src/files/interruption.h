#pragma once

#include <exception>

namespace kestrune {

// From now on SIGINT and SIGTERM ask the batch to stop instead of ending the
// process: the pages in hand are finished and the key is written. A second
// one of either ends the process at once, as it would have without this.
void CatchInterruptions();

// The signal that asked to stop; 0 while none has.
int InterruptingSignal();

// Thrown where a wait (for a FIFO's reader, for room in a pipe) is given up
// because a signal asked to stop: not a failure, the batch stops as it does
// for a signal between pages.
class WaitInterrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

// A write to a pipe nobody reads fails with EPIPE, which is reported, rather
// than killing the process without a word.
void IgnoreBrokenPipes();

}  // namespace kestrune
