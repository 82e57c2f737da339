#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include "live_window.h"

namespace kestrune::e2e {

namespace {

// What the texts measure in the page font, Unifont at 16 pixels: a kana is a
// full-width cell, an ASCII character half of it.
constexpr QSize kKana{16, 16};
constexpr QSize kOneHalfWidth{8, 16};
constexpr QSize kTwoHalfWidth{16, 16};

constexpr int kDirectoryTimeoutMs = 5'000;
constexpr int kPollIntervalMs = 50;

class WindowTest : public LiveWindowTest {
 protected:
  // A page of the given side whose texts measure `textSize` at 96 dpi.
  ExpectedPage Page(int side, QSize textSize) const { return {side, textSize * Live().PageFontScale()}; }
};

TEST_P(WindowTest, WindowStandsWhereStoredWithAFixedScaledClientArea) {
  const WindowFacts facts = X().Facts(Window());
  const QSize client = Scaled(QSize(435, 363));
  EXPECT_EQ(facts.size, client);
  // Minimum and maximum size equal: a window manager offers no resizing.
  EXPECT_EQ(facts.minimumSize, client);
  EXPECT_EQ(facts.maximumSize, client);
  // The stored position, not scaled, is the frame's outer corner; the client
  // area lies inside the frame.
  EXPECT_EQ(facts.position - QPoint(facts.frame.left(), facts.frame.top()), QPoint(192, 114));
  if (X().IsManaged()) {
    EXPECT_GT(facts.frame.top(), 0) << "no title bar";
  }
}

TEST_P(WindowTest, GeneratePressedByKeyboardAndByMouseWritesAPageEach) {
  // On first activation the focus is in the output directory field; the
  // checked glyph pair is the next tab stop, "Generate" the one after.
  FocusWindow();
  X().Keys({"Tab", "Tab", "space"});
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), Page(512, kKana)));

  Click(spot::kGenerateButton);
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), Page(512, kKana)));
  ExpectOnlyPagesSeen(WorkingDirectory());
}

TEST_P(WindowTest, ChosenAndCustomGlyphPairsShapeTheGrid) {
  FocusWindow();
  Click(spot::kColonPair);
  // Locked fields: this typing must not reach the page.
  TypeInto(spot::kBaseTextField, QStringLiteral("bd"));
  // Shift+Tab from the first tab stop wraps round to the selected size item,
  // Down moves on to "768x768" and selects it.
  Click(spot::kOutputDirectoryField);
  X().Keys({"shift+Tab", "Down"});
  Click(spot::kGenerateButton);
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), Page(768, kOneHalfWidth)));

  // Two characters each: a cell of their width shows whether the typing arrived.
  Click(spot::kCustomSetting);
  TypeInto(spot::kBaseTextField, QStringLiteral("bd"));
  TypeInto(spot::kOddTextField, QStringLiteral("db"));
  Click(spot::kGenerateButton);
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), Page(768, kTwoHalfWidth)));
  ExpectOnlyPagesSeen(WorkingDirectory());
}

TEST_P(WindowTest, DirectoryChooserMakesATypedNewDirectoryThatGenerateWritesInto) {
  const QString made = TemporaryRoot() + QStringLiteral("/made by the chooser/pages");
  Click(spot::kFolderButton);
  // A new window may show before it has the keyboard: wait for it to get
  // it (from the manager), or give it, before typing into it.
  const QString chooser = X().WaitForWindow(QStringLiteral("^ディレクトリの選択$"));
  FocusOn(chooser);
  // The name field has the focus and all its text selected: typing replaces it.
  X().Type(made);
  X().Keys({"Return"});
  FocusOn(X().WaitForWindow(QStringLiteral("^確認$")));
  X().Keys({"alt+y"});
  X().WaitUntilClosed(chooser);
  // The directory is made once the chooser has closed.
  const QDeadlineTimer deadline(kDirectoryTimeoutMs);
  while (!QFileInfo(made).isDir() && !deadline.hasExpired()) QThread::msleep(kPollIntervalMs);
  EXPECT_TRUE(QFileInfo(made).isDir());

  Click(spot::kGenerateButton);
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(made, Page(512, kKana)));
  ExpectOnlyPagesSeen(made);
  ExpectOnlyPagesSeen(WorkingDirectory());
}

TEST_P(WindowTest, ThePreviewShowsThePageOneScreenPixelPerPagePixel) {
  Click(spot::kGenerateButton);
  QString path;
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), Page(512, kKana), &path));
  ExpectPreviewShowsPage(path);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& test) { return std::string(test.param.name); });

}  // namespace

}  // namespace kestrune::e2e
