/*
 * Checks how a command line becomes batch options, or a usage error with an exact message. The
 * tests parse through one helper, and the refusals add a second that turns the thrown UsageError
 * into its text. Parsing looks at the file system for the output directory and the key, but leaves
 * a missing directory unmade.
 */
#include "batch/batch_options.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

#include "batch/batch_messages.h"

namespace kestrune {
namespace {

namespace text = batch_messages;

// The program name goes in front of a copy of the list, where the parser expects it as in argv.
// The 6 is the core count, which is both the default and the upper limit for --jobs.
BatchCommand Parse(QStringList arguments) {
  arguments.prepend("kestrune-batch");
  return ParseBatchArguments(arguments, 6);
}

// An accepted command line gives an empty string, which matches none of the expected messages, so
// a missing refusal fails the test. Exceptions of other types are not caught here.
std::string ParseError(const QStringList& arguments) {
  try {
    Parse(arguments);
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

TEST(BatchOptions, BadArgumentsAreRefusedWithTheirMessage) {
  // The path cases need a Linux file system where /etc/hostname is a plain file, so that going
  // below it gives ENOTDIR. A name of 300 characters is over the usual limit of 255, and
  // 4294967296 is one more than a 32-bit seed can hold.
  const struct {
    QStringList arguments;
    std::string message;
  } cases[] = {
      {{"--count", "0"}, text::BadCount("0")},
      {{"--count", "-3"}, text::BadCount("-3")},
      {{"--count", "many"}, text::BadCount("many")},
      {{"--size", "500"}, text::BadSize("500")},
      {{"--size", "1024px"}, text::BadSize("1024px")},
      {{"--pair", "ne-nu"}, text::UnknownPair("ne-nu")},
      {{"--base", "O"}, text::kBaseWithoutOdd},
      {{"--odd", "0"}, text::kBaseWithoutOdd},
      {{"--pair", "colon", "--base", "O", "--odd", "0"}, text::kPairWithCustomTexts},
      {{"--seed", "-1"}, text::BadSeed("-1")},
      {{"--seed", "4294967296"}, text::BadSeed("4294967296")},
      {{"--jobs", "0"}, text::BadJobs("0")},
      {{"--out", "/etc/hostname/pages"}, text::CannotCreateDirectory("/etc/hostname/pages", ENOTDIR)},
      {{"--out", "/proc/1"}, text::UnwritableDirectory("/proc/1", EPERM)},
      {{"--out", "/proc/1/pages"}, text::CannotCreateDirectory("/proc/1/pages", EPERM)},
      {{"--out", "/etc/hostname"}, text::NotADirectory("/etc/hostname")},
      {{"--out", QString(300, u'd')}, text::CannotCreateDirectory(QString(300, u'd'), ENAMETOOLONG)},
      {{"--key", ""}, text::kEmptyKey},
      {{"--key", "/no/such/key.csv"}, text::UnusableKey("/no/such/key.csv", ENOENT)},
      {{"--colour", "red"}, "Unknown option 'colour'."},
      {{"--count"}, "Missing value after '--count'."},
      {{"pages"}, text::UnexpectedArgument("pages")},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(ParseError(row.arguments), row.message) << row.arguments.join(' ').toStdString();
  }
}

TEST(BatchOptions, DefaultsAreOneNuMePageOf512HereOnEveryCore) {
  const BatchOptions options = Parse({}).options;
  EXPECT_EQ(options.count, 1);
  EXPECT_EQ(options.size, 512);
  EXPECT_EQ(options.texts.baseText, "ぬ");
  EXPECT_EQ(options.texts.oddText, "め");
  EXPECT_TRUE(options.outDirectory.isEmpty());
  EXPECT_FALSE(options.seed);
  EXPECT_EQ(options.jobs, 6);
  EXPECT_FALSE(options.keyPath);
  EXPECT_FALSE(options.overwrite);
}

// More jobs than cores would only take turns.
TEST(BatchOptions, JobsAreAtMostTheCores) {
  const struct {
    const char* jobs;
    int expected;
  } cases[] = {{"1", 1}, {"5", 5}, {"6", 6}, {"7", 6}, {"300", 6}, {"2147483647", 6}};
  // Requests up to 6 stand, and larger ones are lowered to 6 rather than refused.
  for (const auto& row : cases) EXPECT_EQ(Parse({"--jobs", row.jobs}).options.jobs, row.expected) << row.jobs;
}

// A missing output directory is accepted, and a key inside it, but only
// made when the batch runs, after every check.
TEST(BatchOptions, AMissingOutputDirectoryIsAcceptedNotMade) {
  QTemporaryDir directory;
  const QString out = directory.filePath("psp/pages");
  // The key's folder does not exist yet either, which is allowed because it is the output
  // directory; /no/such/key.csv above is refused with ENOENT.
  const BatchOptions options = Parse({"--out", out, "--key", out + "/key.csv", "--overwrite"}).options;
  EXPECT_EQ(options.outDirectory, out);
  EXPECT_EQ(options.keyPath, out + "/key.csv");
  EXPECT_TRUE(options.overwrite);
  // Looking for psp, the upper of the two missing levels, also catches a path made only in part.
  EXPECT_FALSE(QFileInfo::exists(directory.filePath("psp")));
}

TEST(BatchOptions, PairsByName) {
  const struct {
    const char* name;
    const char* base;
    const char* odd;
  } cases[] = {
      {"nu-me", "ぬ", "め"}, {"colon", ":", ";"}, {"i-one", "I", "1"}, {"ro-kiri", "露", "霧"},
  };
  for (const auto& row : cases) {
    const PuzzleTexts texts = Parse({"--pair", row.name}).options.texts;
    EXPECT_EQ(texts.baseText, QString::fromUtf8(row.base)) << row.name;
    EXPECT_EQ(texts.oddText, QString::fromUtf8(row.odd)) << row.name;
  }
}

TEST(BatchOptions, EveryValueIsTaken) {
  QTemporaryDir directory;
  // An empty --odd counts as given, so the base is not refused for lacking it. The seed is the
  // largest 32-bit value.
  const BatchOptions options =
      Parse({"--count", "12", "--size=1024", "--base", "a,\"b", "--odd", "", "--out",
             directory.path(), "--seed", "4294967295", "--jobs", "3", "--key", "-"})
          .options;
  EXPECT_EQ(options.count, 12);
  EXPECT_EQ(options.size, 1024);
  EXPECT_EQ(options.texts.baseText, "a,\"b");
  EXPECT_EQ(options.texts.oddText, "");
  EXPECT_EQ(options.outDirectory, directory.path());
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.jobs, 3);
  EXPECT_EQ(options.keyPath, "-");
}

TEST(BatchOptions, HelpAndVersionNeedNothingElse) {
  EXPECT_EQ(Parse({"--help"}).action, BatchAction::ShowHelp);
  // Help wins over the bad count, which would otherwise throw a UsageError.
  EXPECT_EQ(Parse({"-h", "--count", "0"}).action, BatchAction::ShowHelp);
  EXPECT_EQ(Parse({"--version"}).action, BatchAction::ShowVersion);
}

}  // namespace
}  // namespace kestrune
