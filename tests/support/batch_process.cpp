/*
 * Sets up and runs the batch program as a child process and reports how it ended. Run passes its
 * process through Prepare, so both share one set of rules for environment, directory and size
 * limit.
 */
#include "batch_process.h"

namespace kestrune::test {

namespace {

constexpr int kRunTimeoutMs = 120'000;

}  // namespace

QString BatchProgram::Path() { return QStringLiteral(KESTRUNE_BATCH_PROGRAM); }

void BatchProgram::Prepare(QProcess& process, const BatchLaunch& launch) const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
  // Only the first '=' splits, so "A=b=c" sets A to "b=c"; a variable given here wins over the
  // runtime directory set above.
  for (const QString& variable : launch.environment) {
    environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
  }
  process.setProcessEnvironment(environment);
  if (!launch.workingDirectory.isEmpty()) process.setWorkingDirectory(launch.workingDirectory);
  if (launch.fileSizeLimit.isEmpty()) {
    process.setProgram(Path());
    process.setArguments(launch.arguments);
  } else {
    process.setProgram(QStringLiteral("prlimit"));
    // prlimit replaces itself with the program, so the exit code read later is the program's own.
    process.setArguments(QStringList{"--fsize=" + launch.fileSizeLimit, "--", Path()} + launch.arguments);
  }
}

BatchRun BatchProgram::Run(const BatchLaunch& launch) const {
  QProcess process;
  Prepare(process, launch);
  process.start();
  if (!process.waitForFinished(kRunTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {true, process.exitStatus() == QProcess::NormalExit, process.exitCode(), process.readAllStandardOutput(),
          process.readAllStandardError()};
}

}  // namespace kestrune::test
