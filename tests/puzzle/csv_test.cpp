/*
 * Checks CsvField value by value against the exact field text.
 */
#include "puzzle/csv.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  // A semicolon stays bare, and a lone quote becomes four: two around the field, two for itself.
  const struct {
    QString value;
    QString field;
  } cases[] = {
      {"ぬ", "ぬ"},
      {"", ""},
      {";", ";"},
      {",", "\",\""},
      {"\"", "\"\"\"\""},
      {"say \"hi\", twice", "\"say \"\"hi\"\", twice\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const auto& row : cases) EXPECT_EQ(CsvField(row.value), row.field) << row.value.toStdString();
}

}  // namespace
}  // namespace kestrune
