#include "interruption.h"

#include <atomic>
#include <csignal>

namespace kestrune {

namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void SetHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Writes and waits go on after the handler: the batch stops by itself.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

void Caught(int signal) {
  caught.store(signal);
  SetHandler(SIG_DFL);  // sigaction is async-signal-safe
}

}  // namespace

void CatchInterruptions() { SetHandler(Caught); }

int InterruptingSignal() { return caught.load(); }

void IgnoreBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace kestrune
