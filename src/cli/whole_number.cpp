#include "whole_number.h"

#include <algorithm>

namespace kestrune {

std::optional<std::uint64_t> WholeNumber(QStringView value, std::uint64_t lowest, std::uint64_t highest) {
  // 19 digits fit 64 bits whatever they are; leading zeros past that are refused with the rest.
  constexpr qsizetype kMostDigits = 19;
  if (value.isEmpty() || value.size() > kMostDigits ||
      !std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    return std::nullopt;
  }
  std::uint64_t number = 0;
  for (const QChar digit : value) number = number * 10 + (digit.unicode() - u'0');
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

}  // namespace kestrune
