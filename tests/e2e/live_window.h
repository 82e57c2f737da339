#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <ostream>

#include "geometry_printer.h"
#include "support/qstring_printer.h"
#include "x_session.h"

namespace kestrune::e2e {

// Points inside the controls the tests touch, in the window's design units (a
// 96-dpi screen with a 12-pixel window font), taken from the window's layout.
// The radio buttons are hit right of their short captions: a control takes
// the mouse all over its box.
namespace spot {
inline constexpr QPoint kOutputDirectoryField{164, 34};  // Edit1 at 8,24, 313 × 20
inline constexpr QPoint kFolderButton{331, 35};          // SpeedButton1 at 320,24, 23 × 22
inline constexpr QPoint kGenerateButton{389, 172};       // Button1 at 352,160, 75 × 25
inline constexpr QPoint kColonPair{104, 96};             // RadioButton2 at 24,88, 89 × 17
inline constexpr QPoint kCustomSetting{130, 144};        // RadioButton5 at 24,136, 113 × 17
inline constexpr QPoint kBaseTextField{64, 170};         // Edit2 at 48,160, 33 × 20
inline constexpr QPoint kOddTextField{104, 170};         // Edit3 at 88,160, 33 × 20
}  // namespace spot

inline constexpr char kWindowCaption[] = "^Kestrune for PSP/JPEG - Ver1\\.0$";

// How kestrune is started: on what screen, and with what on its command line
// and in its environment besides what the harness sets.
struct LiveLaunch {
  ScreenSetup screen = {};
  QStringList arguments = {};
  QProcessEnvironment extraEnvironment = {};
};

// The kestrune installed under a prefix, started in an empty working
// directory (its home and runtime directory empty too) on a private X server,
// its window found by its caption. Everything started here is killed by its
// process id when this object goes.
class LiveWindow {
 public:
  // Throws HarnessError when the server, the program or its window does not come up.
  LiveWindow(const QString& prefix, const LiveLaunch& launch);

  // The window font's text height on this screen, measured the way the window
  // measures it; the layout scales by it / 12.
  int MeasuredTextHeight() const;
  QPoint Scaled(QPoint designPoint) const;
  QSize Scaled(QSize designSize) const;
  // How many times its native 16 pixels the page font is drawn on this screen.
  int PageFontScale() const;

  void Click(QPoint designPoint) const { x_->Click(window_, Scaled(designPoint)); }
  // Gives the window the keyboard focus: a window manager does so on its own,
  // to a new window and on a click, and the harness waits for it; with none,
  // the harness gives it, as a manager would.
  void FocusWindow() const { FocusOn(window_); }
  void FocusOn(const QString& window) const;
  // Clicks into a text field, selects its text and types over it.
  void TypeInto(QPoint fieldPoint, const QString& text) const;
  // Writes a picture of the window as PNG, with the manager's frame if it has one.
  void SavePicture(const QString& pngPath) const;
  // A picture of the window's client area as the screen shows it.
  QImage ClientPicture() const;

  bool IsRunning() const { return kestrune_->IsRunning(); }
  // What kestrune, the X server and the window manager wrote on their standard error.
  QString Logs() const;

  const QString& WorkingDirectory() const { return workingDirectory_; }
  QString TemporaryRoot() const { return root_.path(); }
  XSession& X() const { return *x_; }
  const QString& Window() const { return window_; }

 private:
  QTemporaryDir root_;
  QString workingDirectory_;
  std::unique_ptr<XSession> x_;
  std::unique_ptr<OwnedProcess> kestrune_;
  QString window_;
};

// A page as the tests expect to find it on disk: its side and the size the
// two texts measure in the page font.
struct ExpectedPage {
  int side;
  QSize textSize;
};

// Waits up to a deadline for the one page file in `directory` that is not in
// `seen`; throws HarnessError unless exactly one appears. Returns its name.
QString WaitForNewPage(const QString& directory, const QStringList& seen);

// A screen setup with a name for test listings.
struct Screen {
  const char* name;
  ScreenSetup setup;
};

// Names each case by its screen in test listings.
void PrintTo(const Screen& screen, std::ostream* out);

// The screens every live-window test runs on: none and two window managers at
// the usual resolution, and one manager at 120 and 192 dpi.
extern const Screen kScreens[5];

// A fresh LiveWindow of the staged install for each test. A test that needs a
// tool the screen lacks fails in CI and is skipped elsewhere.
class LiveWindowFixture : public testing::Test {
 protected:
  void Start(const LiveLaunch& launch);
  void TearDown() override;

  const LiveWindow& Live() const { return *live_; }
  QPoint Scaled(QPoint designPoint) const { return live_->Scaled(designPoint); }
  QSize Scaled(QSize designSize) const { return live_->Scaled(designSize); }
  void Click(QPoint designPoint) const { live_->Click(designPoint); }
  void FocusWindow() const { live_->FocusWindow(); }
  void FocusOn(const QString& window) const { live_->FocusOn(window); }
  void TypeInto(QPoint fieldPoint, const QString& text) const { live_->TypeInto(fieldPoint, text); }

  // Waits for the one new page file in the directory and checks it against
  // what is expected; its path goes to `path` when given. Then waits for the
  // clock's next second, so that the next page gets a name of its own.
  void ExpectNewPage(const QString& directory, const ExpectedPage& expected, QString* path = nullptr);
  // The directory holds the pages seen so far and nothing else.
  void ExpectOnlyPagesSeen(const QString& directory) const;
  // The preview shows the saved page from its top-left corner, one screen
  // pixel for each of the page's.
  void ExpectPreviewShowsPage(const QString& pagePath) const;

  const QString& WorkingDirectory() const { return live_->WorkingDirectory(); }
  QString TemporaryRoot() const { return live_->TemporaryRoot(); }
  XSession& X() const { return live_->X(); }
  const QString& Window() const { return live_->Window(); }

 private:
  std::optional<LiveWindow> live_;
  QMap<QString, QStringList> pagesSeen_;
};

// The usual case: kestrune started plainly on the test's screen.
class LiveWindowTest : public LiveWindowFixture, public testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { Start({.screen = GetParam().setup}); }
};

}  // namespace kestrune::e2e
