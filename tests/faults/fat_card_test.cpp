// kestrune-batch on a FAT32 file system mounted through FUSE, as cards and
// phones are: no nameless files, no rename that keeps a name, no hard links.
// Every page and the key are saved whole all the same, and what runs killed
// on the way leave is gone after the next run.
#include <gtest/gtest.h>

#include <sys/vfs.h>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <csignal>

#include "batch_fault_fixture.h"
#include "fat_mount.h"

namespace kestrune {
namespace {

using test::Entries;

constexpr int kRunTimeoutMs = 120'000;

class FatCardTest : public BatchFaultsTest {
 protected:
  void SetUp() override {
    if (!QFileInfo::exists("/dev/fuse")) GTEST_SKIP() << "no /dev/fuse";
    for (const char* tool : {"fusefat", "mkfs.vfat", "fusermount"}) {
      if (Tool(tool).isEmpty()) GTEST_SKIP() << "no " << tool << " (packages fusefat, dosfstools)";
    }
    card.emplace();
    ASSERT_TRUE(card->Mounted()) << "fusefat did not mount the image";
  }

  // The bytes of each page in `directory`, in page order.
  static std::vector<QByteArray> PagesInOrder(const QString& directory) {
    std::vector<QByteArray> pages;
    for (const QString& page : PageFiles(directory)) pages.push_back(test::ReadAll(QDir(directory).filePath(page)));
    return pages;
  }

  // What is in `directory` besides whole pages of `size` and the key:
  // temporaries, placeholders, half-written pages.
  static QStringList Strays(const QString& directory, int size) {
    QStringList strays;
    for (const QString& entry : Entries(directory)) {
      if (entry == "key.csv") continue;
      const QImage page(QDir(directory).filePath(entry), "JPEG");
      if (!QRegularExpression("^kestrune\\d{10}(-\\d{4})?\\.jpg$").match(entry).hasMatch() ||
          page.size() != QSize(size, size)) {
        strays << entry;
      }
    }
    return strays;
  }

  std::optional<FatMount> card;
};

TEST_F(FatCardTest, EveryPageAndTheKeyAreSavedWholeWithNothingLeftBeside) {
  const QString batch = card->Path() + "/b1";
  const QStringList arguments{"--count", "20", "--size", "512", "--seed", "7"};
  const Finished run = Run(arguments + QStringList{"--out", batch, "--key", batch + "/key.csv"});
  ASSERT_TRUE(run.normalExit) << run.err.toStdString();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");

  // The same pages where the test's temporary directory is, a file system with nameless files.
  const Finished onNative = Run(arguments + QStringList{"--out", out.path()});
  ASSERT_EQ(onNative.exitCode, 0) << onNative.err.toStdString();
  const std::vector<QByteArray> pages = PagesInOrder(batch);
  ASSERT_EQ(pages.size(), 20u);
  EXPECT_TRUE(pages == PagesInOrder(out.path())) << "a page differs from the same seed's there";
  ExpectedPages expected;
  const std::set<QString> listed = CheckKeyAgainstPages(test::ReadAll(batch + "/key.csv"), batch, expected);
  EXPECT_EQ(listed.size(), 20u);
  EXPECT_EQ(Strays(batch, 512), QStringList());
  EXPECT_EQ(Entries(batch).size(), 21);
}

// Runs into one directory under one key name, each killed at a moment of its
// own; then one that ends. Each run's start removes what the runs before it
// left, so at the end there are only whole pages and a key for the last run.
// The card shows every file as its mounter's, root's or a user's alike, so
// this holds for whoever runs it.
TEST_F(FatCardTest, WhatKilledRunsLeaveIsRemovedByTheNextRun) {
  const QString batch = card->Path() + "/b1";
  const QString key = batch + "/key.csv";
  const QStringList arguments{"--count", "20", "--size", "512", "--jobs", "2", "--out", batch, "--key", key};
  const quint32 seed = QRandomGenerator::global()->generate();
  SCOPED_TRACE("kill moments from seed " + std::to_string(seed));
  QRandomGenerator moments(seed);
  bool strayLeft = false;
  for (int kill = 0; kill < 20; ++kill) {
    QProcess run;
    program.Prepare(run, {arguments});
    run.start();
    ASSERT_TRUE(run.waitForStarted());
    // The moment is counted from its first temporary file, however long the start takes.
    const auto writing = [&] {
      const QStringList entries = Entries(batch);
      return std::any_of(entries.begin(), entries.end(), [](const QString& e) { return e.contains(".kestrune-"); });
    };
    bool finished = false;
    for (int poll = 0; poll < 5000 && !finished && !writing(); ++poll) finished = run.waitForFinished(2);
    if (finished || run.waitForFinished(moments.bounded(0, 150))) {
      // Done before its moment: its key is a whole one, which the next run would not replace.
      QFile::remove(key);
      continue;
    }
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(kRunTimeoutMs));
    strayLeft = strayLeft || !Strays(batch, 512).isEmpty();
  }
  // A new second: the last run's names are not those of a killed run.
  QThread::msleep(1100);
  const Finished last = Run(arguments);
  ASSERT_TRUE(last.normalExit) << last.err.toStdString();
  EXPECT_EQ(last.exitCode, 0) << last.err.toStdString();
  EXPECT_EQ(Strays(batch, 512), QStringList());
  ExpectedPages expected;
  EXPECT_EQ(CheckKeyAgainstPages(test::ReadAll(key), batch, expected).size(), 20u);
  EXPECT_TRUE(strayLeft) << "no kill left anything to remove";
}

}  // namespace
}  // namespace kestrune
