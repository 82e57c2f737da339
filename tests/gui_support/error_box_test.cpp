/*
 * Checks the wording of error boxes and how exceptions that escape a handler become one.
 * ErrorBoxText is tested on its own with pairs of input and expected text. The other tests pass a
 * handler to RunReportingErrors while a recording presenter stands in for the box, so what would
 * be shown lands in a vector. The presenter is set outside the fixture object, so it has to be
 * installed before a handler runs and replaced before the fixture goes away.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QCoreApplication>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "errors/error.h"
#include "gui_support/error_box.h"

namespace kestrune {
namespace {

struct DotCase {
  const char* message;
  const char* shown;
};

// Names each case by its input in test listings.
void PrintTo(const DotCase& row, std::ostream* out) { *out << '"' << row.message << '"'; }

class ErrorBoxTextTest : public testing::TestWithParam<DotCase> {};

TEST_P(ErrorBoxTextTest, AddsAFullStopOnlyAfterCharactersAboveIt) {
  EXPECT_EQ(ErrorBoxText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

// The rows straddle the full stop's code, 0x2E: '5' (0x35) and ':' (0x3A) lie above it and gain
// one, while ',' (0x2C), '-' (0x2D) and the full stop itself stay as they are. Empty text has no
// last character and stays empty.
INSTANTIATE_TEST_SUITE_P(LastCharacter, ErrorBoxTextTest,
                         testing::Values(DotCase{"エラー A", "エラー A."},              // letter
                                         DotCase{"I/O エラー (5", "I/O エラー (5."},    // digit
                                         DotCase{"path:", "path:."},                    // colon
                                         DotCase{"why?", "why?."},                      // question mark
                                         DotCase{"ゼロによる除算", "ゼロによる除算."},  // Japanese
                                         DotCase{"done.", "done."},                     // full stop
                                         DotCase{"a,", "a,"},                           // comma
                                         DotCase{"a-", "a-"},                           // hyphen
                                         DotCase{"(a)", "(a)"},                         // closing parenthesis
                                         DotCase{"stop!", "stop!"},                     // exclamation mark
                                         DotCase{"a ", "a "},                           // space
                                         DotCase{"", ""}));

class ErrorReportTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorBoxPresenter([this](const QString& title, const QString& text) { shown.push_back({title, text}); });
  }
  // The recording lambda holds this fixture's address, so it must not stay installed once the test
  // ends.
  void TearDown() override { SetErrorBoxPresenter({}); }

  struct Shown {
    QString title;
    QString text;
  };
  // Starts empty for each test, since GoogleTest builds a new fixture object every time.
  std::vector<Shown> shown;
};

TEST_F(ErrorReportTest, AnEscapingErrorIsShownOnceWithTheApplicationTitle) {
  RunReportingErrors([] { throw Error("ファイル /nowhere/kestrune0303090507.jpg を作成できません"); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, QCoreApplication::applicationName());
  EXPECT_EQ(shown[0].text, QString::fromUtf8("ファイル /nowhere/kestrune0303090507.jpg を作成できません."));
}

// What the box shows for each kind of failure: never a C++ type name.
struct ThrownCase {
  const char* name;
  std::function<void()> fail;
  const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ThrownCase.
void PrintTo(const ThrownCase& row, std::ostream* out) { *out << row.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class ThrownErrorTest : public ErrorReportTest, public testing::WithParamInterface<ThrownCase> {};

TEST_P(ThrownErrorTest, ShowsAPlainText) {
  RunReportingErrors(GetParam().fail);
  // Must be fatal, because the next line indexes the vector.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8(GetParam().shown));
}

// An int has no message, so its box is expected with empty text. std::bad_array_new_length derives
// from std::bad_alloc and shares its wording.
INSTANTIATE_TEST_SUITE_P(
    Failures, ThrownErrorTest,
    testing::Values(ThrownCase{"no message", [] { throw 42; }, ""},
                    ThrownCase{"out of memory", [] { throw std::bad_alloc(); }, "メモリが足りません."},
                    ThrownCase{"array too long", [] { throw std::bad_array_new_length(); }, "メモリが足りません."},
                    ThrownCase{"JPEG library", [] { throw Error("JPEG エラー #56"); }, "JPEG エラー #56."},
                    ThrownCase{"standard error", [] { throw std::runtime_error("I/O エラー"); }, "I/O エラー."}));

TEST_F(ErrorReportTest, AHandlerThatSucceedsShowsNothing) {
  bool ran = false;
  RunReportingErrors([&] { ran = true; });
  // Without this, a handler that was never called would pass too.
  EXPECT_TRUE(ran);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace kestrune
