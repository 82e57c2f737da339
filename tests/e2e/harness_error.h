#pragma once

#include <stdexcept>

namespace kestrune::e2e {

// A step of the harness that could not be done: the X server did not come
// up, a tool failed or hung, a window or a file was not as a test needs it.
class HarnessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kestrune::e2e
