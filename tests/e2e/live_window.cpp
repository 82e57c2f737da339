/*
 * Starts the installed kestrune on a private X server, drives its window and checks the pages it
 * writes and the preview it draws. LiveWindow builds a temporary root, then the X session, then
 * the process, and turns design coordinates into screen pixels. LiveWindowFixture owns one
 * LiveWindow per test; Start must succeed before its other helpers are used. ExpectNewPage polls
 * for a file, checks its name, header and pixels, and records the name in pagesSeen_, which later
 * calls and ExpectOnlyPagesSeen rely on.
 */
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
#include <algorithm>
#include <cmath>
#include <iostream>

#include "harness_error.h"
#include "page_check.h"
#include "stage.h"
#include "support/files.h"

namespace kestrune::e2e {

namespace {

// Serves both as the font's pixel size at 96 dpi and as the divisor of the layout scale.
constexpr int kDesignTextHeight = 12;
constexpr int kPageTimeoutMs = 15'000;
constexpr int kPollIntervalMs = 50;
constexpr int kBaselineFrame = 0xC0;
// Anchored at both ends, so the longer caption of the main window cannot match.
constexpr char kErrorBoxCaption[] = "^kestrune$";

// Where the page shows in the preview: inside ScrollBox1 (at 8,192, 417 × 161),
// past its sunken border of two pixels, which does not scale, and clear of
// its scroll bars, whatever the style draws them as.
constexpr QPoint kPreviewBox{8, 192};
constexpr QSize kPreviewBoxSize{417, 161};
constexpr int kPreviewBorder = 2;
// Taken off both the width and the height of the compared area, on top of the borders.
constexpr int kScrollBarRoom = 24;
constexpr int kRepaintTimeoutMs = 5'000;
// The page file went through JPEG; its ringing stays on the right side of a
// mid-grey threshold but for a stray pixel here and there. A preview scaled or
// shifted by a pixel differs in thousands.
constexpr int kStrayPixels = 16;

QStringList PagesIn(const QString& directory) {
  static const QRegularExpression pageName(QStringLiteral(R"(^kestrune\d{10}\.jpg$)"));
  return QDir(directory).entryList(QDir::Files).filter(pageName);
}

void ExpectNamedFromTheClock(const QString& name) {
  // kestrune + MMddHHmmss + .jpg, in local time; the year is not in the name.
  const QDateTime now = QDateTime::currentDateTime();
  // The first eight characters are "kestrune", so mid(8, 10) of kestrune0314092653.jpg is
  // 0314092653; the current year goes in front to complete the format.
  const QDateTime stamp =
      QDateTime::fromString(QString::number(now.date().year()) + name.mid(8, 10), QStringLiteral("yyyyMMddHHmmss"));
  ASSERT_TRUE(stamp.isValid()) << name.toStdString();
  // The stamp may not lie in the future and may be at most five seconds old.
  EXPECT_THAT(stamp.secsTo(now), testing::AllOf(testing::Ge(0), testing::Le(5))) << name.toStdString();
}

// Checks the raw header first, then the decoded pixels. A failed ASSERT leaves only this function,
// and the caller carries on.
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
  // The size has to be right before ReadGrid runs, because the number of columns and rows is
  // worked out from it.
  ASSERT_EQ(page.size(), QSize(expected.side, expected.side));
  const GridReading grid = ReadGrid(page, expected.textSize);
  EXPECT_GT(grid.cellCount, 1);
  EXPECT_GT(grid.baseInk, 0) << "the cells are blank";
  EXPECT_THAT(grid.oddCells, testing::SizeIs(1)) << "of " << grid.cellCount << " cells";
  EXPECT_EQ(grid.inkOutsideGrid, 0);
}

}  // namespace

// The members are destroyed in reverse order of declaration: the process goes first, then the X
// session, and the temporary directory that holds their logs last. Keep that order when adding
// members.
LiveWindow::LiveWindow(const QString& prefix, const LiveLaunch& launch) {
  const QString program = prefix + QStringLiteral("/bin/kestrune");
  if (!QFileInfo(program).isExecutable()) throw HarnessError(program.toStdString() + " is not installed");
  if (!root_.isValid()) throw HarnessError("no temporary directory");
  const QDir root(root_.path());
  for (const char* name : {"home", "runtime", "work"}) root.mkpath(QString::fromLatin1(name));
  // Qt refuses a runtime directory that others may read.
  QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  workingDirectory_ = root.filePath("work");

  x_ = std::make_unique<XSession>(root.filePath("x.log"), launch.screen, root.filePath("home"));
  QProcessEnvironment environment = x_->ClientEnvironment();
  environment.insert(QStringLiteral("HOME"), root.filePath("home"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath("runtime"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // With these unset, the XDG defaults below HOME apply, so the settings of whoever runs the tests
  // do not leak in.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
    environment.remove(QString::fromLatin1(variable));
  }
  // Inserted last, so that a launch can override any variable set above, HOME included.
  environment.insert(launch.extraEnvironment);
  kestrune_ = std::make_unique<OwnedProcess>(ProcessLaunch{.program = program,
                                                           .arguments = launch.arguments,
                                                           .environment = environment,
                                                           .workingDirectory = workingDirectory_,
                                                           .logFile = root.filePath("kestrune.log")});
  try {
    window_ = x_->WaitForWindow(QString::fromLatin1(kWindowCaption));
  } catch (const HarnessError& error) {
    // The logs go into the message because the temporary directory disappears when this
    // constructor throws.
    throw HarnessError(error.what() + ("\n" + Logs()).toStdString());
  }
}

int LiveWindow::MeasuredTextHeight() const {
  // The window takes the Japanese system's font where it is installed, else
  // IPA P Gothic, 12 pixels high at 96 dpi and 12 × dpi / 96 elsewhere, and
  // measures the height of its text.
  const QString systemFont = QString::fromUtf8("ＭＳ Ｐゴシック");
  QFont font(QFontDatabase::families().contains(systemFont) ? systemFont : QStringLiteral("IPAPGothic"));
  // At 120 dpi this gives 15 pixels and at 192 dpi 24. The height returned below is the font's own
  // and may differ from that size.
  font.setPixelSize(static_cast<int>(std::lround(kDesignTextHeight * x_->Setup().dpi / 96.0)));
  return QFontMetrics(font).height();
}

// Goes through the size overload, so that points and sizes round alike.
QPoint LiveWindow::Scaled(QPoint designPoint) const {
  const QSize scaled = Scaled(QSize(designPoint.x(), designPoint.y()));
  return {scaled.width(), scaled.height()};
}

QSize LiveWindow::Scaled(QSize designSize) const {
  const int measured = MeasuredTextHeight();
  const auto scale = [&](int value) {
    // Width and height share the one factor. If the text measures 15, a width of 435 becomes
    // 543.75 and rounds to 544.
    return static_cast<int>(std::lround(static_cast<double>(value) * measured / kDesignTextHeight));
  };
  return {scale(designSize.width()), scale(designSize.height())};
}

// 120 dpi is 1.25 times the base and rounds to 1, 192 dpi gives 2; the lower bound keeps a very
// low resolution from giving 0.
int LiveWindow::PageFontScale() const {
  // Unifont's strokes smear between whole multiples of its size.
  return std::max(1, static_cast<int>(std::lround(x_->Setup().dpi / 96.0)));
}

void LiveWindow::FocusOn(const QString& window) const {
  if (x_->IsManaged()) {
    x_->WaitForFocus(window);
  } else {
    x_->Focus(window);
  }
}

// The window must hold the keyboard focus before any key is sent, and the text must be selected
// before typing, or the new text would be added to the old.
void LiveWindow::TypeInto(QPoint fieldPoint, const QString& text) const {
  Click(fieldPoint);
  FocusWindow();
  x_->Keys({QStringLiteral("ctrl+a")});
  x_->Type(text);
}

void LiveWindow::SavePicture(const QString& pngPath) const {
  const WindowFacts facts = x_->Facts(window_);
  // The facts describe the client area, so the frame's margins are added around it.
  x_->SavePicture(QRect(facts.position, facts.size).marginsAdded(facts.frame), pngPath);
}

QImage LiveWindow::ClientPicture() const {
  const WindowFacts facts = x_->Facts(window_);
  // Each call overwrites the same file; the picture is loaded into memory before returning, so
  // earlier results stay valid.
  const QString png = QDir(root_.path()).filePath(QStringLiteral("client.png"));
  x_->SavePicture(QRect(facts.position, facts.size), png);
  QImage picture(png);
  if (picture.isNull()) throw HarnessError("no picture of the window in " + png.toStdString());
  return picture;
}

QString LiveWindow::Logs() const {
  const QDir root(root_.path());
  return "--- kestrune's output:\n" + QString::fromUtf8(test::ReadAll(root.filePath("kestrune.log"))) +
         "--- the X server's and the window manager's output:\n" +
         QString::fromUtf8(test::ReadAll(root.filePath("x.log")));
}

// Stops at the first listing with an unseen name. None by the deadline, or two in one listing,
// throws. A page that reuses a seen name goes unnoticed, which is why ExpectNewPage waits for the
// next second.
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

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

// The names become part of the parameterised test names, so they must be unique and hold only
// letters, digits or underscores.
const Screen kScreens[5] = {
    {"Bare96", {WindowManager::None, 96}},       {"Jwm96", {WindowManager::Jwm, 96}},
    {"Openbox96", {WindowManager::Openbox, 96}}, {"Jwm120", {WindowManager::Jwm, 120}},
    {"Jwm192", {WindowManager::Jwm, 192}},
};

// FAIL and GTEST_SKIP return from here with live_ empty. Called from SetUp, either one keeps the
// test body from running.
void LiveWindowFixture::Start(const LiveLaunch& launch) {
  if (const QStringList missing = MissingXTools(launch.screen); !missing.isEmpty()) {
    const std::string names = missing.join(", ").toStdString();
    if (qEnvironmentVariable("CI") == u"true") {
      FAIL() << names << " missing; scripts/setup.sh installs them";
    }
    GTEST_SKIP() << names << " not installed (see scripts/packages.txt): "
                 << "the end-to-end test of the real window is skipped";
  }
  live_.emplace(StagePrefix(), launch);
}

void LiveWindowFixture::TearDown() {
  // TearDown runs even after a skipped or failed SetUp, when there is no window.
  if (!live_) return;
  EXPECT_TRUE(live_->IsRunning()) << "kestrune ended during the test";
  if (HasFailure()) std::cerr << live_->Logs().toStdString();
  // Comes last: it ends the process checked above and deletes the logs just printed.
  live_.reset();
}

// Returns void because FAIL requires it, so the path goes out through a pointer.
void LiveWindowFixture::ExpectNewPage(const QString& directory, const ExpectedPage& expected, QString* path) {
  // A reference into the map, created empty on first use, so appending to it below updates the
  // record.
  QStringList& seen = pagesSeen_[directory];
  QString name;
  try {
    name = WaitForNewPage(directory, seen);
  } catch (const HarnessError& error) {
    const bool errorShown = X().FindWindow(QString::fromLatin1(kErrorBoxCaption)).has_value();
    FAIL() << error.what() << (errorShown ? "; an error box is open" : "");
  }
  // Recorded before the checks, so a page that fails them still counts as seen.
  seen << name;
  if (path) *path = QDir(directory).filePath(name);
  ExpectNamedFromTheClock(name);
  ExpectPuzzlePage(QDir(directory).filePath(name), expected);
  EXPECT_FALSE(X().FindWindow(QString::fromLatin1(kErrorBoxCaption))) << "an error box is open";
  // At 730 ms into the second this waits 290 ms: the remaining 270 and 20 more to be clear of the
  // boundary.
  const int toNextSecond = 1000 - QTime::currentTime().msec() + 20;
  QThread::msleep(static_cast<unsigned long>(toNextSecond));
}

void LiveWindowFixture::ExpectOnlyPagesSeen(const QString& directory) const {
  // A directory that never went through ExpectNewPage yields an empty list and so must be empty.
  // The key is the path exactly as it was passed.
  EXPECT_THAT(test::Entries(directory), testing::UnorderedElementsAreArray(pagesSeen_.value(directory)))
      << directory.toStdString();
}

void LiveWindowFixture::ExpectPreviewShowsPage(const QString& pagePath) const {
  const QImage page(pagePath);
  ASSERT_FALSE(page.isNull()) << pagePath.toStdString();
  const QPoint origin = Scaled(kPreviewBox) + QPoint(kPreviewBorder, kPreviewBorder);
  // At the design scale this leaves 417 - 28 = 389 by 161 - 28 = 133 pixels.
  const QSize shown =
      Scaled(kPreviewBoxSize) - QSize(2 * kPreviewBorder + kScrollBarRoom, 2 * kPreviewBorder + kScrollBarRoom);
  // A page smaller than the visible area is compared only as far as it reaches.
  const QRect corner = QRect(QPoint(0, 0), shown).intersected(page.rect());
  const QImage expected = page.copy(corner);
  // Without ink in this corner, a blank preview would pass the comparison.
  ASSERT_GT(DarkPixels(expected), 0);

  // The preview repaints once the page is saved.
  QImage preview;
  const QDeadlineTimer deadline(kRepaintTimeoutMs);
  // Takes at least one picture, then repeats until it matches or time runs out; the check after
  // the loop judges the last one.
  do {
    QThread::msleep(kPollIntervalMs);
    preview = live_->ClientPicture().copy(QRect(origin, corner.size()));
  } while (DifferingPixels(preview, expected) > kStrayPixels && !deadline.hasExpired());
  EXPECT_LE(DifferingPixels(preview, expected), kStrayPixels)
      << "the preview at " << origin.x() << "," << origin.y() << " does not show the page's " << corner.width() << " × "
      << corner.height() << " corner pixel for pixel";
}

}  // namespace kestrune::e2e
