#include "cli/nearest_name.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "cli/batch_arguments.h"
#include "errors/usage_error.h"

namespace kestrune {
namespace {

TEST(NearestName, AMisspellingFindsTheOneNameItIsNearAndNothingElseDoes) {
  const std::vector<std::string> options{"--count",     "--size", "--seed", "--key",  "--pdf",
                                         "--overwrite", "--top",  "--pair", "--paper"};
  const struct {
    const char* typed;
    const char* nearest;  // empty: none
  } cases[] = {
      {"--coutn", "--count"},  // two letters swapped
      {"--cont", "--count"},   // one left out
      {"--sizes", "--size"},   // one added
      {"--pfd", "--pdf"},      //
      {"--overwirte", "--overwrite"},
      {"--ovrewirte", "--overwrite"},  // two edits in a long name
      {"--over", "--overwrite"},       // the only name it begins
      {"--COUNT", "--count"},          // case aside
      {"--seef", "--seed"},            // nearer to --seed than to --size
      {"--sxzx", ""},                  // two edits from --size, too many for four letters
      {"--kye", "--key"},
      {"--s", ""},         // begins three names
      {"--se", "--seed"},  // begins one
      {"--x", ""},         // too short to tell
      {"--colour", ""},    // near nothing
      {"--paer", ""},      // one edit from both --pair and --paper
  };
  for (const auto& row : cases) {
    EXPECT_EQ(NearestName(row.typed, options).value_or(""), row.nearest) << row.typed;
  }
}

// Through the parser: the option table's names and each option's choices.
TEST(NearestName, MistypedOptionsAndChoicesAreAnsweredWithTheNearestOne) {
  const struct {
    QStringList arguments;
    std::string message;
  } cases[] = {
      {{"--coutn", "5"}, "unknown option '--coutn'; did you mean '--count'?"},
      {{"--coutn=5"}, "unknown option '--coutn'; did you mean '--count'?"},
      {{"--colour"}, "unknown option '--colour'"},
      {{"--pair", "ro-kri"}, "unknown pair 'ro-kri' (choose nu-me, colon, i-one or ro-kiri); did you mean 'ro-kiri'?"},
      {{"--format", "pgn"}, "--format must be jpeg or png, not 'pgn'; did you mean 'png'?"},
      {{"--paper", "leter", "--pdf", "x.pdf"}, "--paper must be a4 or letter, not 'leter'; did you mean 'letter'?"},
      {{"--list-pairs", "--from", "kanij"},
       "unknown character set 'kanij' (choose hiragana, katakana, kanji, latin or @FILE); did you mean 'kanji'?"},
      {{"--difficulty", "meduim"}, "unknown difficulty 'meduim' (choose easy, medium or hard); did you mean 'medium'?"},
  };
  for (const auto& row : cases) {
    std::string message;
    try {
      ParseBatchArguments(QStringList{"kestrune-batch"} + row.arguments, 6);
    } catch (const UsageError& error) {
      message = error.what();
    }
    EXPECT_EQ(message, row.message) << row.arguments.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace kestrune
