/*
 * Runs a private Xvfb server, with a window manager on it if asked, and finds, inspects and drives
 * windows there through command-line X tools. The constructor fixes the order: start the server,
 * read its display number into display_, publish the resolution, then start the manager. The tools
 * and the manager take their environment from display_, so nothing may run before it is set.
 * Long-lived children are held as OwnedProcess; short tools go through Run, which throws on
 * failure, or through a local QProcess where a failed look is itself an answer. Windows are passed
 * between the methods as ids in text form.
 */
#include "x_session.h"

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

#include "harness_error.h"

namespace kestrune::e2e {

namespace {

constexpr int kToolTimeoutMs = 10'000;
constexpr int kWindowTimeoutMs = 15'000;
constexpr int kPollIntervalMs = 50;
// One probe gets 2 s of the 15 s the manager has, so at most eight probes are started, and the
// last may run past the overall deadline.
constexpr int kProbeTimeoutMs = 2'000;
// Letters and spaces only: StartManager puts it into a regular expression unescaped.
constexpr char kProbeTitle[] = "kestrune harness probe";

QString Quoted(const QString& program, const QStringList& arguments) {
  return (QStringList{program} + arguments).join(u' ');
}

int CapturedInt(const QRegularExpressionMatch& match, int group) { return match.captured(group).toInt(); }

// Reads a pair such as "program specified minimum size: 640 by 480" as QSize(640, 480). A missing
// label throws instead of giving an empty size.
QSize SizeAfter(const QString& text, const QString& label) {
  const QRegularExpressionMatch match =
      QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(R"(:\s*(\d+) by (\d+))")).match(text);
  if (!match.hasMatch()) throw HarnessError(("no \"" + label + "\" in the size hints:\n" + text).toStdString());
  return {CapturedInt(match, 1), CapturedInt(match, 2)};
}

// Empty for None, so callers check for a manager first.
QString ManagerProgram(WindowManager manager) {
  switch (manager) {
    case WindowManager::Jwm:
      return QStringLiteral("jwm");
    case WindowManager::Openbox:
      return QStringLiteral("openbox");
    case WindowManager::None:
      break;
  }
  return {};
}

}  // namespace

// If this throws, the destructor does not run, but process_ is already a complete member and is
// destroyed with its child.
OwnedProcess::OwnedProcess(const ProcessLaunch& launch) : process_(std::make_unique<QProcess>()) {
  process_->setProgram(launch.program);
  process_->setArguments(launch.arguments);
  process_->setProcessEnvironment(launch.environment);
  if (!launch.workingDirectory.isEmpty()) process_->setWorkingDirectory(launch.workingDirectory);
  // Into a file, not a pipe: nobody reads a pipe while the test waits, and a
  // full one would stall the program.
  process_->setStandardErrorFile(launch.logFile, QIODevice::Append);
  // Both streams append, so the server, the manager and its probes can share one log without
  // cutting it short.
  if (!launch.readStandardOutput) process_->setStandardOutputFile(launch.logFile, QIODevice::Append);
  // A test killed by a timeout must not leave its X server behind.
  process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process_->start();
  if (!process_->waitForStarted(kToolTimeoutMs)) {
    throw HarnessError(
        ("cannot start " + Quoted(launch.program, launch.arguments) + ": " + process_->errorString()).toStdString());
  }
}

OwnedProcess::~OwnedProcess() { Stop(); }

void OwnedProcess::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit Stop.
  if (process_->state() == QProcess::NotRunning) return;
  process_->kill();
  process_->waitForFinished(kToolTimeoutMs);
}

QStringList MissingXTools(const ScreenSetup& setup) {
  QStringList tools = {"Xvfb", "xdotool", "xprop", "xwininfo", "xwd", "convert"};
  // xmessage is the probe window StartManager opens, so a session without a manager does not need
  // it.
  if (setup.manager != WindowManager::None) tools << ManagerProgram(setup.manager) << QStringLiteral("xmessage");
  QStringList missing;
  for (const QString& tool : tools) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) missing << tool;
  }
  return missing;
}

// The log's directory also takes the screen dumps of SavePicture. Should a later step throw,
// server_ is destroyed and takes Xvfb with it. In the header manager_ is declared after server_,
// so the manager is killed before its display goes away.
XSession::XSession(const QString& logFile, const ScreenSetup& setup, const QString& home)
    : setup_(setup), workDirectory_(QFileInfo(logFile).absolutePath()) {
  // Xvfb writes the number of the display it chose to the given descriptor
  // once it accepts clients: no guessing of a free number, no race.
  server_ = std::make_unique<OwnedProcess>(
      ProcessLaunch{.program = QStringLiteral("Xvfb"),
                    .arguments = {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-dpi", QString::number(setup.dpi),
                                  "-nolisten", "tcp", "-noreset"},
                    .environment = QProcessEnvironment::systemEnvironment(),
                    .logFile = logFile,
                    .readStandardOutput = true});
  QProcess& server = server_->process();
  const QDeadlineTimer deadline(kToolTimeoutMs);
  // Waits for a whole line, so that "12" is not taken while "123" is still arriving. A server that
  // exits or stays silent for 10 s ends the loop too, and the empty number then throws.
  while (!server.canReadLine() && server.state() == QProcess::Running && !deadline.hasExpired()) {
    server.waitForReadyRead(kPollIntervalMs);
  }
  const QString number = QString::fromLatin1(server.readLine()).trimmed();
  if (number.isEmpty()) throw HarnessError("Xvfb gave no display number; its log is " + logFile.toStdString());
  // "99" becomes ":99". This has to come before the first Run, whose environment carries it. The
  // server's -noreset matters for the next step: without it the server would reset once xprop, its
  // only client, disconnects, and the property would be lost.
  display_ = u':' + number;
  // Where a desktop keeps the screen's resolution for programs: Qt takes its
  // logical DPI from here.
  Run(QStringLiteral("xprop"), {"-root", "-format", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                                QStringLiteral("Xft.dpi:\t%1\n").arg(setup.dpi)});
  if (IsManaged()) StartManager(logFile, home);
}

void XSession::StartManager(const QString& logFile, const QString& home) {
  QProcessEnvironment environment = ClientEnvironment();
  // Only the manager gets this HOME; the probes and other clients keep the inherited one.
  environment.insert(QStringLiteral("HOME"), home);
  manager_ = std::make_unique<OwnedProcess>(
      ProcessLaunch{.program = ManagerProgram(setup_.manager), .environment = environment, .logFile = logFile});
  // A manager announces itself on the root window early in its start, and may
  // still lose a window mapped before its start is over. It is ready once a
  // probe window of its own shows up, framed; a lost probe is tried again.
  const QDeadlineTimer deadline(kWindowTimeoutMs);
  // A manager that exits ends the wait at once instead of using up the 15 s.
  while (!deadline.hasExpired() && manager_->IsRunning()) {
    if (Property(QStringLiteral("root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")).isEmpty()) {
      QThread::msleep(kPollIntervalMs);
      continue;
    }
    // Lives for one pass of the loop: it is killed on return, and before a next probe starts,
    // because FindWindow throws when two windows match.
    const OwnedProcess probe(ProcessLaunch{.program = QStringLiteral("xmessage"),
                                           .arguments = {"-title", kProbeTitle, "probe"},
                                           .environment = ClientEnvironment(),
                                           .logFile = logFile});
    const QDeadlineTimer probeDeadline(kProbeTimeoutMs);
    while (!probeDeadline.hasExpired()) {
      if (FindWindow(QStringLiteral("^%1$").arg(kProbeTitle))) return;
      QThread::msleep(kPollIntervalMs);
    }
  }
  throw HarnessError(ManagerProgram(setup_.manager).toStdString() + " did not come up; its log is " +
                     logFile.toStdString());
}

QProcessEnvironment XSession::ClientEnvironment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display_);
  return environment;
}

QProcessEnvironment XSession::ToolEnvironment() const {
  QProcessEnvironment environment = ClientEnvironment();
  // LC_ALL outranks LANG and the other LC_ variables. It also keeps the tools' messages in
  // English, which the patterns in Facts and SizeAfter rely on.
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  return environment;
}

QString XSession::Run(const QString& program, const QStringList& arguments) const {
  QProcess tool;
  tool.setProcessEnvironment(ToolEnvironment());
  tool.start(program, arguments);
  if (!tool.waitForStarted(kToolTimeoutMs)) {
    throw HarnessError("cannot start " + Quoted(program, arguments).toStdString() + ": " +
                       tool.errorString().toStdString());
  }
  // Starting and finishing have 10 s each, so one call can block for about 20 s.
  if (!tool.waitForFinished(kToolTimeoutMs)) {
    tool.kill();
    tool.waitForFinished();
    throw HarnessError(Quoted(program, arguments).toStdString() + " did not finish");
  }
  // The exit code means something only after a normal exit, so a tool ended by a signal is caught
  // by the status.
  if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
    throw HarnessError(Quoted(program, arguments).toStdString() +
                       " failed: " + tool.readAllStandardError().toStdString());
  }
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// By the caption a window manager shows: _NET_WM_NAME, always UTF-8, where
// the window has one, else WM_NAME. Not xdotool's own search by name, which
// reads WM_NAME in the tool's locale: in the POSIX locale Qt stores a caption
// there as STRING holding raw UTF-8, which matches no pattern.
std::optional<QString> XSession::FindWindow(const QString& captionPattern) const {
  QProcess search;
  search.setProcessEnvironment(ToolEnvironment());
  // The class "." takes any visible window with a class name; the caption decides below.
  search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "."});
  // Unlike Run, this does not throw on a non-zero exit: no output means no window yet, and the
  // waiting callers ask again.
  search.waitForFinished(kToolTimeoutMs);
  const QStringList windows = QString::fromUtf8(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  const QRegularExpression pattern(captionPattern);
  std::optional<QString> found;
  for (const QString& window : windows) {
    // The match is not anchored: "Save" also finds "Save as", so a caller wanting the exact
    // caption adds ^ and $.
    if (!pattern.match(Caption(window)).hasMatch()) continue;
    // The loop goes on after a match so that an ambiguous pattern is reported, not settled by the
    // order of the list.
    if (found) throw HarnessError(("more than one window named " + captionPattern).toStdString());
    found = window;
  }
  return found;
}

// Asks for _NET_WM_NAME first, so its line comes first and wins. A window that vanished since the
// search prints no property and gives an empty caption, not an error.
QString XSession::Caption(const QString& window) const {
  QProcess info;
  info.setProcessEnvironment(ToolEnvironment());
  info.start(QStringLiteral("xprop"), {"-id", window, "-notype", "_NET_WM_NAME", "WM_NAME"});
  info.waitForFinished(kToolTimeoutMs);
  // One line a property, "NAME = "text"" or "NAME:  not found."; the first found one counts.
  static const QRegularExpression quoted(QStringLiteral(R"re(^\w+ = "(.*)"$)re"), QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = quoted.match(QString::fromUtf8(info.readAllStandardOutput()));
  if (!match.hasMatch()) return {};
  // Undoes xprop's escapes: a\"b\\c becomes a"b\\c after the first step and a"b\c after the
  // second.
  return match.captured(1)
      .replace(QStringLiteral("\\\""), QStringLiteral("\""))
      .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

QString XSession::WaitForWindow(const QString& captionPattern) const {
  const QDeadlineTimer deadline(kWindowTimeoutMs);
  while (!deadline.hasExpired()) {
    // Two matching windows make FindWindow throw, which ends the wait at once.
    if (const std::optional<QString> window = FindWindow(captionPattern)) return *window;
    QThread::msleep(kPollIntervalMs);
  }
  throw HarnessError(("no window named " + captionPattern + " appeared").toStdString());
}

void XSession::WaitUntilClosed(const QString& window) const {
  // Asked of the one window by its id, not by a search for its caption.
  const QDeadlineTimer deadline(kWindowTimeoutMs);
  while (true) {
    QProcess info;
    info.setProcessEnvironment(ToolEnvironment());
    info.start(QStringLiteral("xwininfo"), {"-id", window});
    info.waitForFinished(kToolTimeoutMs);
    const bool exists = info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
    // A destroyed window makes xwininfo fail; an unmapped one still answers, but not as
    // IsViewable. Both count as closed, so a window that is merely hidden does too.
    if (!exists || !QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("IsViewable"))) return;
    if (deadline.hasExpired()) throw HarnessError(("the window " + window + " stayed open").toStdString());
    QThread::msleep(kPollIntervalMs);
  }
}

WindowFacts XSession::Facts(const QString& window) const {
  // xwininfo, not xdotool: xdotool counts a manager's frame in twice.
  const QString geometry = Run(QStringLiteral("xwininfo"), {"-id", window});
  // The label must begin its line and the number must end it. The sign is allowed because a window
  // may lie partly off the left or top edge of the screen.
  const auto value = [&](const char* label) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^\\s*%1:\\s*(-?\\d+)$").arg(QLatin1String(label)),
                           QRegularExpression::MultilineOption)
            .match(geometry);
    if (!match.hasMatch()) throw HarnessError("no " + std::string(label) + " in: " + geometry.toStdString());
    return CapturedInt(match, 1);
  };
  const QString hints = Run(QStringLiteral("xprop"), {"-id", window, "WM_NORMAL_HINTS"});
  QMargins frame;
  if (const QStringList extents = Property(window, QStringLiteral("_NET_FRAME_EXTENTS")); extents.size() == 4) {
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom:
    // "4, 4, 24, 4" becomes QMargins(4, 24, 4, 4). Without exactly four values the margins stay
    // zero.
    frame = {extents[0].toInt(), extents[2].toInt(), extents[1].toInt(), extents[3].toInt()};
  }
  return {{value("Absolute upper-left X"), value("Absolute upper-left Y")},
          {value("Width"), value("Height")},
          SizeAfter(hints, QStringLiteral("program specified minimum size")),
          SizeAfter(hints, QStringLiteral("program specified maximum size")),
          frame};
}

// "root" stands for the root window; anything else is taken as an id. "_NET_FRAME_EXTENTS = 4, 4,
// 24, 4" gives four strings, and the "window id #" form gives the id alone.
QStringList XSession::Property(const QString& window, const QString& name) const {
  const QStringList target = window == u"root" ? QStringList{"-root"} : QStringList{"-id", window};
  const QString shown = Run(QStringLiteral("xprop"), target + QStringList{"-notype", name}).trimmed();
  // "NAME = a, b, c", "NAME: window id # 0x...", or "NAME:  not found."
  static const QRegularExpression value(QStringLiteral(R"(^[^=:]+(?: = |: window id # )(.*)$)"),
                                        QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = value.match(shown);
  // "not found." has neither separator, so a property that is not set ends here; StartManager
  // polls on that.
  if (!match.hasMatch()) return {};
  return match.captured(1).split(QStringLiteral(", "));
}

void XSession::Focus(const QString& window) const { Run(QStringLiteral("xdotool"), {"windowfocus", "--sync", window}); }

void XSession::WaitForFocus(const QString& window) const {
  const QDeadlineTimer deadline(kWindowTimeoutMs);
  // Compared as text, so the id must be in the decimal form xdotool prints, as FindWindow returns
  // it; a hexadecimal id would not match.
  while (Run(QStringLiteral("xdotool"), {"getwindowfocus"}).trimmed() != window) {
    if (deadline.hasExpired()) throw HarnessError(("the window " + window + " did not get the focus").toStdString());
    QThread::msleep(kPollIntervalMs);
  }
}

// Move and click are one xdotool command, and --sync holds the click back until the pointer has
// moved.
void XSession::Click(const QString& window, QPoint point) const {
  Run(QStringLiteral("xdotool"), {"mousemove", "--sync", "--window", window, QString::number(point.x()),
                                  QString::number(point.y()), "click", "1"});
}

void XSession::Keys(const QStringList& keys) const { Run(QStringLiteral("xdotool"), QStringList{"key"} + keys); }

// The "--" ends the options, so a text beginning with a dash is typed and not parsed.
void XSession::Type(const QString& text) const { Run(QStringLiteral("xdotool"), {"type", "--", text}); }

// The area is in screen coordinates. The whole root window is dumped first, so whatever overlaps
// the area is in the picture. Each call overwrites the same screen.xwd, so sessions logging to one
// directory must not take pictures at the same time.
void XSession::SavePicture(const QRect& area, const QString& pngPath) const {
  const QString dump = QDir(workDirectory_).filePath(QStringLiteral("screen.xwd"));
  Run(QStringLiteral("xwd"), {"-silent", "-root", "-out", dump});
  // A QRect at 10, 20 of 300 by 200 gives "300x200+10+20".
  const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
  // +repage drops the offset the crop leaves behind, and the last options keep metadata and times
  // of writing out of the PNG.
  Run(QStringLiteral("convert"),
      {"xwd:" + dump, "-crop", crop, "+repage", "-strip", "-define", "png:exclude-chunks=date,time", pngPath});
}

}  // namespace kestrune::e2e
