// The built kestrune-batch program, run as a user runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>

#include "batch/batch_messages.h"
#include "batch/tier_order.h"
#include "cli/usage_messages.h"
#include "files/file_messages.h"
#include "lookalike/character_sets.h"
#include "lookalike/difficulty.h"
#include "lookalike/pair_list.h"
#include "puzzle/page_font.h"
#include "puzzle/random_source.h"
#include "support/batch_process.h"
#include "support/files.h"

namespace kestrune {
namespace {

using test::BatchRun;

// Runs the built program as a child process and judges it by exit code, both output streams and
// the files it leaves. GoogleTest builds a new fixture object for each test, so no file made by
// one test is seen by the next.
class BatchProgramTest : public testing::Test {
 protected:
  test::BatchProgram program;
  // The child's current directory: relative names in the arguments, such as key.csv, resolve here
  // and not where the test itself was started.
  QTemporaryDir workingDirectory;

  BatchRun Run(const QStringList& arguments) const { return program.Run({arguments, workingDirectory.path()}); }

  // Callers index the result and pair it with page counters, so they depend on the names coming
  // back sorted.
  static QStringList Written(const QString& directory) { return test::Entries(directory); }
};

// The rows share one output directory and one key name, so the two checks after the loop cover all
// of them at once.
TEST_F(BatchProgramTest, BadArgumentsWriteNothingAndExitWithTwo) {
  QTemporaryDir out;
  const struct {
    QStringList arguments;
    std::string message;
  } cases[] = {
      {{"--size", "8193"}, usage_messages::BadSize("8193")},
      {{"--count", "0"}, usage_messages::BadCount("0")},
      {{"--pair", "xy"}, usage_messages::UnknownPair("xy")},
      {{"--base", "O"}, usage_messages::BaseWithoutOdd()},
      {{"--pdf", "sheets.pdf", "--paper", "b5"}, usage_messages::BadPaper("b5")},
      {{"--title", "Drill"}, usage_messages::TitleWithoutPdfOrHtml()},
  };
  for (const auto& row : cases) {
    // A usable --out and --key come before the bad argument, so a program that acted on arguments
    // as it read them would leave a file behind.
    const BatchRun run = Run(QStringList{"--out", out.path(), "--key", "key.csv"} + row.arguments);
    EXPECT_EQ(run.exitCode, 2) << row.message;
    // The whole text is compared, not just searched for the message, so an extra line on standard
    // error fails the row too.
    EXPECT_EQ(run.err.toStdString(), "kestrune-batch: " + row.message + "\n" + usage_messages::SeeHelp() + "\n");
    EXPECT_TRUE(run.out.isEmpty());
  }
  EXPECT_TRUE(Written(out.path()).isEmpty());
  EXPECT_TRUE(Written(workingDirectory.path()).isEmpty());
}

// Unlike the --out directory, the key's missing parents are not made. ENOENT is the reason the
// message must carry, and the exit code is that of a bad argument.
TEST_F(BatchProgramTest, AKeyThatCannotBeWrittenStopsTheBatchBeforeAnyPage) {
  const BatchRun run = Run({"--count", "3", "--key", "no/such/key.csv"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.toStdString(),
            "kestrune-batch: " + file_messages::UnusableOutput(OutputFileRole::Key, "no/such/key.csv", ENOENT) + "\n" +
                usage_messages::SeeHelp() + "\n");
  EXPECT_TRUE(Written(workingDirectory.path()).isEmpty());
}

// --out names a directory that need not exist yet: it is made with its
// parents, and a key inside it is fine; but only once every argument has
// passed, so a bad one leaves nothing behind.
TEST_F(BatchProgramTest, AMissingOutputDirectoryIsMadeWithItsParentsOnceEveryArgumentIsGood) {
  // Serves twice: as the path that is not a directory in two rows, and as the one entry that must
  // remain after a failing row.
  ASSERT_TRUE(test::WriteAll(workingDirectory.filePath("plain-file"), "x"));
  const struct {
    const char* what;
    QStringList arguments;
    int exitCode;
    std::string message;  // empty: made
  } cases[] = {
      {"made, the key inside", {"--out", "psp/pages", "--key", "psp/pages/key.csv"}, 0, ""},
      {"made, the key in a parent it makes", {"--out", "psp/pages", "--key", "psp/key.csv"}, 0, ""},
      {"a regular file", {"--out", "plain-file"}, 2, file_messages::NotADirectory("plain-file")},
      {"under a regular file",
       {"--out", "plain-file/pages"},
       2,
       file_messages::CannotCreateDirectory("plain-file/pages", ENOTDIR)},
      {"refused by the system",
       {"--out", "/proc/1/pages"},
       2,
       file_messages::CannotCreateDirectory("/proc/1/pages", EPERM)},
      {"a bad argument after it", {"--out", "psp/pages", "--size", "8193"}, 2, usage_messages::BadSize("8193")},
      {"a key beside it in no directory",
       {"--out", "psp/pages", "--key", "other/key.csv"},
       2,
       file_messages::UnusableOutput(OutputFileRole::Key, "other/key.csv", ENOENT)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // The rows that succeed make psp. Without this the next row would find its directory already
    // there, and the failing rows could not expect plain-file alone.
    QDir(workingDirectory.filePath("psp")).removeRecursively();
    const BatchRun run = Run(row.arguments);
    EXPECT_EQ(run.exitCode, row.exitCode);
    if (row.message.empty()) {
      EXPECT_EQ(run.err, "");
      // No row gives --count, so one page is expected.
      EXPECT_EQ(Written(workingDirectory.filePath("psp/pages")).filter(".jpg").size(), 1);
      // Index 3 is the value after --key. Both rows with an empty message have four arguments in
      // that order, and a new one must keep it.
      EXPECT_TRUE(QFileInfo::exists(workingDirectory.filePath(row.arguments[3])));
    } else {
      EXPECT_EQ(run.err.toStdString(), "kestrune-batch: " + row.message + "\n" + usage_messages::SeeHelp() + "\n");
      // Also holds for the rows whose --out is good but whose other argument is not: psp must not
      // have been made.
      EXPECT_EQ(Written(workingDirectory.path()), QStringList{"plain-file"});
    }
  }
}

TEST_F(BatchProgramTest, SameSeedGivesTheSameBytesWhateverTheJobs) {
  QTemporaryDir one;
  QTemporaryDir four;
  // "--key -" sends the key to standard output, so it can be compared without reading a file, and
  // the output directories hold only pages.
  const QStringList batch{"--count", "8", "--size", "768", "--pair", "ro-kiri", "--seed", "31337", "--key", "-"};
  const BatchRun serial = Run(batch + QStringList{"--jobs", "1", "--out", one.path()});
  const BatchRun parallel = Run(batch + QStringList{"--jobs", "4", "--out", four.path()});
  ASSERT_EQ(serial.exitCode, 0) << serial.err.toStdString();
  ASSERT_EQ(parallel.exitCode, 0) << parallel.err.toStdString();
  // Not a terminal: no progress, nothing at all on standard error.
  EXPECT_TRUE(serial.err.isEmpty()) << serial.err.toStdString();
  EXPECT_TRUE(parallel.err.isEmpty()) << parallel.err.toStdString();

  // The names carry the start time, which may differ between the runs; the
  // counters put the pages in the same order.
  const QStringList serialPages = Written(one.path());
  const QStringList parallelPages = Written(four.path());
  // Both sizes are fatal checks because the loop below indexes the two lists side by side.
  ASSERT_EQ(serialPages.size(), 8);
  ASSERT_EQ(parallelPages.size(), 8);
  for (qsizetype i = 0; i < serialPages.size(); ++i) {
    // The counter starts at 1 and is padded to four digits: i = 0 must end in "-0001.jpg".
    EXPECT_TRUE(serialPages[i].endsWith(QStringLiteral("-%1.jpg").arg(i + 1, 4, 10, QChar(u'0'))));
    QFile a(one.filePath(serialPages[i]));
    QFile b(four.filePath(parallelPages[i]));
    // Two files that failed to open would both read as empty and compare equal, so opening them is
    // a fatal check.
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll()) << serialPages[i].toStdString();
  }

  // The key on standard output: its first page's odd cell is one draw from the seed.
  const QStringList lines = QString::fromUtf8(serial.out).split("\r\n");
  ASSERT_EQ(lines.size(), 10);  // header, 8 pages, the empty rest after the last line end
  // Fields used here: 0 is the page's file name, 4 and 5 the grid's columns and rows, 6 the odd
  // cell's index and 11 the seed.
  const QStringList first = lines[1].split(u',');
  EXPECT_EQ(first[0], serialPages[0]);
  EXPECT_EQ(first[11], "31337");
  RandomSource random(31337);
  // The draw is bounded by the number of cells. With a named pair the first page uses the seed's
  // first draw; pages made by --difficulty use their second, as the test for those shows.
  EXPECT_EQ(first[6].toUInt(), random.Draw(first[4].toUInt() * first[5].toUInt()));
  const QString parallelKey = QString::fromUtf8(parallel.out);
  // Drops the header line and cuts the name with its ten digits, which may differ by a second
  // between the runs. The counters and all other fields stay and must match.
  EXPECT_EQ(parallelKey.section("\r\n", 1).remove(QRegularExpression("kestrune\\d{10}")),
            QString::fromUtf8(serial.out).section("\r\n", 1).remove(QRegularExpression("kestrune\\d{10}")));
}

// A single page carries no counter: its name is the prefix and ten digits, without the "-0001"
// that a batch of several adds.
TEST_F(BatchProgramTest, OnePageGetsTheWindowsNameInTheCurrentDirectory) {
  const BatchRun run = Run({"--key", "key.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList written = Written(workingDirectory.path());
  ASSERT_EQ(written.size(), 2);
  // The page sorts before the key because "kes" comes before "key", so index 0 is the page.
  EXPECT_TRUE(QRegularExpression("^kestrune\\d{10}\\.jpg$").match(written[0]).hasMatch()) << written[0].toStdString();
  EXPECT_EQ(written[1].toStdString(), "key.csv");
  // 512 is the size when --size is not given. An unreadable JPEG would give a null image of size 0
  // by 0 and fail here too.
  EXPECT_EQ(QImage(workingDirectory.filePath(written[0]), "JPEG").size(), QSize(512, 512));
}

// What a killed batch left under the names of this batch's --name is
// removed at the start; another name's is not this batch's to remove.
TEST_F(BatchProgramTest, AKilledRunsLeftoversUnderItsNameAreRemoved) {
  // A page name with a further suffix, as an unfinished write leaves it. The two names differ only
  // in the part that --name sets.
  const QString ours = "drill1225000000-0001.jpg.kestrune-ABCDEF";
  const QString theirs = "kestrune1225000000-0001.jpg.kestrune-ABCDEF";
  for (const QString& name : {ours, theirs}) ASSERT_TRUE(test::WriteAll(workingDirectory.filePath(name), "part"));
  const BatchRun run = Run({"--name", "drill", "--count", "2", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList written = Written(workingDirectory.path());
  EXPECT_FALSE(written.contains(ours));
  EXPECT_TRUE(written.contains(theirs));
  // The other name's leftover and the two new pages.
  EXPECT_EQ(written.size(), 3);
}

// "~/" after '=' reaches the program unexpanded: the folder it makes, or the
// file it names, is said plainly before the batch goes on; --quiet says nothing.
TEST_F(BatchProgramTest, AnUnexpandedHomeIsSaidWithTheFolderItMakes) {
  const QString here = workingDirectory.path();
  // The key's folder '~' does not exist beforehand: it is made as the parent of the --out folder,
  // which is why the key can be written.
  const BatchRun run = Run({"--out=~/pages", "--key=~/key.csv", "--count", "2"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "kestrune-batch: --out '~/pages' makes the folder '" + here +
                         "/~/pages', in a folder named '~' here, not in your home: the shell expands ~ only at the "
                         "start of a word (write --out ~/pages)\n"
                         "kestrune-batch: --key '~/key.csv' is the file '" +
                         here +
                         "/~/key.csv', in a folder named '~' here, not in your home: the shell expands ~ only at the "
                         "start of a word (write --key ~/key.csv)\n");
  // The folder is literally named '~' and lies under the working directory, as the message says.
  EXPECT_EQ(Written(here + "/~/pages").size(), 2);
  EXPECT_TRUE(QFileInfo::exists(here + "/~/key.csv"));

  // The same kind of path as above, so the silence can come only from --quiet.
  const BatchRun quiet = Run({"--out=~/quiet", "--count", "1", "--quiet"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
  // A ~ that is not a home's is nobody's business.
  const BatchRun named = Run({"--out=a~/b", "--count", "1"});
  // This run has no --quiet: the tilde stands inside a name, where no shell would expand it, so
  // there is nothing to say.
  EXPECT_EQ(named.err, "");
}

// Progress shows on a terminal by default; --quiet silences it, --progress
// shows it wherever standard error goes.
TEST_F(BatchProgramTest, ProgressShowsOnATerminalOrWhereAsked) {
  const struct {
    QStringList arguments;
    bool onTerminal;
    // Fragments, not whole lines, since the rate printed between them varies from run to run.
    // Sheet totals exceed the page counts: 9 pages give 11 sheets, and 3 give 4.
    std::vector<const char*> shown;
    std::vector<const char*> notShown;
  } cases[] = {
      {{"--count", "3", "--seed", "1"}, true, {"3/3 pages, ", " pages/s"}, {"sheets"}},
      {{"--count", "9", "--seed", "1", "--pdf", "sheets.pdf"}, true, {"11/11 sheets, ", " sheets/s"}, {"pages"}},
      {{"--count", "3", "--seed", "1", "--pdf", "both.pdf", "--out", "."}, true, {"3/3 pages, ", "4/4 sheets, "}, {}},
      {{"--count", "3", "--seed", "1", "--pdf", "both.pdf", "--out", ".", "--quiet"}, true, {}, {"pages", "sheets"}},
      {{"--count", "3", "--seed", "1"}, false, {}, {"pages"}},
      {{"--count", "3", "--seed", "1", "--pdf", "both.pdf", "--out", ".", "--progress"},
       false,
       {"3/3 pages, ", "4/4 sheets, "},
       {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.arguments.join(' ').toStdString() + (row.onTerminal ? " on a terminal" : " into a file"));
    // A directory each: runs in the same second would share page names.
    const QTemporaryDir directory;
    // Opens the controlling side of a pseudo-terminal. O_NOCTTY keeps it from becoming the test
    // process's own controlling terminal.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    // The other side cannot be opened until it is unlocked, so this has to come before the child
    // starts.
    ASSERT_EQ(unlockpt(terminal), 0);
    // The child gets the terminal by its path, just as it gets a plain file, so one call below
    // serves both kinds of row.
    const QString errorFile = row.onTerminal ? QString::fromLocal8Bit(ptsname(terminal)) : directory.filePath("err");
    QProcess process;
    program.Prepare(process, {row.arguments, directory.path()});
    process.setStandardErrorFile(errorFile);
    process.start();
    // Nothing reads the terminal until the program has ended, so what a row prints has to fit in
    // the terminal's buffer.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0);
    QByteArray shown;
    char buffer[256];
    pollfd ready{terminal, POLLIN, 0};
    // Reads what the terminal still holds. The loop ends after 200 ms without data, or when read
    // fails, as it can once the child's side is closed.
    while (poll(&ready, 1, 200) > 0) {
      const ssize_t got = read(terminal, buffer, sizeof buffer);
      if (got <= 0) break;
      shown.append(buffer, got);
    }
    close(terminal);
    // In these rows nothing was written to the terminal; the text is in the file.
    if (!row.onTerminal) shown = test::ReadAll(errorFile);
    for (const char* text : row.shown) EXPECT_TRUE(shown.contains(text)) << text << " in " << shown.toStdString();
    for (const char* text : row.notShown) EXPECT_FALSE(shown.contains(text)) << text << " in " << shown.toStdString();
  }
}

// Standard error holds the program's own words: Qt's warnings, such as the
// one about a runtime directory open to others, are not passed on.
TEST_F(BatchProgramTest, QtSaysNothingOfItsOwn) {
  QTemporaryDir runtime;
  // QTemporaryDir makes a directory for its owner alone. Opening it to others for reading and
  // entering is what provokes Qt's warning about XDG_RUNTIME_DIR.
  ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                        QFileDevice::ExeOther));
  QTemporaryDir out;
  const BatchRun run =
      program.Run({{"--out", out.path()}, workingDirectory.path(), {}, {"XDG_RUNTIME_DIR=" + runtime.path()}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  // The page shows that the run did its work, so the empty standard error is not that of a program
  // that did nothing.
  EXPECT_EQ(Written(out.path()).size(), 1);
}

TEST_F(BatchProgramTest, VersionAndHelp) {
  const BatchRun version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "kestrune-batch 1.0\n");
  const BatchRun help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith("Usage: kestrune-batch [options]\n"));
  // The leading line break and two spaces tie each option to the start of its own line, so a
  // mention inside another option's text does not count.
  for (const char* option : {"\n  --list-pairs ", "\n  --from SET ", "\n  --top N ", "\n  --difficulty D ",
                             "\n  --pdf FILE ", "\n  --title TEXT ", "\n  --no-answer-sheets", "\n  --paper P "}) {
    EXPECT_TRUE(help.out.contains(option)) << option;
  }
  // Without arguments the program would write a page here, so an empty directory shows that both
  // options end the run first.
  EXPECT_TRUE(Written(workingDirectory.path()).isEmpty());
}

TEST_F(BatchProgramTest, ListPairsPrintsTheClosestPairsAndMakesNoPage) {
  // Six kana make 15 pairs, three half-width latin characters 3 more.
  const QString characters = "ぬめ ばぱ\nはほI1l";
  // The file holds a space and a line break between characters; the pair counts below leave them
  // out.
  ASSERT_TRUE(test::WriteAll(workingDirectory.filePath("chars.txt"), characters.toUtf8()));
  const struct {
    QStringList arguments;
    std::vector<char32_t> characters;
    std::size_t top;
    // The nine characters would make 36 pairs if all were compared, but only those of one width
    // are: 15 + 3 = 18, and the header makes 19. The last row gives neither --from nor --top and
    // expects hiragana and ten pairs.
    qsizetype lines;  // the header's included
  } cases[] = {
      {{"--list-pairs", "--from", "@chars.txt", "--top", "4"}, CharactersOf(characters), 4, 5},
      {{"--list-pairs", "--from", "@chars.txt", "--top", "1000"}, CharactersOf(characters), 1000, 19},
      {{"--list-pairs"}, CharacterSetNamed("hiragana")->Characters(), 10, 11},
  };
  for (const auto& row : cases) {
    const BatchRun run = Run(row.arguments);
    const std::string name = row.arguments.join(' ').toStdString();
    EXPECT_EQ(run.exitCode, 0) << name;
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // The expected list comes from the library in this process, so this checks how the program
    // passes characters and limit on. The line count below is the check that does not depend on
    // that function.
    EXPECT_EQ(run.out, ListClosestPairs(PageFont(96), row.characters, row.top)) << name;
    EXPECT_EQ(run.out.count("\r\n"), row.lines) << name;
  }
  EXPECT_EQ(Written(workingDirectory.path()), QStringList{"chars.txt"});

  // "@-" reads the characters from standard input.
  QProcess process;
  program.Prepare(process, {{"--list-pairs", "--from", "@-", "--top", "4"}, workingDirectory.path()});
  process.start();
  ASSERT_TRUE(process.waitForStarted());
  process.write(characters.toUtf8());
  // Gives the program the end of its input; a reader that reads to the end would otherwise keep
  // waiting.
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(120000));
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_EQ(process.readAllStandardError(), "");
  EXPECT_EQ(process.readAllStandardOutput(), ListClosestPairs(PageFont(96), CharactersOf(characters), 4));
}

TEST_F(BatchProgramTest, DifficultyPagesComeTheSameFromASeed) {
  QTemporaryDir one;
  QTemporaryDir four;
  const QStringList batch{"--count", "6", "--seed", "31", "--difficulty", "hard", "--key", "-"};
  const BatchRun serial = Run(batch + QStringList{"--jobs", "1", "--out", one.path()});
  const BatchRun parallel = Run(batch + QStringList{"--jobs", "4", "--out", four.path()});
  ASSERT_EQ(serial.exitCode, 0) << serial.err.toStdString();
  ASSERT_EQ(parallel.exitCode, 0) << parallel.err.toStdString();
  const QStringList pages = Written(one.path());
  ASSERT_EQ(pages.size(), 6);
  ASSERT_EQ(Written(four.path()).size(), 6);
  for (qsizetype i = 0; i < pages.size(); ++i) {
    // Pages are matched by position, not by name, since the start time in the names may differ
    // between the runs.
    EXPECT_EQ(test::ReadAll(one.filePath(pages[i])), test::ReadAll(four.filePath(Written(four.path())[i]))) << i;
  }
  // The header has nothing the pattern matches, so here the whole key can be compared.
  const auto withoutNames = [](const QByteArray& key) {
    return QString::fromUtf8(key).remove(QRegularExpression("kestrune\\d{10}"));
  };
  EXPECT_EQ(withoutNames(serial.out), withoutNames(parallel.out));

  // Each page shows the next pair of its round's shuffle of the hard
  // hiragana, and its second draw from the seed picks its odd cell.
  const QFont font = PageFont(96);
  // Rebuilds the program's tier from the same font and characters. It must have the same order,
  // because pages refer to pairs by their index in it.
  const std::vector<LookAlikePair> tier =
      PairsOfDifficulty(PairRanking(DrawCharacters(font, CharacterSetNamed("hiragana")->Characters())),
                        *DifficultyNamed("hard"), font.pixelSize());
  ASSERT_GT(tier.size(), 1u);
  const QStringList lines = QString::fromUtf8(serial.out).split("\r\n");
  ASSERT_EQ(lines.size(), 8);
  // Fixes the last columns: seed is field 11, differing pixels 12 and the answer file 13, so a
  // page's line has 14 fields.
  EXPECT_TRUE(lines[0].endsWith(",seed,differing_pixels,answer_file"));
  QStringList shown;
  for (qsizetype page = 1; page <= 6; ++page) {
    const QStringList fields = lines[page].split(u',');
    ASSERT_EQ(fields.size(), 14);
    const auto index = static_cast<std::uint64_t>(page - 1);
    const LookAlikePair& pair = tier[TierPairOfPage(31, tier.size(), index)];
    // The length 1 is needed: a lone character has no terminating zero to stop at.
    EXPECT_EQ(fields[2], QString::fromUcs4(&pair.base, 1)) << page;
    EXPECT_EQ(fields[3], QString::fromUcs4(&pair.odd, 1)) << page;
    EXPECT_EQ(fields[12], QString::number(pair.differingPixels)) << page;
    RandomSource random(31);
    // Each page owns two draws and skips those of the pages before it. Page 3 has index 2, skips 5
    // draws and takes the sixth. Being found from seed and index alone, it does not depend on
    // which thread draws the page.
    random.Skip(2 * index + 1);
    EXPECT_EQ(fields[6].toUInt(), random.Draw(fields[4].toUInt() * fields[5].toUInt())) << page;
    shown << fields[2] + fields[3];
  }
  shown.removeDuplicates();
  // Six different pairs on six pages hold only while the tier has at least six, hence the size in
  // the message.
  EXPECT_EQ(shown.size(), 6) << "a pair repeated before the tier of " << tier.size() << " was used up";
}

// The medium hiragana are three pairs (か/が, っ/ろ, ね/わ): ten pages show
// each of them in every round of three, the tenth any one.
TEST_F(BatchProgramTest, ATierIsUsedUpBeforeAPairRepeats) {
  QTemporaryDir out;
  const BatchRun run =
      Run({"--difficulty", "medium", "--count", "10", "--seed", "7", "--out", out.path(), "--key", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = QString::fromUtf8(run.out).split("\r\n");
  // The header, ten pages and the empty rest after the last line end.
  ASSERT_EQ(lines.size(), 12);
  const QStringList tier{"か/が", "っ/ろ", "ね/わ"};
  for (qsizetype round = 0; round < 3; ++round) {
    QStringList shown;
    for (qsizetype page = 1 + 3 * round; page < 4 + 3 * round; ++page) {
      const QStringList fields = lines[page].split(u',');
      shown << fields[2] + "/" + fields[3];
    }
    // The order within a round is the shuffle's, so both lists are sorted. Which character is the
    // base still counts, as each entry is "base/odd".
    shown.sort();
    QStringList all = tier;
    all.sort();
    EXPECT_EQ(shown, all) << "round " << round;
  }
}

TEST_F(BatchProgramTest, ATierWithoutPairsIsABadArgument) {
  // Two characters make a single pair, and it is not a hard one, so the tier is empty although the
  // file itself is good.
  ASSERT_TRUE(test::WriteAll(workingDirectory.filePath("kana.txt"), "ぬめ"));
  const BatchRun run = Run({"--difficulty", "hard", "--from", "@kana.txt", "--key", "key.csv"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.toStdString(),
            "kestrune-batch: " + batch_messages::NoPairsOfDifficulty(*DifficultyNamed("hard"), "@kana.txt") + "\n" +
                usage_messages::SeeHelp() + "\n");
  // The tier is found empty before the key is opened: key.csv must not be there.
  EXPECT_EQ(Written(workingDirectory.path()), QStringList{"kana.txt"});
}

TEST_F(BatchProgramTest, ListPairsReportsAnOutputThatCannotBeWritten) {
  QProcess process;
  program.Prepare(process, {{"--list-pairs", "--from", "kanji"}, workingDirectory.path()});
  // On Linux this device opens normally and fails each write with ENOSPC, so the error appears
  // only once the list is written.
  process.setStandardOutputFile("/dev/full");
  process.start();
  ASSERT_TRUE(process.waitForFinished(120000));
  // 1, not 2: the arguments were good and the work failed. For the same reason the message below
  // has no line pointing to the help.
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(process.readAllStandardError().toStdString(),
            "kestrune-batch: " + file_messages::CannotWrite("-", ENOSPC) + "\n");
}

}  // namespace
}  // namespace kestrune
