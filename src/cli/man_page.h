#pragma once

#include <string>

namespace kestrune {

// The manual page kestrune-batch.1, in roff with the man macros, from the
// option table. ASCII only: other characters are written as groff's \[uXXXX],
// shown as "<U+XXXX>" where the output device has no glyph for them.
std::string MakeManPage();

}  // namespace kestrune
