#pragma once

#include <string>

namespace kestrune {

// The bash completion of kestrune-batch, from the option table: every
// option, the choices of those that take one, files and directories where a
// value names one.
std::string MakeBashCompletion();

}  // namespace kestrune
