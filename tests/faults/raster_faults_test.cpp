#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <limits>
#include <string>

#include "errors/error.h"
#include "errors/messages.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_raster.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

constexpr std::int32_t kAbsurd = std::numeric_limits<std::int32_t>::max();

// The error a step throws, empty when it throws none.
std::string OutOfMemoryText(const std::function<void()>& step) {
  try {
    step();
  } catch (const OutOfMemoryError& error) {
    return error.what();
  }
  return "";
}

// Every way a page raster is had refuses a size Qt will not allocate with
// the program's error, instead of handing back a null image to write into.
TEST(RasterFaults, ARasterThatCannotBeHadIsTheProgramsError) {
  const PageDrawing stamped({"ぬ", "め"}, PageFont(96));
  const PageDrawing drawn({"ぬ", "め"}, UnstampedGreyFont());
  ASSERT_TRUE(stamped.DrawsOnAnyThread());
  ASSERT_FALSE(drawn.DrawsOnAnyThread());
  RandomSource random(1);
  const PuzzlePlan plan = stamped.Plan(512, 512, random);
  const struct {
    const char* what;
    std::function<void()> step;
  } cases[] = {
      {"a raster", [] { AllocatePageRaster(kAbsurd, kAbsurd); }},
      {"the template and the page",
       [] {
         QImage pageBitmap;
         WhitePage(pageBitmap, kAbsurd, kAbsurd);
       }},
      {"a page of stamps", [&] { stamped.Compose(kAbsurd, kAbsurd, plan); }},
      {"a page drawn with the font", [&] { drawn.Compose(kAbsurd, kAbsurd, plan); }},
      {"a row strip as wide as the page", [&] { stamped.Compose(kAbsurd, 512, plan); }},
  };
  for (const auto& row : cases) EXPECT_EQ(OutOfMemoryText(row.step), messages::kOutOfMemory) << row.what;
}

}  // namespace
}  // namespace kestrune
