/*
 * Checks that the parser, the help text, the bash completion, the man page and the README agree
 * with the tables the program is built on. Most tests walk BatchOptionTable() and look for each
 * row in one of those outputs, so a new option is covered without editing them. The completion and
 * the man page are exercised by running bash, groff and man through RunTool, so these must be
 * installed. The last two tests compare the help with the pair ranking and with the exit status
 * table.
 */
#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <set>

#include "batch/batch_options.h"
#include "cli/batch_arguments.h"
#include "cli/exit_status.h"
#include "cli/usage_messages.h"
#include "errors/usage_error.h"
#include "lookalike/character_sets.h"
#include "lookalike/difficulty.h"
#include "lookalike/drawn_characters.h"
#include "lookalike/pair_ranking.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_font.h"
#include "puzzle/page_sizes.h"
#include "support/batch_process.h"
#include "support/files.h"
#include "support/qstring_printer.h"
#include "worksheets/paper.h"

namespace kestrune {
namespace {

using Words = std::set<std::string>;

// Takes the current names and leaves out formerNames, so the completion test, which expects
// exactly this set for an empty word, fails if a former name is offered.
Words EverySpelling() {
  Words spellings;
  for (const BatchOption& option : BatchOptionTable()) {
    for (const std::string& name : option.names) spellings.insert(Spelled(name));
  }
  return spellings;
}

// Works for a table of any type whose entries have a name. The set drops the order, so comparisons
// don't depend on how the table is sorted.
template <typename Table>
Words NamesOf(const Table& table) {
  Words names;
  for (const auto& entry : table) names.insert(entry.name);
  return names;
}

// The defaults double as the failure result: an exitCode of -1 makes the callers' checks for 0
// fail.
struct Finished {
  int exitCode = -1;
  QString out;
  QString err;
};

// Each environment entry is "NAME=value" and is added to the inherited environment, replacing a
// variable of the same name.
Finished RunTool(const QString& program, const QStringList& arguments, const QStringList& environment = {}) {
  QProcess process;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  // Splits at the first '=' only, so a value may hold more of them: "LC_ALL=C.UTF-8" gives LC_ALL
  // and C.UTF-8.
  for (const QString& variable : environment) variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
  process.setProcessEnvironment(variables);
  process.start(program, arguments);
  // A program that can't be started, crashes or runs longer than 30 seconds yields the default
  // Finished, and what it printed is dropped.
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return {};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// What the built completion offers with the cursor at the end of `words`,
// the words as bash splits the command line (at '=' too).
Words Offered(const QStringList& words) {
  // With -c, bash takes the first argument after the script as $0, here the completion's path, and
  // the rest as $@. Since COMP_WORDS starts with the program name, $# is the index of the last
  // word: for --size, =, 7 it is 3, and COMP_WORDS[3] is 7.
  const Finished run =
      RunTool("bash", QStringList{"--norc", "--noprofile", "-c",
                                  "source \"$0\"; COMP_WORDS=(kestrune-batch \"$@\"); COMP_CWORD=$#; _kestrune_batch; "
                                  "printf '%s\\n' \"${COMPREPLY[@]}\"",
                                  KESTRUNE_BATCH_COMPLETION} +
                          words);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  Words offered;
  // With nothing to offer, printf still prints one empty line; skipping empty parts turns that
  // into an empty set.
  for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) offered.insert(line.toStdString());
  return offered;
}

TEST(OptionTable, EveryOptionHasOneRowNamesAUseAndItsDefault) {
  std::set<std::string> names;
  for (const BatchOption& option : BatchOptionTable()) {
    SCOPED_TRACE(option.Name());
    // The set outlives the loop over options, so a name shared by two rows is caught as well as
    // one repeated within a row.
    for (const std::string& name : option.names) EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    EXPECT_NE(option.uses, 0u);
    EXPECT_EQ(option.valueName.empty(), option.value == OptionValue::None);
    // Compares two truths, so it fails both for a choice option without choices and for another
    // kind of option that lists some.
    EXPECT_EQ(option.choices.empty(), option.value != OptionValue::Choice && option.value != OptionValue::ChoiceOrFile);
    // A default given is said, and the help says nothing left to fill.
    if (!option.defaultValue.empty()) {
      EXPECT_NE(option.Help().find(option.defaultValue), std::string::npos);
    }
    EXPECT_EQ(option.Help().find("{default}"), std::string::npos);
  }
}

// The parser knows the table's options, each under all its names (former
// ones too), and no other.
TEST(OptionTable, TheParserTakesEveryOptionOfTheTable) {
  // Returns the message of the UsageError, or an empty string if the arguments were accepted.
  const auto refusal = [](const std::string& spelled, bool takesValue) -> std::string {
    QStringList arguments{"kestrune-batch", QString::fromStdString(spelled)};
    if (takesValue) arguments.append("x");
    try {
      ParseBatchArguments(arguments, 1);
    } catch (const UsageError& error) {
      return error.what();
    }
    return {};
  };
  for (const BatchOption& option : BatchOptionTable()) {
    for (const auto* names : {&option.names, &option.formerNames}) {
      for (const std::string& name : *names) {
        // The value "x" may well be refused, for instance where a number is needed, so only the
        // unknown option message counts as a failure.
        EXPECT_NE(refusal(Spelled(name), !option.valueName.empty()), usage_messages::UnknownOption(Spelled(name)))
            << name;
      }
    }
  }
  // Also shows that the parser's message really has this wording, without which the inequalities
  // above would prove nothing.
  EXPECT_EQ(refusal("--no-such-option", false), usage_messages::UnknownOption("--no-such-option"));
}

// Each option is found by its id, and named by it as --help names it.
TEST(OptionTable, EachIdHasItsRow) {
  // Relies on ids being numbered from 0 in step with the table, so that each index is also a valid
  // id.
  for (std::size_t i = 0; i < BatchOptionTable().size(); ++i) {
    const auto id = static_cast<OptionId>(i);
    EXPECT_EQ(Option(id).id, id);
    EXPECT_EQ(Spelled(id), "--" + Option(id).Name());
  }
  EXPECT_EQ(Spelled(OptionId::kHelp), "--help");
  EXPECT_EQ(Spelled(OptionId::kNoAnswerSheets), "--no-answer-sheets");
}

TEST(OptionTable, HelpListsEveryOptionWithItsValue) {
  const test::BatchProgram program;
  const test::BatchRun help = program.Run({{"--help"}});
  ASSERT_EQ(help.exitCode, 0);
  for (const BatchOption& option : BatchOptionTable()) {
    // A usage too long for its column has its help on the next line.
    const QByteArray usage = QByteArray::fromStdString("\n  " + option.Usage());
    // The space or newline after the usage keeps it from matching as the mere beginning of a
    // longer one.
    EXPECT_TRUE(help.out.contains(usage + " ") || help.out.contains(usage + "\n")) << option.Usage();
  }
}

TEST(OptionTable, TheCompletionOffersEveryOptionAndTheValuesOfEach) {
  QTemporaryDir directory;
  ASSERT_TRUE(QDir(directory.path()).mkdir("pages"));
  ASSERT_TRUE(test::WriteAll(directory.filePath("chars.txt"), "ぬめ"));
  // The trailing slash asks for what is in the directory rather than for the directory's own name.
  const QString inside = directory.path() + "/";
  const std::string pages = directory.filePath("pages").toStdString();
  const std::string chars = directory.filePath("chars.txt").toStdString();
  Words sizes;
  for (const std::int32_t size : kPageSizes) sizes.insert(std::to_string(size));
  Words sets = NamesOf(kCharacterSets);
  sets.insert("@");
  // The directory holds one folder and one file, which tells the path options apart: --out offers
  // only the folder, --key both. An empty set means the completion must stay silent, as for
  // --count and --title.
  const struct {
    QStringList words;
    Words offered;
  } cases[] = {
      {{""}, EverySpelling()},
      {{"--count", "3", "--pa"}, {"--pair", "--paper"}},
      {{"--pair", ""}, NamesOf(kBuiltinPairs)},
      {{"--size", ""}, sizes},
      {{"--size", "="}, sizes},
      {{"--size", "=", "7"}, {"768"}},
      {{"--difficulty", "h"}, {"hard"}},
      {{"--difficulty", ""}, NamesOf(kDifficulties)},
      {{"--paper", ""}, NamesOf(kPapers)},
      {{"--from", ""}, sets},
      {{"--from", "@" + inside + "c"}, {"@" + chars}},
      {{"--out", inside}, {pages}},
      {{"--key", inside}, {pages, chars}},
      {{"--pdf", inside + "ch"}, {chars}},
      {{"--count", ""}, {}},
      {{"--title", ""}, {}},
  };
  for (const auto& row : cases) EXPECT_EQ(Offered(row.words), row.offered) << row.words.join(' ').toStdString();
}

TEST(OptionTable, TheManPageRendersWithoutWarningsAndNamesEveryOption) {
  // -z suppresses the formatted page and -ww turns on all warnings, so anything left on standard
  // error is a complaint.
  const Finished groff = RunTool("groff", {"-man", "-ww", "-z", "-Tutf8", KESTRUNE_BATCH_MAN_PAGE});
  EXPECT_EQ(groff.exitCode, 0);
  EXPECT_EQ(groff.err, "");
  // In the POSIX locale man renders in ASCII, where the Japanese is shown by its code points.
  const struct {
    const char* locale;
    QString pair;
  } locales[] = {{"LC_ALL=C.UTF-8", "nu-me (ぬ/め, default)"}, {"LC_ALL=C", "nu-me (<U+306C>/<U+3081>, default)"}};
  for (const auto& row : locales) {
    SCOPED_TRACE(row.locale);
    // MANWIDTH fixes the line width, since the checks below match whole lines with their indent.
    const Finished man = RunTool("man", {"--warnings", "-l", KESTRUNE_BATCH_MAN_PAGE}, {"MANWIDTH=80", row.locale});
    EXPECT_EQ(man.exitCode, 0);
    EXPECT_EQ(man.err, "");
    for (const BatchOption& option : BatchOptionTable()) {
      EXPECT_TRUE(man.out.contains("\n       " + QString::fromStdString(option.Usage()) + "\n")) << option.Usage();
    }
    EXPECT_TRUE(man.out.contains(row.pair));
    EXPECT_TRUE(man.out.contains("\nEXIT STATUS\n"));
    EXPECT_TRUE(man.out.contains("\nEXAMPLES\n"));
    for (const batch_help::Example& example : batch_help::kExamples) {
      // A command may span several lines; only its first is looked for.
      const QString firstLine = QString::fromUtf8(example.command).section(u'\n', 0, 0);
      EXPECT_TRUE(man.out.contains("\n              " + firstLine + "\n")) << example.command;
    }
  }
}

// The help says how many pairs each set has in each tier: counted here
// again with the page font's ranking, so the help stays true.
TEST(OptionTable, TheHelpGivesEachSetsTierSizesAsTheRankingHasThem) {
  const QFont font = PageFont(96);
  std::string sizes;
  for (const CharacterSet& set : kCharacterSets) {
    const PairRanking ranking(DrawCharacters(font, set.Characters()));
    if (!sizes.empty()) sizes.append("; ");
    sizes.append(set.name).append(" ");
    // The tiers are counted in the order of kDifficulties, which has to be the "easy, medium,
    // hard" order of the sentence searched for below.
    for (std::size_t tier = 0; tier < kDifficulties.size(); ++tier) {
      if (tier > 0) sizes.append(", ");
      sizes.append(std::to_string(PairsOfDifficulty(ranking, kDifficulties[tier], font.pixelSize()).size()));
    }
  }
  // Unwrapped: each line's indent becomes the space it stands for.
  const QString help = QString::fromStdString(BatchHelp()).replace("\n" + QString(19, u' '), " ");
  // The closing newline makes the list end where the help's does, so a set named in the help but
  // gone from the table fails too.
  const QString said = "Pairs in easy, medium, hard: " + QString::fromStdString(sizes) + "\n";
  EXPECT_TRUE(help.contains(said)) << said.toStdString() << help.toStdString();
}

// The README's table of exit statuses says what --help and the man page say.
TEST(OptionTable, TheReadmeGivesEachExitStatusItsMeaning) {
  QFile readme(QStringLiteral(KESTRUNE_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll());
  for (const ExitStatusMeaning& status : kExitStatusMeanings) {
    // No closing bar is asked for, so the README's cell may go on after the meaning.
    EXPECT_TRUE(text.contains(QStringLiteral("\n| %1 | %2").arg(status.statuses, status.meaning))) << status.meaning;
    // simplified() turns line breaks and column padding into single spaces, so wrapping in the
    // help doesn't matter.
    EXPECT_TRUE(QString::fromStdString(BatchHelp())
                    .simplified()
                    .contains(QStringLiteral("%1 %2").arg(status.statuses, status.meaning)))
        << status.meaning;
  }
}

}  // namespace
}  // namespace kestrune
