#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "live_window.h"

namespace kestrune::e2e {

namespace {

// A start of kestrune with what Qt would read as its own options: the
// program reads no command line, and Qt's scaling stays off whatever the
// environment asks.
struct LaunchCase {
  const char* name;
  int dpi;
  QStringList arguments;
  std::vector<std::pair<const char*, const char*>> environment;
};

void PrintTo(const LaunchCase& launchCase, std::ostream* out) { *out << launchCase.name; }

class LaunchTest : public LiveWindowFixture, public testing::WithParamInterface<LaunchCase> {
 protected:
  void SetUp() override {
    QProcessEnvironment environment;
    for (const auto& [name, value] : GetParam().environment) {
      environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    Start({.screen = {WindowManager::None, GetParam().dpi},
           .arguments = GetParam().arguments,
           .extraEnvironment = environment});
  }
};

TEST_P(LaunchTest, TheWindowComesUpAsLaidOutAndGenerateWorks) {
  const WindowFacts facts = X().Facts(Window());
  // The position is expected unscaled at 96 and 120 dpi alike, while the size follows the font.
  EXPECT_EQ(facts.position, QPoint(192, 114));
  EXPECT_EQ(facts.size, Scaled(QSize(435, 363)));
  // A mirrored layout would show the page from its right edge.
  Click(spot::kGenerateButton);
  QString path;
  // A fatal failure inside ExpectNewPage returns only from that function; the macro ends the test
  // here too, before an empty path reaches the preview check. The 16 × 16 text holds for the 120
  // dpi case as well, as the page font's scale there is lround(1.25) = 1.
  ASSERT_NO_FATAL_FAILURE(ExpectNewPage(WorkingDirectory(), {512, {16, 16}}, &path));
  ExpectPreviewShowsPage(path);
}

INSTANTIATE_TEST_SUITE_P(QtsOwnOptions, LaunchTest,
                         testing::Values(LaunchCase{"Reverse", 96, {"-reverse"}, {}},
                                         LaunchCase{"OffscreenPlatform", 96, {"-platform", "offscreen"}, {}},
                                         LaunchCase{"OtherDisplay", 96, {"-display", ":9999"}, {}},
                                         LaunchCase{"Geometry", 96, {"-geometry", "300x200+40+40"}, {}},
                                         LaunchCase{"ScaleFactor", 96, {}, {{"QT_SCALE_FACTOR", "2"}}},
                                         LaunchCase{"ScreenScaleFactors", 96, {}, {{"QT_SCREEN_SCALE_FACTORS", "1.5"}}},
                                         LaunchCase{
                                             "HighDpiScalingAt120", 120, {}, {{"QT_ENABLE_HIGHDPI_SCALING", "1"}}}),
                         [](const testing::TestParamInfo<LaunchCase>& test) { return std::string(test.param.name); });

}  // namespace

}  // namespace kestrune::e2e
