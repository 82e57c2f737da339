/*
 * Checks how the command line of kestrune-batch becomes a BatchCommand and which arguments are
 * refused with which message. Parse() takes the two steps in order: it reads the arguments, then,
 * for a run alone, checks the outputs they name. A refusal from either step is a UsageError, whose
 * text ParseError() returns and ExpectRefused() compares with a table of cases. Accepted arguments
 * are checked on the options that come back. Tests that need real files make them in a temporary
 * directory of their own.
 */
#include "batch/batch_options.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

#include "cli/argument_file.h"
#include "cli/batch_arguments.h"
#include "cli/usage_messages.h"
#include "errors/usage_error.h"
#include "files/file_messages.h"
#include "files/safe_file.h"
#include "lookalike/character_sets.h"
#include "support/files.h"
#include "support/qstring_printer.h"
#include "worksheets/paper.h"

namespace kestrune {
namespace {

// Reads the arguments and, for a run, checks its outputs, as the command does.
BatchCommand Parse(QStringList arguments) {
  // The parser is given a whole command line, in which the program's name comes first.
  arguments.prepend("kestrune-batch");
  // The 6 stands for the machine's cores. It is fixed so that the default and the upper limit of
  // --jobs do not depend on where the tests run.
  BatchCommand command = ParseBatchArguments(arguments, 6);
  // Outputs are checked only once the arguments have been read without error. Help, the version
  // and the list of pairs skip this step.
  if (command.action == BatchAction::Run) CheckBatchOutputs(command.options);
  return command;
}

// The empty string means that the arguments were accepted. Only UsageError is caught; an exception
// of another type fails the test.
std::string ParseError(const QStringList& arguments) {
  try {
    Parse(arguments);
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

// Arguments that must be refused with a message.
struct Refusal {
  QStringList arguments;
  // May be empty for arguments that must be accepted after all, as ParseError() then returns "".
  std::string message;
};

void ExpectRefused(std::initializer_list<Refusal> cases) {
  for (const Refusal& row : cases) {
    EXPECT_EQ(ParseError(row.arguments), row.message) << row.arguments.join(' ').toStdString();
  }
}

// Several rows sit right at a limit: 63 is one below the smallest size and 4294967296 one above
// the largest 32-bit seed. The paths are ones that fail on Linux: /etc/hostname is a file, so
// nothing can be made below it, nothing can be created in /proc/1, and a name of 300 characters is
// too long for the file system. When two options name one file, the message has its own order for
// them: --key comes before --html-file even when given after it.
TEST(BatchOptions, BadArgumentsAreRefusedWithTheirMessage) {
  ExpectRefused({
      {{"--count", "0"}, usage_messages::BadCount("0")},
      {{"--count", "-3"}, usage_messages::BadCount("-3")},
      {{"--count", "many"}, usage_messages::BadCount("many")},
      {{"--size", "63"}, usage_messages::BadSize("63")},
      {{"--size", "1024px"}, usage_messages::BadSize("1024px")},
      {{"--pair", "ne-nu"}, usage_messages::UnknownPair("ne-nu")},
      {{"--base", "O"}, usage_messages::BaseWithoutOdd()},
      {{"--odd", "0"}, usage_messages::BaseWithoutOdd()},
      {{"--pair", "colon", "--base", "O", "--odd", "0"}, usage_messages::PairWithCustomTexts()},
      {{"--seed", "-1"}, usage_messages::BadSeed("-1")},
      {{"--seed", "4294967296"}, usage_messages::BadSeed("4294967296")},
      {{"--jobs", "0"}, usage_messages::BadJobs("0")},
      {{"--out", "/etc/hostname/pages"}, file_messages::CannotCreateDirectory("/etc/hostname/pages", ENOTDIR)},
      {{"--out", "/proc/1"}, file_messages::UnwritableDirectory("/proc/1", EPERM)},
      {{"--out", "/proc/1/pages"}, file_messages::CannotCreateDirectory("/proc/1/pages", EPERM)},
      {{"--out", "/etc/hostname"}, file_messages::NotADirectory("/etc/hostname")},
      {{"--out", QString(300, u'd')}, file_messages::CannotCreateDirectory(QString(300, u'd'), ENAMETOOLONG)},
      {{"--key", ""}, usage_messages::EmptyOutputName(OptionId::kKey)},
      {{"--key", "/no/such/key.csv"}, file_messages::UnusableOutput(OutputFileRole::Key, "/no/such/key.csv", ENOENT)},
      {{"--colour", "red"}, usage_messages::UnknownOption("--colour")},
      {{"-V"}, usage_messages::UnknownOption("-V")},
      {{"--count"}, usage_messages::MissingValue("--count")},
      {{"--pdf", "w.pdf", "--title"}, usage_messages::MissingValue("--title")},
      {{"--overwrite=yes"}, usage_messages::UnexpectedValue("--overwrite")},
      {{"pages"}, usage_messages::UnexpectedArgument("pages")},
      {{"--pdf", "w.pdf", "--paper", "b5"}, usage_messages::BadPaper("b5")},
      {{"--pdf", "w.pdf", "--paper", ""}, usage_messages::BadPaper("")},
      {{"--pdf", "w.pdf", "--labels", "de"}, usage_messages::BadLabels("de")},
      {{"--labels", "ja"}, usage_messages::LabelsWithoutPdfOrHtml()},
      {{"--title", "Drill"}, usage_messages::TitleWithoutPdfOrHtml()},
      {{"--no-answer-sheets"}, usage_messages::NeedsPdf(OptionId::kNoAnswerSheets)},
      {{"--no-answers"}, usage_messages::NeedsPdf(OptionId::kNoAnswerSheets)},
      {{"--paper", "a4"}, usage_messages::NeedsPdf(OptionId::kPaper)},
      {{"--pdf", "out.pdf", "--key", "out.pdf"}, usage_messages::OneFileForTwo(OptionId::kPdf, OptionId::kKey)},
      {{"--pdf", "./out.pdf", "--key", "out.pdf"}, usage_messages::OneFileForTwo(OptionId::kPdf, OptionId::kKey)},
      {{"--html-file", "out.html", "--key", "out.html", "--overwrite"},
       usage_messages::OneFileForTwo(OptionId::kKey, OptionId::kHtmlFile)},
      {{"--pdf", "w.pdf", "--out", "/etc/hostname/pages"},
       file_messages::CannotCreateDirectory("/etc/hostname/pages", ENOTDIR)},
      {{"--base", "", "--odd", "x"}, usage_messages::EmptyText(OptionId::kBase)},
      {{"--base", "x", "--odd", ""}, usage_messages::EmptyText(OptionId::kOdd)},
      {{"--base", "ぬ", "--odd", "ぬ"}, usage_messages::SameTexts()},
      {{"--name", ""}, usage_messages::BadName("")},
      {{"--name", "psp/drill"}, usage_messages::BadName("psp/drill")},
      {{"--name", "/"}, usage_messages::BadName("/")},
      {{"--name", QString("a") + QChar(u'\0') + "b"},
       "--name must be a non-empty part of a file name, without '/', not 'a\\0b'"},
      {{"--quiet", "--progress"}, usage_messages::QuietWithProgress()},
  });
}

// The longest prefix is the one that leaves the longest page name, its
// counter included, within what the file system of the output directory
// takes, with room for the temporary name the page is saved under first.
TEST(BatchOptions, ANamePrefixLeavesEveryPageNameOneTheFileSystemTakes) {
  QTemporaryDir directory;
  // The limit is that of the file system holding the temporary directory, as it can differ from
  // one to another.
  const long longest = pathconf(QFile::encodeName(directory.path()).constData(), _PC_NAME_MAX);
  // Also stops the test when pathconf gives -1, its answer for an error or for no limit.
  ASSERT_GT(longest, 30);
  // What surrounds the prefix: 10 + 4 = 14 characters for a single page, and 19 for a batch of
  // several, whose names have a counter.
  const auto fixedPart = [](std::int32_t count) { return 10 + (count == 1 ? 0 : 5) + 4; };  // second, counter, .jpg
  for (const std::int32_t count : {1, 12}) {
    SCOPED_TRACE(count);
    const QStringList batch{"--out", directory.path(), "--count", QString::number(count), "--name"};
    // Exactly as long as is allowed: the limit less the fixed part and the room kept for the
    // temporary name. One character more must already be refused.
    const QString fits(static_cast<qsizetype>(longest) - fixedPart(count) - TemporaryNameRoom(), u'n');
    EXPECT_EQ(Parse(batch + QStringList{fits}).options.namePrefix, fits);
    const QString tooLong = fits + u'n';
    EXPECT_EQ(ParseError(batch + QStringList{tooLong}), usage_messages::NameTooLong(tooLong, longest));
    // Counted in the file system's bytes: ぬ is three of them in UTF-8.
    const QString kana = QString(fits.size() / 3, u'ぬ') + QString(fits.size() % 3 + 1, u'n');
    // If `fits` has 200 characters, `kana` is 66 ぬ and 3 n: 198 + 3 = 201 bytes, one too many,
    // though it is only 69 characters long. A count in characters would let it through.
    EXPECT_EQ(ParseError(batch + QStringList{kana}), usage_messages::NameTooLong(kana, longest));
  }
}

// Two names of one file are one file, whether or not it exists yet.
TEST(BatchOptions, ThePdfAndTheKeyAreNeverOneFile) {
  QTemporaryDir directory;
  const QString file = directory.filePath("out.pdf");
  ASSERT_TRUE(test::WriteAll(file, "%PDF"));
  const QString symbolicLink = directory.filePath("link.csv");
  // A symbolic link leads to the PDF by its path. The hard link made next is an equal name of the
  // same file with no path to follow, so only the file's identity gives it away.
  ASSERT_TRUE(QFile::link(file, symbolicLink));
  const QString hardLink = directory.filePath("hard.csv");
  ASSERT_EQ(link(QFile::encodeName(file).constData(), QFile::encodeName(hardLink).constData()), 0);
  // Neither name of this file exists, so there is no identity to compare and the paths themselves
  // have to be recognised as the same.
  const QString missing = directory.filePath("new.pdf");
  ExpectRefused({
      {{"--pdf", file, "--key", symbolicLink, "--overwrite"},
       usage_messages::OneFileForTwo(OptionId::kPdf, OptionId::kKey)},
      {{"--pdf", hardLink, "--key", file, "--overwrite"},
       usage_messages::OneFileForTwo(OptionId::kPdf, OptionId::kKey)},
      {{"--pdf", missing, "--key", directory.filePath("./new.pdf")},
       usage_messages::OneFileForTwo(OptionId::kPdf, OptionId::kKey)},
  });
  // Two different files are accepted. --overwrite is there because the key's file already exists.
  EXPECT_EQ(Parse({"--pdf", missing, "--key", file, "--overwrite"}).options.keyPath, file);
}

TEST(BatchOptions, DefaultsAreOneNuMePageOf512HereOnEveryCore) {
  const BatchOptions options = Parse({}).options;
  EXPECT_EQ(options.count, 1);
  EXPECT_EQ(options.size, 512);
  EXPECT_EQ(options.texts.baseText, "ぬ");
  EXPECT_EQ(options.texts.oddText, "め");
  // Empty stands for the current directory.
  EXPECT_TRUE(options.outDirectory.isEmpty());
  // The seed stays unset, which is not the same as a seed of 0.
  EXPECT_FALSE(options.seed);
  // The number of cores that Parse() passes in.
  EXPECT_EQ(options.jobs, 6);
  EXPECT_FALSE(options.keyPath);
  EXPECT_FALSE(options.pdfPath);
  EXPECT_TRUE(options.writePages);
  EXPECT_FALSE(options.overwrite);
  EXPECT_EQ(options.namePrefix, "kestrune");
  EXPECT_FALSE(options.quiet);
  EXPECT_EQ(options.progress, ProgressShown::OnTerminal);
}

// More jobs than cores would only take turns.
TEST(BatchOptions, JobsAreAtMostTheCores) {
  const struct {
    const char* jobs;
    int expected;
  } cases[] = {{"1", 1}, {"5", 5}, {"6", 6}, {"7", 6}, {"300", 6}, {"2147483647", 6}};
  // 5 and 6 are kept, 7 becomes 6, and even the largest 32-bit number is lowered and not refused.
  for (const auto& row : cases) EXPECT_EQ(Parse({"--jobs", row.jobs}).options.jobs, row.expected) << row.jobs;
}

// A missing output directory is accepted, and a key inside it, but only
// made when the batch runs, after every check.
TEST(BatchOptions, AMissingOutputDirectoryIsAcceptedNotMade) {
  QTemporaryDir directory;
  const QString out = directory.filePath("psp/pages");
  const BatchOptions options = Parse({"--out", out, "--key", out + "/key.csv", "--overwrite"}).options;
  EXPECT_EQ(options.outDirectory, out);
  EXPECT_EQ(options.keyPath, out + "/key.csv");
  EXPECT_TRUE(options.overwrite);
  // Looks for "psp", the upper of the two missing directories, since making the path in part would
  // leave that one behind.
  EXPECT_FALSE(QFileInfo::exists(directory.filePath("psp")));
}

TEST(BatchOptions, PairsByName) {
  const struct {
    const char* name;
    const char* base;
    const char* odd;
  } cases[] = {
      {"nu-me", "ぬ", "め"},
      {"colon", ":", ";"},
      {"i-one", "I", "1"},
      {"ro-kiri", "露", "霧"},
      // Every choice takes its name in any case.
      {"NU-ME", "ぬ", "め"},
      {"Ro-Kiri", "露", "霧"},
  };
  // The expected texts are those of the pair, whatever the case its name was typed in.
  for (const auto& row : cases) {
    const PuzzleTexts texts = Parse({"--pair", row.name}).options.texts;
    EXPECT_EQ(texts.baseText, QString::fromUtf8(row.base)) << row.name;
    EXPECT_EQ(texts.oddText, QString::fromUtf8(row.odd)) << row.name;
  }
}

TEST(BatchOptions, EveryValueIsTaken) {
  QTemporaryDir directory;
  // The values are picked to be awkward: a comma and a quote in one text, a single space as the
  // other, which is not empty, the largest seed, and a prefix outside ASCII. A value may follow
  // its option as the next argument or after an equals sign.
  const BatchOptions options =
      Parse({"--count", "12", "--size=1024", "--base", "a,\"b", "--odd", " ", "--out", directory.path(), "--seed",
             "4294967295", "--jobs", "3", "--key", "-", "--name", "ドリル-", "--quiet"})
          .options;
  EXPECT_EQ(options.count, 12);
  EXPECT_EQ(options.size, 1024);
  // The text is kept as typed, with no quoting for the key at this stage.
  EXPECT_EQ(options.texts.baseText, "a,\"b");
  EXPECT_EQ(options.texts.oddText, " ");
  EXPECT_EQ(options.namePrefix, "ドリル-");
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ(options.progress, ProgressShown::Never);
  // Parsed on its own because --progress and --quiet refuse each other.
  EXPECT_EQ(Parse({"--progress"}).options.progress, ProgressShown::Always);
  EXPECT_EQ(options.outDirectory, directory.path());
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.jobs, 3);
  // The dash is kept as the path; it is the sign for standard output and not a file's name.
  EXPECT_EQ(options.keyPath, "-");
}

TEST(BatchOptions, WorksheetsWithTheirDefaultsOrChosenAndThePagesOnlyWithOut) {
  using sheet_texts::Language;
  QTemporaryDir directory;
  const char* english = "Find the odd one out";
  // An empty optional means that the row gives no such option, and the value expected is then the
  // locale's.
  const struct {
    QStringList arguments;
    bool writePages;
    const char* title;
    bool answers;
    std::optional<QPageSize::PageSizeId> paper;  // none: the locale's
    std::optional<Language> labels;              // none: the locale's
  } cases[] = {
      {{}, false, english, true, std::nullopt, std::nullopt},
      {{"--out", directory.path()}, true, english, true, std::nullopt, std::nullopt},
      {{"--html", directory.path()}, true, english, true, std::nullopt, std::nullopt},
      {{"--title", "ひらがな", "--no-answer-sheets"}, false, "ひらがな", false, std::nullopt, std::nullopt},
      {{"--title", ""}, false, "", true, std::nullopt, std::nullopt},
      {{"--paper", "letter"}, false, english, true, QPageSize::Letter, std::nullopt},
      {{"--paper", "A4"}, false, english, true, QPageSize::A4, std::nullopt},
      {{"--paper=Letter", "--key", "key.csv"}, false, english, true, QPageSize::Letter, std::nullopt},
      {{"--labels", "ja"}, false, "なかまはずれをさがそう", true, std::nullopt, Language::Japanese},
      {{"--labels=JA", "--title", "Drill"}, false, "Drill", true, std::nullopt, Language::Japanese},
      {{"--labels", "en"}, false, english, true, std::nullopt, Language::English},
  };
  // Messages of a locale that is not Japanese, whatever the tests run in.
  const QByteArray locale = qgetenv("LC_ALL");
  // An unset variable and an empty one both read as empty bytes, so this is noted separately to
  // put back the right one of the two.
  const bool hadLocale = qEnvironmentVariableIsSet("LC_ALL");
  // LC_ALL outranks LC_MESSAGES and LANG, so setting it alone is enough to make the default words
  // English.
  qputenv("LC_ALL", "C");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    const BatchOptions options = Parse(QStringList{"--pdf", "sheets.pdf"} + row.arguments).options;
    EXPECT_EQ(options.pdfPath, "sheets.pdf");
    // With a PDF the pages get files of their own only if --out or --html gives them a directory.
    EXPECT_EQ(options.writePages, row.writePages);
    // A title that is given is kept, even an empty one. Without one, Title() follows the language
    // of the labels, so "--labels ja" alone changes it.
    EXPECT_EQ(options.worksheet.Title(), QString::fromUtf8(row.title));
    EXPECT_EQ(options.worksheet.answers, row.answers);
    // LocalePaper() is asked under the same LC_ALL that the parser saw, so the two agree as long
    // as this comes before the variable is put back.
    EXPECT_EQ(options.worksheet.paper, row.paper.value_or(LocalePaper().size));
    EXPECT_EQ(options.worksheet.labels, row.labels.value_or(Language::English));
  }
  // The environment belongs to the whole process, and the tests that run after this one would
  // otherwise see the changed locale.
  if (hadLocale) {
    qputenv("LC_ALL", locale);
  } else {
    qunsetenv("LC_ALL");
  }
}

// --html is --out with a player of the pages, which --title names.
TEST(BatchOptions, HtmlNamesThePagesDirectoryAndTakesTheTitle) {
  QTemporaryDir directory;
  const QString out = directory.filePath("play");
  // The title is accepted here without --pdf, which shows that --html is enough for it.
  const BatchOptions options = Parse({"--html", out, "--title", "ひらがな", "--count", "10000"}).options;
  EXPECT_TRUE(options.player);
  EXPECT_EQ(options.outDirectory, out);
  EXPECT_TRUE(options.writePages);
  EXPECT_FALSE(options.pdfPath);
  EXPECT_EQ(options.worksheet.title, "ひらがな");
  // --out names the directory in the same way but asks for no player.
  EXPECT_FALSE(Parse({"--out", out}).options.player);
}

TEST(BatchOptions, HelpAndVersionNeedNothingElse) {
  EXPECT_EQ(Parse({"--help"}).action, BatchAction::ShowHelp);
  // Help wins over a count that would be refused on its own.
  EXPECT_EQ(Parse({"-h", "--count", "0"}).action, BatchAction::ShowHelp);
  EXPECT_EQ(Parse({"--version"}).action, BatchAction::ShowVersion);
}

TEST(BatchOptions, ListPairsTakesItsCharactersAndCount) {
  QTemporaryDir directory;
  const QString file = directory.filePath("chars.txt");
  // ぬ comes twice, and there are spaces and a line break between the characters. The row that
  // reads this file expects four characters, in the order they first appear, without the repeat or
  // the white space.
  ASSERT_TRUE(test::WriteAll(file, "ぬ め\nば ぱ ぬ\n"));
  const struct {
    QStringList arguments;
    std::vector<char32_t> characters;
    std::int32_t top;
  } cases[] = {
      {{"--list-pairs"}, CharacterSetNamed("hiragana")->Characters(), 10},
      {{"--list-pairs", "--from", "kanji", "--top", "3"}, CharacterSetNamed("kanji")->Characters(), 3},
      {{"--top=2", "--list-pairs", "--from=latin"}, CharacterSetNamed("latin")->Characters(), 2},
      {{"--list-pairs", "--from", "@" + file}, {U'ぬ', U'ば', U'ぱ', U'め'}, 10},
      {{"--list-pairs", "--from", "Latin"}, CharacterSetNamed("latin")->Characters(), 10},
  };
  // The rows without --top expect 10 pairs, and the one without --from expects hiragana. The order
  // of the options makes no difference, as the row that starts with --top shows.
  for (const auto& row : cases) {
    const BatchCommand command = Parse(row.arguments);
    const std::string name = row.arguments.join(' ').toStdString();
    EXPECT_EQ(command.action, BatchAction::ListPairs) << name;
    EXPECT_EQ(command.pairList.characters, row.characters) << name;
    EXPECT_EQ(command.pairList.top, row.top) << name;
  }
}

TEST(BatchOptions, BadListPairsArgumentsAreRefusedWithTheirMessage) {
  QTemporaryDir directory;
  const QString latin1 = directory.filePath("latin1.txt");
  // In UTF-8 the byte e9 opens a sequence of three bytes, but a space follows it here, so the text
  // is not valid.
  ASSERT_TRUE(test::WriteAll(latin1, "caf\xe9 au lait"));
  const QString cutShort = directory.filePath("cut-short.txt");
  // The last two bytes are the beginning of a three-byte character whose third byte is absent. A
  // file that ends inside a character must be refused like any other that is not UTF-8.
  ASSERT_TRUE(test::WriteAll(cutShort, "ぬめ\xe3\x81"));
  const QString missing = directory.filePath("missing.txt");
  const QString unreadable = directory.filePath("unreadable.txt");
  ASSERT_TRUE(test::WriteAll(unreadable, "ぬめ"));
  // Leaves the owner the right to write but not to read, so opening the file gives EACCES.
  ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
  // Permissions do not stop root from reading, so the row for this file then expects no message at
  // all.
  const bool root = geteuid() == 0;  // reads it all the same
  // Past the limit by a byte, without writing 64 MiB: a file with a hole.
  QFile huge(directory.filePath("huge.txt"));
  // Resizing sets the length to one byte over the limit without writing the contents.
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(kLargestCharacterFile + 1));
  huge.close();
  // The row with "--count 0" and a directory that does not exist shows the order of the checks: an
  // option that does not belong with --list-pairs is refused before its value or any path is
  // looked at.
  ExpectRefused({
      {{"--list-pairs", "--from", "kana"}, usage_messages::UnknownCharacterSet("kana")},
      {{"--list-pairs", "--from", ""}, usage_messages::UnknownCharacterSet("")},
      {{"--list-pairs", "--from", "@" + missing}, usage_messages::CannotReadCharacters(missing, ENOENT)},
      {{"--list-pairs", "--from", "@" + directory.path()},
       usage_messages::CannotReadCharacters(directory.path(), EISDIR)},
      {{"--list-pairs", "--from", "@" + unreadable},
       root ? "" : usage_messages::CannotReadCharacters(unreadable, EACCES)},
      {{"--list-pairs", "--from", "@" + huge.fileName()},
       usage_messages::CharacterFileTooLarge(huge.fileName(), kLargestCharacterFile)},
      // A command of its own: options of the pages are refused, not passed over.
      {{"--list-pairs", "--count", "5"}, usage_messages::NotWith(OptionId::kCount, OptionId::kListPairs)},
      {{"--list-pairs", "--count", "0", "--out", "/no/such/directory"},
       usage_messages::NotWith(OptionId::kCount, OptionId::kListPairs)},
      {{"--list-pairs", "--out", "pages"}, usage_messages::NotWith(OptionId::kOut, OptionId::kListPairs)},
      {{"--list-pairs", "--overwrite"}, usage_messages::NotWith(OptionId::kOverwrite, OptionId::kListPairs)},
      {{"--list-pairs", "--from", "@" + latin1}, usage_messages::FileNotUtf8(latin1)},
      {{"--list-pairs", "--from", "@" + cutShort}, usage_messages::FileNotUtf8(cutShort)},
      {{"--list-pairs", "--top", "0"}, usage_messages::BadTop("0")},
      {{"--list-pairs", "--top", "ten"}, usage_messages::BadTop("ten")},
      {{"--from", "kanji"}, usage_messages::FromWithoutPairs()},
      {{"--from", "kanji", "--pair", "nu-me"}, usage_messages::FromWithoutPairs()},
      {{"--top", "5"}, usage_messages::TopWithoutListPairs()},
  });
  // The tables build the expected messages with the program's own functions and so would not
  // notice a change in the wording. These two spell the text out in full.
  EXPECT_EQ(usage_messages::UnknownCharacterSet("kana"),
            "unknown character set 'kana' (choose hiragana, katakana, kanji, latin or @FILE)");
  EXPECT_EQ(usage_messages::CannotReadCharacters("kana.txt", ENOENT),
            "cannot read characters from 'kana.txt': No such file or directory");
}

TEST(BatchOptions, DifficultyTakesItsTierAndCharacters) {
  QTemporaryDir directory;
  const QString file = directory.filePath("kana.txt");
  // The line break only separates the characters; the row for this file expects the four kana
  // without it.
  ASSERT_TRUE(test::WriteAll(file, "ばぱ\nビピ"));
  const struct {
    QStringList arguments;
    const char* difficulty;
    QString from;
    std::vector<char32_t> characters;
  } cases[] = {
      {{"--difficulty", "hard"}, "hard", "hiragana", CharacterSetNamed("hiragana")->Characters()},
      {{"--difficulty=easy", "--from", "kanji"}, "easy", "kanji", CharacterSetNamed("kanji")->Characters()},
      {{"--difficulty", "Hard", "--from", "KANJI"}, "hard", "KANJI", CharacterSetNamed("kanji")->Characters()},
      {{"--from", "@" + file, "--difficulty", "medium", "--count", "3"},
       "medium",
       "@" + file,
       {U'ば', U'ぱ', U'ビ', U'ピ'}},
  };
  for (const auto& row : cases) {
    const std::string name = row.arguments.join(' ').toStdString();
    const BatchCommand command = Parse(row.arguments);
    EXPECT_EQ(command.action, BatchAction::Run) << name;
    ASSERT_TRUE(command.options.difficulty) << name;
    // The name is a C string, so the text is compared and not the pointer.
    EXPECT_STREQ(command.options.difficulty->name, row.difficulty) << name;
    // The source is kept as it was typed: "KANJI" stays in capitals although it selects the set
    // named kanji, and a file keeps its @. Without --from it is "hiragana".
    EXPECT_EQ(command.options.pairsFrom, row.from) << name;
    EXPECT_EQ(command.options.pairCharacters, row.characters) << name;
  }
  EXPECT_FALSE(Parse({}).options.difficulty);
}

TEST(BatchOptions, BadDifficultyArgumentsAreRefusedWithTheirMessage) {
  // A difficulty chooses the texts itself, so it cannot be combined with a named pair or with
  // texts of one's own. --top is refused here too, since it belongs to --list-pairs alone.
  ExpectRefused({
      {{"--difficulty", "expert"}, usage_messages::UnknownDifficulty("expert")},
      {{"--difficulty", "hard", "--pair", "nu-me"}, usage_messages::DifficultyWithTexts()},
      {{"--difficulty", "hard", "--base", "O", "--odd", "0"}, usage_messages::DifficultyWithTexts()},
      {{"--difficulty", "hard", "--from", "kana"}, usage_messages::UnknownCharacterSet("kana")},
      {{"--difficulty", "hard", "--top", "3"}, usage_messages::TopWithoutListPairs()},
  });
  // Spelled out in full, including the choices offered, since the table only compares the function
  // with itself.
  EXPECT_EQ(usage_messages::UnknownDifficulty("expert"), "unknown difficulty 'expert' (choose easy, medium or hard)");
}

}  // namespace
}  // namespace kestrune
