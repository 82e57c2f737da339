/*
 * Checks the progress line's text: the count, the rate so far and the time the remaining pages
 * take at that rate. For 10 of 100 pages in 5 seconds that is 2.0 pages/s and 90 / 2 = 45 seconds
 * left.
 */
#include "batch/progress.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(Progress, TheLineSaysTheTimeLeftAtTheRateSoFar) {
  const struct {
    std::size_t done;
    std::size_t total;
    double seconds;
    const char* line;
  } cases[] = {
      {10, 100, 5.0, "10/100 pages, 2.0 pages/s, 0:45 left"},
      {1, 100000, 1.0, "1/100000 pages, 1.0 pages/s, 27:46:39 left"},
      {3, 4, 0.5, "3/4 pages, 6.0 pages/s, 0:00 left"},
      {0, 100, 2.0, "0/100 pages, 0.0 pages/s"},  // no rate yet
      {0, 100, 0.0, "0/100 pages, 0.0 pages/s"},
      {100, 100, 20.0, "100/100 pages, 5.0 pages/s"},  // done
  };
  for (const auto& row : cases) EXPECT_EQ(ProgressLine(row.done, row.total, "pages", row.seconds), row.line);
}

}  // namespace
}  // namespace kestrune
