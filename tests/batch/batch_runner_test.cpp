#include "batch/batch_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace kestrune {
namespace {

// Records which thread did what with which page.
struct Record {
  std::mutex mutex;
  std::set<std::thread::id> drawThreads;
  std::set<std::thread::id> saveThreads;
  std::vector<std::size_t> saved;
};

PageWork RecordingWork(Record& record, bool drawOnAnyThread, std::size_t failingSave = SIZE_MAX) {
  return {
      [&record](std::size_t index) {
        const std::lock_guard lock(record.mutex);
        record.drawThreads.insert(std::this_thread::get_id());
        return std::make_unique<RasterPage>(QImage(1, 1 + static_cast<int>(index), QImage::Format_RGB32));
      },
      drawOnAnyThread,
      [&record, failingSave](std::size_t index, const PageSource& page) {
        if (index == failingSave) throw std::runtime_error("page " + std::to_string(index));
        // Each page reaches the save that belongs to it.
        if (page.Height() != 1 + static_cast<int>(index)) throw std::logic_error("wrong page");
        const std::lock_guard lock(record.mutex);
        record.saveThreads.insert(std::this_thread::get_id());
        record.saved.push_back(index);
      },
  };
}

TEST(RunPages, EveryPageIsSavedOnceOnWorkersAndDrawnWhereAllowed) {
  for (const bool anyThread : {true, false}) {
    Record record;
    RunPages(40, 4, RecordingWork(record, anyThread), [](std::size_t) {});
    std::sort(record.saved.begin(), record.saved.end());
    std::vector<std::size_t> all(40);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    EXPECT_EQ(record.saved, all) << anyThread;
    EXPECT_FALSE(record.saveThreads.contains(std::this_thread::get_id())) << anyThread;
    if (anyThread) {
      EXPECT_FALSE(record.drawThreads.contains(std::this_thread::get_id()));
    } else {
      EXPECT_EQ(record.drawThreads, std::set{std::this_thread::get_id()});
    }
  }
}

TEST(RunPages, TheFirstFailureStopsTheWorkAndIsRethrown) {
  for (const bool anyThread : {true, false}) {
    Record record;
    try {
      RunPages(100, 1, RecordingWork(record, anyThread, 3), [](std::size_t) {});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "page 3") << anyThread;
    }
    // One worker takes the pages in order and stops at the failing one.
    EXPECT_EQ(record.saved, (std::vector<std::size_t>{0, 1, 2})) << anyThread;
  }
}

TEST(RunPages, ProgressCountsUpToAllPagesOnTheCallingThread) {
  Record record;
  std::vector<std::size_t> reported;
  std::set<std::thread::id> reportThreads;
  RunPages(25, 3, RecordingWork(record, true), [&](std::size_t done) {
    reported.push_back(done);
    reportThreads.insert(std::this_thread::get_id());
  });
  ASSERT_FALSE(reported.empty());
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_EQ(reported.back(), 25u);
  EXPECT_EQ(reportThreads, std::set{std::this_thread::get_id()});
}

}  // namespace
}  // namespace kestrune
