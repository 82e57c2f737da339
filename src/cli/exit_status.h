#pragma once

#include <array>
#include <string>

namespace kestrune {

// Exit statuses of kestrune-batch.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitSignalBase = 128;  // + the signal that stopped it: 130 SIGINT, 143 SIGTERM

// What each status means, once: --help, the man page and the README's table
// say these words (a test holds the README to them).
struct ExitStatusMeaning {
  const char* statuses;  // "0", "130 and 143"
  const char* meaning;
};
inline constexpr std::array<ExitStatusMeaning, 4> kExitStatusMeanings{{
    {"0", "all pages made"},
    {"1", "a page, the key, the PDF or the player could not be made"},
    {"2", "bad arguments (nothing written)"},
    {"130 and 143", "stopped by SIGINT and SIGTERM"},
}};

// "0 all pages made, 1 ..., 130 and 143 stopped by SIGINT and SIGTERM."
std::string ExitStatusSentence();

}  // namespace kestrune
