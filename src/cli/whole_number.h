#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace kestrune {

// A number of the command line: decimal digits alone, no sign, no spaces
// (which QString::toInt would take), from `lowest` to `highest`; nothing for
// anything else. Every option that takes a number reads it so.
std::optional<std::uint64_t> WholeNumber(QStringView value, std::uint64_t lowest, std::uint64_t highest);

}  // namespace kestrune
