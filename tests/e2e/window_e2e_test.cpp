#include <gtest/gtest.h>

#include <QFileInfo>

#include "live_window.h"

namespace kestrune::e2e {

namespace {

// What the texts measure in the page font, Unifont at 16 pixels: a kana is a
// full-width cell, an ASCII character half of it.
constexpr QSize kKana{16, 16};
constexpr QSize kOneHalfWidth{8, 16};
constexpr QSize kTwoHalfWidth{16, 16};

}  // namespace

TEST_F(LiveWindowTest, WindowStandsWhereStoredWithAFixedScaledClientArea) {
  const WindowFacts facts = X().Facts(Window());
  const QSize client = Scaled(QSize(435, 363));
  EXPECT_EQ(facts.size, client);
  // Minimum and maximum size equal: a window manager offers no resizing.
  EXPECT_EQ(facts.minimumSize, client);
  EXPECT_EQ(facts.maximumSize, client);
  // The stored position, not scaled.
  EXPECT_EQ(facts.position, QPoint(192, 114));
}

TEST_F(LiveWindowTest, GeneratePressedByKeyboardAndByMouseWritesAPageEach) {
  // On first activation the focus is in the output directory field; the
  // checked glyph pair is the next tab stop, "Generate" the one after.
  FocusWindow();
  X().Keys({"Tab", "Tab", "space"});
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), {512, kKana}));

  Click(spot::kGenerateButton);
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), {512, kKana}));
  ExpectOnlyPagesSeen(WorkingDirectory());
}

TEST_F(LiveWindowTest, ChosenAndCustomGlyphPairsShapeTheGrid) {
  FocusWindow();
  Click(spot::kColonPair);
  // Locked fields: this typing must not reach the page.
  TypeInto(spot::kBaseTextField, QStringLiteral("bd"));
  // Shift+Tab from the first tab stop wraps round to the selected size item,
  // Down moves on to "768x768" and selects it.
  Click(spot::kOutputDirectoryField);
  X().Keys({"shift+Tab", "Down"});
  Click(spot::kGenerateButton);
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), {768, kOneHalfWidth}));

  // Two characters each: a cell of their width shows whether the typing arrived.
  Click(spot::kCustomSetting);
  TypeInto(spot::kBaseTextField, QStringLiteral("bd"));
  TypeInto(spot::kOddTextField, QStringLiteral("db"));
  Click(spot::kGenerateButton);
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), {768, kTwoHalfWidth}));
  ExpectOnlyPagesSeen(WorkingDirectory());
}

TEST_F(LiveWindowTest, DirectoryChooserMakesATypedNewDirectoryThatGenerateWritesInto) {
  const QString made = TemporaryRoot() + QStringLiteral("/made by the chooser/pages");
  Click(spot::kFolderButton);
  // With no window manager a new window may show before it has the keyboard:
  // give it the focus, as a click would, before typing into it.
  X().Focus(X().WaitForWindow(QStringLiteral("^ディレクトリの選択$")));
  // The name field has the focus and all its text selected: typing replaces it.
  X().Type(made);
  X().Keys({"Return"});
  X().Focus(X().WaitForWindow(QStringLiteral("^確認$")));
  X().Keys({"alt+y"});
  X().WaitUntilGone(QStringLiteral("^ディレクトリの選択$"));
  EXPECT_TRUE(QFileInfo(made).isDir());

  Click(spot::kGenerateButton);
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(made, {512, kKana}));
  ExpectOnlyPagesSeen(made);
  ExpectOnlyPagesSeen(WorkingDirectory());
}

}  // namespace kestrune::e2e
