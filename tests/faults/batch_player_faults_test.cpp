// The player's index.html is made like the pages: in the folder held open
// from the start, and what a kill leaves of it is removed by the next run.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "batch_fault_fixture.h"

namespace kestrune {
namespace {

using test::Entries;
using test::ReadAll;

constexpr int kTimeoutMs = 120'000;

// The folder's name given to a link to another folder while pages are being
// made: the player goes with the pages, into the folder the run holds.
TEST_F(BatchFaultsTest, ThePlayerGoesWhereThePagesGoWhenTheFolderIsSwappedMidRun) {
  QTemporaryDir directory;
  const QString play = directory.filePath("play");
  const QString moved = directory.filePath("moved");
  const QString elsewhere = directory.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkdir(elsewhere));
  QProcess process;
  program.Prepare(process,
                  {{"--html", play, "--count", "300", "--size", "1024", "--jobs", "1", "--quiet"}, out.path()});
  process.start();
  for (int wait = 0; wait < 2000 && Entries(play).isEmpty(); ++wait) QThread::msleep(5);
  ASSERT_FALSE(Entries(play).isEmpty()) << "no page appeared";
  ASSERT_TRUE(QDir().rename(play, moved));
  ASSERT_TRUE(QFile::link(elsewhere, play));
  const Finished run = WaitForEnd(process, kTimeoutMs);
  ASSERT_TRUE(run.normalExit);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(Entries(elsewhere).isEmpty()) << Entries(elsewhere).join(' ').toStdString();
  const QStringList held = Entries(moved);
  EXPECT_EQ(held.size(), 301);
  EXPECT_TRUE(held.contains("index.html"));
  EXPECT_TRUE(ReadAll(moved + "/index.html").contains("kestrune"));
}

// Killed while index.html is named (strace kills it at that rename): the
// empty placeholder and the temporary file it leaves are removed by the next
// run into the folder, which then makes its own player.
TEST_F(BatchFaultsTest, WhatAKillWhileThePlayerIsNamedLeavesTheNextRunRemoves) {
  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) GTEST_SKIP() << "no strace here";
  QTemporaryDir directory;
  const QString play = directory.filePath("play");
  // With --overwrite the pages are linked into place and only index.html is
  // renamed over its placeholder.
  QProcess killed;
  program.Prepare(killed, {{"--html", play, "--count", "2", "--overwrite", "--quiet"}, out.path()});
  const QString batch = killed.program();
  killed.setProgram(strace);
  killed.setArguments(
      QStringList{"-f", "-o", "/dev/null", "-e", "inject=rename,renameat,renameat2:signal=SIGKILL:when=1", batch} +
      killed.arguments());
  killed.start();
  ASSERT_TRUE(killed.waitForFinished(kTimeoutMs));
  const QStringList left = Entries(play);
  ASSERT_TRUE(left.contains("index.html")) << left.join(' ').toStdString();
  ASSERT_EQ(ReadAll(play + "/index.html"), "") << "the kill came after the player was named";
  ASSERT_EQ(PageFiles(play).size(), 2);
  ASSERT_EQ(left.filter("index.html.kestrune-").size(), 1) << left.join(' ').toStdString();

  const Finished next = Run({"--html", play, "--count", "2", "--quiet"});
  ASSERT_TRUE(next.normalExit);
  EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
  const QStringList after = Entries(play);
  EXPECT_TRUE(after.filter(".kestrune-").isEmpty()) << after.join(' ').toStdString();
  EXPECT_EQ(PageFiles(play).size(), 4);  // a second of its own beside the first run's
  EXPECT_TRUE(ReadAll(play + "/index.html").contains("kestrune"));
}

}  // namespace
}  // namespace kestrune
