// The window under limits the system may impose: when Qt cannot start the
// threads it needs, the program says so and ends instead of staying as a
// window that never paints or answers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/other_user.h"
#include "support/qstring_printer.h"
#include "support/sanitizer.h"

namespace kestrune {
namespace {

using test::kAddressSanitizer;

constexpr int kEndTimeoutMs = 30'000;
// How long a window with all it needs is watched to stay up.
constexpr int kStaysUpMs = 3'000;

// A limit on a user's processes counts all of that user's threads, so the
// window runs as a user of its own, from a copy of the program that user can
// reach.
class WindowLimitsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNoOtherUser;
    ASSERT_TRUE(QFile::copy(KESTRUNE_WINDOW_PROGRAM, programCopy()));
    ASSERT_TRUE(QFile::setPermissions(programCopy(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_EQ(chmod(QFile::encodeName(copyDirectory.path()).constData(), 0755), 0);
    for (const QTemporaryDir* owned : {&home, &runtime}) ASSERT_TRUE(test::GiveAway(owned->path(), user));
  }
  void TearDown() override {
    if (!test::CanActAsOtherUser()) return;
    for (const QTemporaryDir* owned : {&home, &runtime}) EXPECT_TRUE(test::TakeBack(owned->path()));
  }

  QString programCopy() const { return copyDirectory.filePath("kestrune"); }

  // Starts the window as that user under `limit` (a prlimit option), on
  // `display` or, without one, offscreen.
  void Start(QProcess& window, const QString& limit, const QString& display = {}) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
    environment.insert("DISPLAY", display);
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    // The leak check at exit needs a thread of its own.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    window.setProcessEnvironment(environment);
    const QString id = QString::number(user);
    const QStringList command = test::AsRoot(
        {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "prlimit", limit, "--", programCopy()},
        environment);
    window.start(command.front(), command.mid(1));
  }

  const uid_t user = static_cast<uid_t>(300000 + getpid() % 100000);
  QTemporaryDir copyDirectory;
  QTemporaryDir home;
  QTemporaryDir runtime;
};

// A private X server, for as long as the object lives; its display name
// is empty when it could not start.
class XServer {
 public:
  XServer() {
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (server_.waitForReadyRead(kEndTimeoutMs)) display_ = ":" + QString::fromLatin1(server_.readLine().trimmed());
  }
  ~XServer() {
    server_.kill();
    server_.waitForFinished();
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const QString& Display() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

TEST_F(WindowLimitsTest, WithoutItsThreadsTheWindowSaysSoAndEnds) {
  const XServer server;
  ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb did not start";
  const struct {
    QString limit;
    QString display;  // empty: offscreen
  } cases[] = {
      {"--nproc=1", {}},  // no thread at all
      {"--nproc=2", {}},
      {"--nproc=4", server.Display()},  // the display connection's event reader or the D-Bus thread fails
      // The sanitizer's shadow memory cannot live under an address-space limit.
      {kAddressSanitizer ? QString() : "--as=" + QString::number(130 * 1024 * 1024), {}},
  };
  for (const auto& row : cases) {
    if (row.limit.isEmpty()) continue;
    SCOPED_TRACE((row.limit + " " + row.display).toStdString());
    QProcess window;
    Start(window, row.limit, row.display);
    if (!window.waitForFinished(kEndTimeoutMs)) {
      window.kill();
      window.waitForFinished();
      ADD_FAILURE() << "stayed as a dead window";
      continue;
    }
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 1);
    EXPECT_TRUE(window.readAllStandardError().contains(
        "QThread::start: Thread creation error (Resource temporarily unavailable)\n"));
  }
}

TEST_F(WindowLimitsTest, WithTheThreadsItNeedsTheWindowStaysUp) {
  QProcess window;
  Start(window, "--nproc=64");
  EXPECT_FALSE(window.waitForFinished(kStaysUpMs)) << window.readAllStandardError().toStdString();
  // Asked to end, not killed: through sudo a kill would end sudo and leave the window.
  window.terminate();
  if (!window.waitForFinished(kEndTimeoutMs)) window.kill();
  window.waitForFinished();
}

}  // namespace
}  // namespace kestrune
