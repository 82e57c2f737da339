#pragma once

#include <stdexcept>

namespace kestrune {

// Every failure the user is told about travels as this error; what() is the
// exact UTF-8 text shown in the error box.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kestrune
