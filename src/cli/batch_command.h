#pragma once

#include "exit_status.h"

namespace kestrune {

// The whole program after start-up: checks that the arguments are UTF-8
// before Qt decodes them, starts a (headless) QGuiApplication, reads the
// arguments, makes the pages, the key and the PDF, and reports on standard
// error. Returns the exit status; no exception leaves it.
int RunBatchCommand(int& argc, char** argv);

}  // namespace kestrune
