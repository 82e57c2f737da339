#pragma once

#include <stdexcept>

namespace kestrune {

// Bad arguments: reported with a hint at --help, before anything is made.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kestrune
