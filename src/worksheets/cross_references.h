#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

// A PDF's cross-reference table as Qt writes it and as the documents made
// from Qt's are written: "xref\n0 N\n", then N entries of fixed width, the
// trailer, and "startxref\n" with the table's place.
namespace kestrune::cross_references {

// The table begins a line ("startxref" ends with the same word).
inline constexpr std::string_view kTableLine = "\nxref\n";
inline constexpr std::string_view kTable = kTableLine.substr(1);
inline constexpr std::string_view kStart = "startxref\n";
inline constexpr std::size_t kEntryBytes = 20;  // "0000012345 00000 n \n"
inline constexpr std::size_t kPlaceDigits = 10;
// Where in an entry its kind stands: 'n' for an object, 'f' for a free number.
inline constexpr std::size_t kKindAt = kEntryBytes - 3;

// A place as an entry writes it: kPlaceDigits digits, with a terminating zero.
inline std::array<char, kPlaceDigits + 1> PlaceDigits(std::int64_t place) {
  std::array<char, kPlaceDigits + 1> digits{};
  std::snprintf(digits.data(), digits.size(), "%010lld", static_cast<long long>(place));
  return digits;
}

}  // namespace kestrune::cross_references
