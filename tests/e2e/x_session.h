#pragma once

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kestrune::e2e {

// How to start a child process.
struct ProcessLaunch {
  QString program = {};
  QStringList arguments = {};
  QProcessEnvironment environment = {};
  QString workingDirectory = {};  // empty: the test's own
  QString logFile = {};           // gets the standard error, and the standard output unless it is read
  bool readStandardOutput = false;
};

// A child process that dies with the test: killed by its id when its owner
// goes, and by the kernel should the test process itself be killed first.
// Throws HarnessError when it cannot be started.
class OwnedProcess {
 public:
  explicit OwnedProcess(const ProcessLaunch& launch);
  ~OwnedProcess();
  OwnedProcess(const OwnedProcess&) = delete;
  OwnedProcess& operator=(const OwnedProcess&) = delete;

  QProcess& process() { return *process_; }
  bool IsRunning() const { return process_->state() == QProcess::Running; }
  // Kills the process by its id and reaps it; nothing if it has ended.
  void Stop();

 private:
  std::unique_ptr<QProcess> process_;
};

// What the window manager would read from a top-level window.
struct WindowFacts {
  QPoint position;
  QSize size;
  QSize minimumSize;
  QSize maximumSize;
};

// A private X server (Xvfb on a display number it picks itself) and the
// command-line tools that look at it and type into it the way a user would.
class XSession {
 public:
  // Throws HarnessError when the server does not come up.
  explicit XSession(const QString& logFile);
  ~XSession() = default;
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The environment of a client of this server.
  QProcessEnvironment ClientEnvironment() const;

  // Runs one tool to its end; throws when it fails or hangs. Returns its output.
  QString Run(const QString& program, const QStringList& arguments) const;

  // The visible top-level window whose caption matches the regular expression.
  std::optional<QString> FindWindow(const QString& captionPattern) const;
  QString WaitForWindow(const QString& captionPattern) const;
  void WaitUntilGone(const QString& captionPattern) const;

  WindowFacts Facts(const QString& window) const;

  // Gives the keyboard focus to a window, as a window manager does on a click.
  void Focus(const QString& window) const;
  // A left click at a point of the window's client area.
  void Click(const QString& window, QPoint point) const;
  // Key presses through the XTEST extension, to whichever window has the focus.
  void Keys(const QStringList& keys) const;
  void Type(const QString& text) const;

 private:
  std::unique_ptr<OwnedProcess> server_;
  QString display_;
};

// Both tools the session drives, looked up on PATH.
bool XToolsInstalled();

}  // namespace kestrune::e2e
