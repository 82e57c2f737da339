#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrune::test {

// How a run of the built kestrune-batch ended.
struct BatchRun {
  bool finished = false;    // false: it did not end in time and was killed
  bool normalExit = false;  // false: a signal ended it
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

struct BatchLaunch {
  QStringList arguments;
  QString workingDirectory = {};  // empty: the test's own
  QString fileSizeLimit = {};     // bytes, through prlimit; empty: none
  QStringList environment = {};   // "NAME=value", added to the test's own
};

// The built kestrune-batch, run as a user runs it. Each instance gives its
// runs a private runtime directory, so that Qt has nothing to complain about
// on standard error and it holds only what the program says.
class BatchProgram {
 public:
  static QString Path();

  // Sets up `process` for a run without starting it.
  void Prepare(QProcess& process, const BatchLaunch& launch) const;
  BatchRun Run(const BatchLaunch& launch) const;

 private:
  QTemporaryDir runtime_;
};

}  // namespace kestrune::test
