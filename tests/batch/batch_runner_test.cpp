#include "batch/batch_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

PageWork RecordingWork(Record& record, bool drawsOnAnyThread, std::size_t failingSave = SIZE_MAX) {
  return {
      [&record](std::size_t index) {
        const std::lock_guard lock(record.mutex);
        record.drawThreads.insert(std::this_thread::get_id());
        return std::make_unique<RasterPage>(QImage(1, 1 + static_cast<int>(index), QImage::Format_RGB32));
      },
      drawsOnAnyThread,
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

void NoProgress(std::size_t) {}
bool NeverStop() { return false; }

// The pages a run says it saved, from its record.
std::vector<std::size_t> SavedPages(const PagesMade& made) {
  std::vector<std::size_t> saved;
  for (std::size_t index = 0; index < made.started; ++index) {
    if (!std::binary_search(made.unsaved.begin(), made.unsaved.end(), index)) saved.push_back(index);
  }
  return saved;
}

TEST(RunPages, EveryPageIsSavedOnceOnWorkersAndDrawnWhereAllowed) {
  for (const bool anyThread : {true, false}) {
    Record record;
    const PagesMade made = RunPages(40, 4, RecordingWork(record, anyThread), NoProgress, NeverStop);
    EXPECT_FALSE(made.failure);
    std::sort(record.saved.begin(), record.saved.end());
    std::vector<std::size_t> all(40);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    EXPECT_EQ(record.saved, all) << anyThread;
    EXPECT_EQ(SavedPages(made), all) << anyThread;
    EXPECT_FALSE(record.saveThreads.contains(std::this_thread::get_id())) << anyThread;
    if (anyThread) {
      EXPECT_FALSE(record.drawThreads.contains(std::this_thread::get_id()));
    } else {
      EXPECT_EQ(record.drawThreads, std::set{std::this_thread::get_id()});
    }
  }
}

TEST(RunPages, TheFirstFailureStopsTheWorkAndIsHandedBack) {
  for (const bool anyThread : {true, false}) {
    Record record;
    const PagesMade made = RunPages(100, 1, RecordingWork(record, anyThread, 3), NoProgress, NeverStop);
    try {
      ASSERT_TRUE(made.failure) << anyThread;
      std::rethrow_exception(made.failure);
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "page 3") << anyThread;
    }
    // One worker takes the pages in order and stops at the failing one.
    EXPECT_EQ(record.saved, (std::vector<std::size_t>{0, 1, 2})) << anyThread;
    EXPECT_EQ(SavedPages(made), record.saved) << anyThread;
  }
}

// Each page is saved or counted unsaved, never both, never twice: what the
// key is written from.
TEST(RunPages, AFailureAmongSeveralWorkersLeavesARecordOfExactlyThePagesSaved) {
  for (const bool anyThread : {true, false}) {
    Record record;
    const PagesMade made = RunPages(200, 4, RecordingWork(record, anyThread, 57), NoProgress, NeverStop);
    EXPECT_TRUE(made.failure) << anyThread;
    std::sort(record.saved.begin(), record.saved.end());
    EXPECT_EQ(SavedPages(made), record.saved) << anyThread;
    EXPECT_TRUE(std::binary_search(made.unsaved.begin(), made.unsaved.end(), 57u)) << anyThread;
    EXPECT_EQ(made.SavedCount(), record.saved.size()) << anyThread;
  }
}

// A stop request ends the run early: no page is started after it is seen,
// the pages in hand are finished, and the record says which were saved.
TEST(RunPages, AStopRequestEndsTheRunWithThePagesInHandSaved) {
  for (const bool anyThread : {true, false}) {
    Record record;
    std::atomic<bool> stop{false};
    const PageWork recording = RecordingWork(record, anyThread);
    const PageWork work{recording.draw, recording.drawsOnAnyThread, [&](std::size_t index, const PageSource& page) {
                          recording.save(index, page);
                          if (index == 20) stop = true;
                        }};
    const PagesMade made = RunPages(100000, 3, work, NoProgress, [&stop] { return stop.load(); });
    EXPECT_FALSE(made.failure) << anyThread;
    std::sort(record.saved.begin(), record.saved.end());
    EXPECT_EQ(SavedPages(made), record.saved) << anyThread;
    EXPECT_GT(made.SavedCount(), 20u) << anyThread;
    // Only the pages the workers and the queue held then, give or take one
    // being drawn: nowhere near all of them.
    EXPECT_LT(made.started, 60u) << anyThread;
  }
}

TEST(RunPages, ProgressCountsUpToAllPagesOnTheCallingThread) {
  Record record;
  std::vector<std::size_t> reported;
  std::set<std::thread::id> reportThreads;
  const PagesMade made = RunPages(
      25, 3, RecordingWork(record, true),
      [&](std::size_t done) {
        reported.push_back(done);
        reportThreads.insert(std::this_thread::get_id());
      },
      NeverStop);
  EXPECT_EQ(made.SavedCount(), 25u);
  ASSERT_FALSE(reported.empty());
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_EQ(reported.back(), 25u);
  EXPECT_EQ(reportThreads, std::set{std::this_thread::get_id()});
}

}  // namespace
}  // namespace kestrune
