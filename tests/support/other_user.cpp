/*
 * Runs commands as root and changes who owns files, with the effective user id choosing the way.
 * Root runs a command as it stands and calls lchown itself. Any other account has the command
 * wrapped in sudo by AsRoot, and RunAsRoot waits for its exit status.
 */
#include "other_user.h"

#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kestrune::test {

namespace {

constexpr int kCommandTimeoutMs = 60'000;

bool Root() { return geteuid() == 0; }

}  // namespace

bool CanActAsOtherUser() {
  // Tried once per process and remembered; running `true` shows that sudo needs no password.
  static const bool can = Root() || (!QStandardPaths::findExecutable("sudo").isEmpty() && RunAsRoot({"true"}));
  return can;
}

QStringList AsRoot(const QStringList& command, const QProcessEnvironment& environment) {
  if (Root()) return command;
  QStringList wrapped{"sudo", "--non-interactive", "--", "env"};
  // env reads leading NAME=value words as variables, so they must come before the command.
  for (const QString& variable : environment.keys()) wrapped << variable + u'=' + environment.value(variable);
  return wrapped + command;
}

bool RunAsRoot(const QStringList& command) {
  const QStringList wrapped = AsRoot(command, QProcessEnvironment::systemEnvironment());
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(wrapped.front(), wrapped.mid(1));
  // waitForFinished is also false when the program could not start.
  return process.waitForFinished(kCommandTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

bool GiveAway(const QString& path, uid_t user) {
  // The user's number serves as the group too, here and in the chown below: 65534 gives
  // 65534:65534.
  if (Root()) return lchown(QFile::encodeName(path).constData(), user, user) == 0;
  const QString id = QString::number(user);
  return RunAsRoot({"chown", "--no-dereference", id + u':' + id, path});
}

bool TakeBack(const QString& tree) {
  // Root removes whatever is there.
  if (Root()) return true;
  return RunAsRoot({"chown", "--recursive", QStringLiteral("%1:%2").arg(geteuid()).arg(getegid()), tree});
}

}  // namespace kestrune::test
