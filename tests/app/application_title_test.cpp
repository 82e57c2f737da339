/*
 * Checks, one table row at a time, how a title is made from a program's path: the directories and
 * everything from the file name's first dot go, and letters after the first turn to lower case.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "app/application.h"

namespace kestrune {
namespace {

struct TitleCase {
  const char* programFilePath;
  const char* title;
};

// Names each case by its input in test listings.
void PrintTo(const TitleCase& row, std::ostream* out) { *out << '"' << row.programFilePath << '"'; }

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, IsTheFileNameUpToItsFirstDotWithLaterLettersInLowerCase) {
  EXPECT_EQ(ApplicationTitle(QString::fromUtf8(GetParam().programFilePath)), QString::fromUtf8(GetParam().title));
}

// The first letter keeps its case, so kESTRUNE gives kestrune but KESTRUNE.EXE gives Kestrune. A
// name that starts with its dot leaves nothing, and the dot in /home/a.b is the directory's.
INSTANTIATE_TEST_SUITE_P(
    Paths, ApplicationTitleTest,
    testing::Values(TitleCase{"/usr/bin/kestrune", "kestrune"}, TitleCase{"kestrune.exe", "kestrune"},
                    TitleCase{"/opt/KESTRUNE.EXE", "Kestrune"}, TitleCase{"/opt/kESTRUNE", "kestrune"},
                    TitleCase{"/opt/Kestrune.tar.gz", "Kestrune"}, TitleCase{"/home/a.b/kestrune", "kestrune"},
                    TitleCase{"/opt/.kestrune", ""}, TitleCase{"", ""}));

}  // namespace
}  // namespace kestrune
