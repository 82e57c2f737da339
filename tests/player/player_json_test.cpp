/*
 * Turns hand-built PlayerContent into JSON and checks it from two sides. The raw bytes are
 * searched for characters that a script element would act on, and the parsed values are compared
 * with what went in. Parsing first leaves key order and spacing free.
 */
#include "player/player_json.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "puzzle/answer_mark.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

QJsonObject Parsed(const QByteArray& json) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // EXPECT, since ASSERT cannot stand in a function that returns a value. A failed parse goes on
  // with a null document, whose object() is empty, so the caller's checks fail too.
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return document.object();
}

// Any text comes back as given, and nothing in the JSON can end the script
// element it stands in or start a comment or markup there.
TEST(PlayerJson, TextsComeBackAsGivenWithNothingAScriptElementReads) {
  const char* const texts[] = {
      "</script><script>alert(1)</script>",
      "<!--",
      "]]>",
      "a & b",
      "\u2028\u2029",
      "\"quoted\" \\ back",
      "ぬ\nめ\t\x01",
      "",
  };
  for (const char* raw : texts) {
    const QString text = QString::fromUtf8(raw);
    const PlayerContent content{"t", "en", {{text, 512, 512, {text, text}, {}, {}}}};
    const QByteArray json = PlayerJson(content);
    for (const char* unsafe : {"<", ">", "&", "\u2028", "\u2029"}) {
      EXPECT_FALSE(json.contains(unsafe)) << raw << " gives " << json.toStdString();
    }
    const QJsonObject page = Parsed(json)["pages"].toArray().at(0).toObject();
    for (const char* field : {"file", "baseText", "oddText"}) EXPECT_EQ(page[field].toString(), text) << field;
  }
}

TEST(PlayerJson, EachPageHasItsGridTheOddCellsBoxAndTheAnswerCircle) {
  const GridLayout layout{20, 24, 25, 21};
  // Cells count along the rows: 6 * 25 + 16 = 166 is row 6, column 16. Its box starts at 16 * 20 +
  // 4 = 324 across and 6 * 24 + 4 = 148 down.
  const PuzzlePlan plan{layout, 6 * 25 + 16};
  const PlayerContent content{
      "t", "ja", {{"a.jpg", 512, 768, {"ぬ", "め"}, plan, {}}, {"b.jpg", 512, 512, {"ぬ", "め"}, {}, {}}}};
  const QJsonObject key = Parsed(PlayerJson(content));
  EXPECT_EQ(key["lang"].toString(), "ja");
  const QJsonArray pages = key["pages"].toArray();
  ASSERT_EQ(pages.size(), 2);
  const QJsonObject first = pages.at(0).toObject();
  EXPECT_EQ(first["file"].toString(), "a.jpg");
  EXPECT_EQ(first["width"].toInt(), 512);
  EXPECT_EQ(first["height"].toInt(), 768);
  EXPECT_EQ(first["columns"].toInt(), 25);
  EXPECT_EQ(first["rows"].toInt(), 21);
  EXPECT_EQ(first["cellWidth"].toInt(), 20);
  EXPECT_EQ(first["rowHeight"].toInt(), 24);
  EXPECT_EQ(first["margin"].toInt(), GridLayout::kMargin);
  EXPECT_EQ(
      first["oddCell"].toObject(),
      (QJsonObject{{"row", 6}, {"column", 16}, {"x", 16 * 20 + 4}, {"y", 6 * 24 + 4}, {"width", 20}, {"height", 24}}));
  // The answer pages' circle: centred on the cell, running past its corners.
  const QRectF circle = *AnswerMarkCircle(plan);
  const QJsonObject shown = first["circle"].toObject();
  EXPECT_DOUBLE_EQ(shown["x"].toDouble() + shown["width"].toDouble() / 2, 16 * 20 + 4 + 10);
  EXPECT_DOUBLE_EQ(shown["y"].toDouble() + shown["height"].toDouble() / 2, 6 * 24 + 4 + 12);
  EXPECT_EQ(QRectF(shown["x"].toDouble(), shown["y"].toDouble(), shown["width"].toDouble(), shown["height"].toDouble()),
            circle);
  // A circle through the cell's corners is as wide as the diagonal, about 31.2; a wider one clears
  // them.
  EXPECT_GT(shown["width"].toDouble(), std::hypot(20, 24));
  EXPECT_DOUBLE_EQ(shown["line"].toDouble(), AnswerMarkLineWidth(plan));
  // A page without cells has no odd cell to find.
  EXPECT_TRUE(pages.at(1).toObject()["oddCell"].isNull());
  // isNull() is false for an absent key (undefined), so both keys must be there with an explicit
  // null.
  EXPECT_TRUE(pages.at(1).toObject()["circle"].isNull());
}

}  // namespace
}  // namespace kestrune
