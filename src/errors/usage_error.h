#pragma once

#include <stdexcept>

namespace kestrune {

// Bad arguments: reported with a hint at --help, before anything is made.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arguments that are well formed but meet files in the way (a name taken, a
// directory that cannot be read): refused like bad arguments, before anything
// is made, but with no hint at --help, which could not help.
class ArgumentsMeetFiles : public UsageError {
 public:
  using UsageError::UsageError;
};

}  // namespace kestrune
