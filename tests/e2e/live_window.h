#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "support/qstring_printer.h"
#include "x_session.h"

namespace kestrune::e2e {

// Points inside the controls the tests touch, in the window's design units (a
// 96-dpi screen with a 12-pixel window font), taken from the window's layout.
// Radio buttons are hit on their indicator: a short caption leaves their
// middle dead.
namespace spot {
inline constexpr QPoint kOutputDirectoryField{164, 34};  // Edit1 at 8,24, 313 × 20
inline constexpr QPoint kFolderButton{331, 35};          // SpeedButton1 at 320,24, 23 × 22
inline constexpr QPoint kGenerateButton{389, 172};       // Button1 at 352,160, 75 × 25
inline constexpr QPoint kColonPair{30, 96};              // RadioButton2 at 24,88, 89 × 17
inline constexpr QPoint kCustomSetting{30, 144};         // RadioButton5 at 24,136, 113 × 17
inline constexpr QPoint kBaseTextField{64, 170};         // Edit2 at 48,160, 33 × 20
inline constexpr QPoint kOddTextField{104, 170};         // Edit3 at 88,160, 33 × 20
}  // namespace spot

inline constexpr char kWindowCaption[] = "^Kestrune for PSP/JPEG - Ver1\\.0$";

// The kestrune installed under a prefix, started in an empty working
// directory (its home and runtime directory empty too) on a private X server,
// its window found by its caption. Everything started here is killed by its
// process id when this object goes.
class LiveWindow {
 public:
  // Throws HarnessError when the server, the program or its window does not come up.
  explicit LiveWindow(const QString& prefix);

  // The window font's text height, measured the way the window measures it;
  // the layout scales by it / 12.
  static int MeasuredTextHeight();
  static QPoint Scaled(QPoint designPoint);
  static QSize Scaled(QSize designSize);

  void Click(QPoint designPoint) const { x_->Click(window_, Scaled(designPoint)); }
  // Gives the window the keyboard focus, as a window manager would.
  void FocusWindow() const { x_->Focus(window_); }
  // Clicks into a text field, selects its text and types over it.
  void TypeInto(QPoint fieldPoint, const QString& text) const;
  // Writes a picture of the window as PNG.
  void SavePicture(const QString& pngPath) const;

  bool IsRunning() const { return kestrune_->IsRunning(); }
  // What kestrune and the X server wrote on their standard error.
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

// A fresh LiveWindow of the staged install for each test.
class LiveWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static QPoint Scaled(QPoint designPoint) { return LiveWindow::Scaled(designPoint); }
  static QSize Scaled(QSize designSize) { return LiveWindow::Scaled(designSize); }
  void Click(QPoint designPoint) const { live_->Click(designPoint); }
  void FocusWindow() const { live_->FocusWindow(); }
  void TypeInto(QPoint fieldPoint, const QString& text) const { live_->TypeInto(fieldPoint, text); }

  // Waits for the one new page file in the directory and checks it against
  // what is expected. Then waits for the clock's next second, so that the next
  // page gets a name of its own.
  void ExpectNewPage(const QString& directory, const ExpectedPage& expected);
  // The directory holds the pages seen so far and nothing else.
  void ExpectOnlyPagesSeen(const QString& directory) const;

  const QString& WorkingDirectory() const { return live_->WorkingDirectory(); }
  QString TemporaryRoot() const { return live_->TemporaryRoot(); }
  XSession& X() const { return live_->X(); }
  const QString& Window() const { return live_->Window(); }

 private:
  std::optional<LiveWindow> live_;
  QMap<QString, QStringList> pagesSeen_;
};

}  // namespace kestrune::e2e
