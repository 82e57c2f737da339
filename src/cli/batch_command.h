#pragma once

namespace kestrune {

// Exit statuses of kestrune-batch.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;       // a page, the key or the PDF could not be made
inline constexpr int kExitBadArguments = 2;  // nothing was written
inline constexpr int kExitSignalBase = 128;  // + the signal that stopped it: 130 SIGINT, 143 SIGTERM

// The whole program after start-up: checks that the arguments are UTF-8
// before Qt decodes them, starts a (headless) QGuiApplication, reads the
// arguments, makes the pages, the key and the PDF, and reports on standard
// error. Returns the exit status; no exception leaves it.
int RunBatchCommand(int& argc, char** argv);

}  // namespace kestrune
