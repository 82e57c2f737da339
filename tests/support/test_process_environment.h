#pragma once

#include <QTemporaryDir>

namespace kestrune::test {

// What a test program sets up before its application object: the offscreen
// platform unless the caller chose another, and a runtime directory of its
// own, removed at exit, which the programs it starts inherit. A root shell
// often has none, and Qt would warn about it on standard error.
class TestProcessEnvironment {
 public:
  TestProcessEnvironment();

 private:
  QTemporaryDir runtime_;
};

}  // namespace kestrune::test
