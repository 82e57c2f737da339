#pragma once

#include <QString>
#include <cstring>
#include <string>

// The words every message of the batch tool puts a value or a system error in.
namespace kestrune::message_words {

// A value as given, in single quotes. Appended in place: GCC 12 reports a
// false -Wrestrict on "'" + std::string in optimised builds.
inline std::string Quoted(const QString& value) {
  return std::string(1, '\'').append(value.toStdString()).append(1, '\'');
}

// The system's own words for an errno value: "No space left on device".
inline std::string Reason(int systemError) { return std::strerror(systemError); }

}  // namespace kestrune::message_words
