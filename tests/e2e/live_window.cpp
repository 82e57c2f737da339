#include "live_window.h"

#include <gmock/gmock.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <QTime>
#include <cmath>
#include <iostream>

#include "harness_error.h"
#include "page_check.h"
#include "stage.h"
#include "support/files.h"

namespace kestrune::e2e {

namespace {

constexpr int kDesignTextHeight = 12;
constexpr int kPageTimeoutMs = 15'000;
constexpr int kPollIntervalMs = 50;
constexpr int kBaselineFrame = 0xC0;
constexpr char kErrorBoxCaption[] = "^kestrune$";

QStringList PagesIn(const QString& directory) {
  static const QRegularExpression pageName(QStringLiteral(R"(^kestrune\d{10}\.jpg$)"));
  return QDir(directory).entryList(QDir::Files).filter(pageName);
}

void ExpectNamedFromTheClock(const QString& name) {
  // kestrune + MMddHHmmss + .jpg, in local time; the year is not in the name.
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime stamp = QDateTime::fromString(QString::number(now.date().year()) + name.mid(8, 10),
                                                QStringLiteral("yyyyMMddHHmmss"));
  ASSERT_TRUE(stamp.isValid()) << name.toStdString();
  EXPECT_THAT(stamp.secsTo(now), testing::AllOf(testing::Ge(0), testing::Le(5))) << name.toStdString();
}

void ExpectPuzzlePage(const QString& path, const ExpectedPage& expected) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray bytes = file.readAll();

  const JpegFrame frame = ReadJpegFrame(bytes);
  EXPECT_THAT(frame.frameMarkers, testing::ElementsAre(kBaselineFrame)) << "one baseline (SOF0) frame";
  EXPECT_TRUE(frame.jfif);
  EXPECT_EQ(frame.width, expected.side);
  EXPECT_EQ(frame.height, expected.side);
  EXPECT_EQ(frame.components, 3);

  QImage page;
  ASSERT_TRUE(page.loadFromData(bytes, "JPEG")) << path.toStdString();
  ASSERT_EQ(page.size(), QSize(expected.side, expected.side));
  const GridReading grid = ReadGrid(page, expected.textSize);
  EXPECT_GT(grid.cellCount, 1);
  EXPECT_GT(grid.baseInk, 0) << "the cells are blank";
  EXPECT_THAT(grid.oddCells, testing::SizeIs(1)) << "of " << grid.cellCount << " cells";
  EXPECT_EQ(grid.inkOutsideGrid, 0);
}

}  // namespace

LiveWindow::LiveWindow(const QString& prefix) {
  const QString program = prefix + QStringLiteral("/bin/kestrune");
  if (!QFileInfo(program).isExecutable()) throw HarnessError(program.toStdString() + " is not installed");
  if (!root_.isValid()) throw HarnessError("no temporary directory");
  const QDir root(root_.path());
  for (const char* name : {"home", "runtime", "work"}) root.mkpath(QString::fromLatin1(name));
  // Qt refuses a runtime directory that others may read.
  QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  workingDirectory_ = root.filePath("work");

  x_ = std::make_unique<XSession>(root.filePath("xvfb.log"));
  QProcessEnvironment environment = x_->ClientEnvironment();
  environment.insert(QStringLiteral("HOME"), root.filePath("home"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath("runtime"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
    environment.remove(QString::fromLatin1(variable));
  }
  kestrune_ = std::make_unique<OwnedProcess>(ProcessLaunch{.program = program,
                                                         .environment = environment,
                                                         .workingDirectory = workingDirectory_,
                                                         .logFile = root.filePath("kestrune.log")});
  window_ = x_->WaitForWindow(QString::fromLatin1(kWindowCaption));
}

int LiveWindow::MeasuredTextHeight() {
  // The window takes the Japanese system's font where it is installed, else
  // IPA P Gothic, 12 pixels high at 96 dpi, and measures the height of its text.
  static const int height = [] {
    const QString systemFont = QString::fromUtf8("ＭＳ Ｐゴシック");
    QFont font(QFontDatabase::families().contains(systemFont) ? systemFont : QStringLiteral("IPAPGothic"));
    font.setPixelSize(kDesignTextHeight);
    return QFontMetrics(font).height();
  }();
  return height;
}

QPoint LiveWindow::Scaled(QPoint designPoint) {
  const QSize scaled = Scaled(QSize(designPoint.x(), designPoint.y()));
  return {scaled.width(), scaled.height()};
}

QSize LiveWindow::Scaled(QSize designSize) {
  const auto scale = [](int value) {
    return static_cast<int>(std::lround(static_cast<double>(value) * MeasuredTextHeight() / kDesignTextHeight));
  };
  return {scale(designSize.width()), scale(designSize.height())};
}

void LiveWindow::TypeInto(QPoint fieldPoint, const QString& text) const {
  Click(fieldPoint);
  FocusWindow();
  x_->Keys({QStringLiteral("ctrl+a")});
  x_->Type(text);
}

void LiveWindow::SavePicture(const QString& pngPath) const {
  const QString dump = QDir(root_.path()).filePath(QStringLiteral("window.xwd"));
  x_->Run(QStringLiteral("xwd"), {"-silent", "-id", window_, "-out", dump});
  x_->Run(QStringLiteral("convert"), {"xwd:" + dump, "-strip", "-define", "png:exclude-chunks=date,time", pngPath});
}

QString LiveWindow::Logs() const {
  const QDir root(root_.path());
  return "--- kestrune's output:\n" + QString::fromUtf8(test::ReadAll(root.filePath("kestrune.log"))) +
         "--- Xvfb's output:\n" + QString::fromUtf8(test::ReadAll(root.filePath("xvfb.log")));
}

QString WaitForNewPage(const QString& directory, const QStringList& seen) {
  QStringList fresh;
  const QDeadlineTimer deadline(kPageTimeoutMs);
  while (fresh.isEmpty() && !deadline.hasExpired()) {
    QThread::msleep(kPollIntervalMs);
    fresh = PagesIn(directory);
    for (const QString& name : seen) fresh.removeAll(name);
  }
  if (fresh.size() != 1) {
    throw HarnessError(std::to_string(fresh.size()) + " new pages in " + directory.toStdString());
  }
  return fresh.front();
}

void LiveWindowTest::SetUp() {
  if (!XToolsInstalled()) {
    if (qEnvironmentVariable("CI") == u"true") {
      FAIL() << "Xvfb or xdotool is missing; scripts/setup.sh installs them";
    }
    GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool): "
                    "the end-to-end test of the real window is skipped";
  }
  live_.emplace(StagePrefix());
}

void LiveWindowTest::TearDown() {
  if (!live_) return;
  EXPECT_TRUE(live_->IsRunning()) << "kestrune ended during the test";
  if (HasFailure()) std::cerr << live_->Logs().toStdString();
  live_.reset();
}

void LiveWindowTest::ExpectNewPage(const QString& directory, const ExpectedPage& expected) {
  QStringList& seen = pagesSeen_[directory];
  QString name;
  try {
    name = WaitForNewPage(directory, seen);
  } catch (const HarnessError& error) {
    const bool errorShown = X().FindWindow(QString::fromLatin1(kErrorBoxCaption)).has_value();
    FAIL() << error.what() << (errorShown ? "; an error box is open" : "");
  }
  seen << name;
  ExpectNamedFromTheClock(name);
  ExpectPuzzlePage(QDir(directory).filePath(name), expected);
  EXPECT_FALSE(X().FindWindow(QString::fromLatin1(kErrorBoxCaption))) << "an error box is open";
  const int toNextSecond = 1000 - QTime::currentTime().msec() + 20;
  QThread::msleep(static_cast<unsigned long>(toNextSecond));
}

void LiveWindowTest::ExpectOnlyPagesSeen(const QString& directory) const {
  EXPECT_THAT(test::Entries(directory), testing::UnorderedElementsAreArray(pagesSeen_.value(directory)))
      << directory.toStdString();
}

}  // namespace kestrune::e2e
