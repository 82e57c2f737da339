#pragma once

namespace kestrune {

// How the command names itself: in --help, the man page, every message.
inline constexpr char kProgramName[] = "kestrune-batch";

}  // namespace kestrune
