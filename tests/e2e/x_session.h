#pragma once

#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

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

// A light window manager from Debian, or none: without one, windows have no
// frame and take the keyboard only when a test gives it to them.
enum class WindowManager {
  None,
  Jwm,      // honours the Motif hints that take minimising and maximising away
  Openbox,  // takes only resizing away for them
};

// The screen a session offers: its resolution, as Xft.dpi tells programs, and
// the window manager running on it.
struct ScreenSetup {
  WindowManager manager = WindowManager::None;
  int dpi = 96;
};

// What a window manager would read from a top-level window, and where its
// client area lies.
struct WindowFacts {
  QPoint position;  // of the client area, on the screen
  QSize size;       // of the client area
  QSize minimumSize;
  QSize maximumSize;
  QMargins frame;  // the manager's frame around the client area; none without a manager
};

// A private X server (Xvfb on a display number it picks itself), optionally
// with a window manager, and the command-line tools that look at it and type
// into it the way a user would.
class XSession {
 public:
  // Throws HarnessError when the server or the manager does not come up. The
  // manager keeps its settings under `home`.
  XSession(const QString& logFile, const ScreenSetup& setup, const QString& home);
  ~XSession() = default;
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  const ScreenSetup& Setup() const { return setup_; }
  bool IsManaged() const { return setup_.manager != WindowManager::None; }

  // The environment of a client of this server.
  QProcessEnvironment ClientEnvironment() const;
  // A client's environment for the tools that look and type: texts in UTF-8,
  // whatever the locale of the program under test.
  QProcessEnvironment ToolEnvironment() const;

  // Runs one tool to its end; throws when it fails or hangs. Returns its output.
  QString Run(const QString& program, const QStringList& arguments) const;

  // The visible top-level window whose caption matches the regular expression.
  std::optional<QString> FindWindow(const QString& captionPattern) const;
  // The caption a window shows, in UTF-8; empty when it has none.
  QString Caption(const QString& window) const;
  QString WaitForWindow(const QString& captionPattern) const;
  // Waits until the window is no longer shown; throws when it stays.
  void WaitUntilClosed(const QString& window) const;

  WindowFacts Facts(const QString& window) const;
  // A property of a window as xprop shows its values: atom names, numbers
  // (hexadecimal ones as 0x...), quoted texts. Empty when the window lacks it.
  QStringList Property(const QString& window, const QString& name) const;

  // Gives the keyboard focus to a window, as a window manager does on a click.
  void Focus(const QString& window) const;
  // Waits until the window holds the keyboard focus; throws when it does not.
  void WaitForFocus(const QString& window) const;
  // A left click at a point of the window's client area.
  void Click(const QString& window, QPoint point) const;
  // Key presses through the XTEST extension, to whichever window has the focus.
  void Keys(const QStringList& keys) const;
  void Type(const QString& text) const;

  // Writes a picture of part of the screen as PNG.
  void SavePicture(const QRect& area, const QString& pngPath) const;

 private:
  void StartManager(const QString& logFile, const QString& home);

  ScreenSetup setup_;
  std::unique_ptr<OwnedProcess> server_;
  std::unique_ptr<OwnedProcess> manager_;
  QString display_;
  QString workDirectory_;  // for the tools' files
};

// Every tool a session of this setup drives, looked up on PATH; empty when
// all are there.
QStringList MissingXTools(const ScreenSetup& setup);

}  // namespace kestrune::e2e
