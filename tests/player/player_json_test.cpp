/*
 * Checks the player's JSON by parsing it again with Qt, so the tests fix the values and not the
 * layout of the text. One test looks at the raw bytes as well, for characters that matter inside a
 * script element; the other reads the geometry of a page with a grid and the missing odd cell of
 * one without.
 */
#include "player/player_json.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/qstring_printer.h"

namespace kestrune {
namespace {

QJsonObject Parsed(const QByteArray& json) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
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
    const PlayerContent content{"t", {{text, 512, 512, {text, text}, {}, std::nullopt}}};
    const QByteArray json = PlayerJson(content);
    for (const char* unsafe : {"<", ">", "&", "\u2028", "\u2029"}) {
      EXPECT_FALSE(json.contains(unsafe)) << raw << " gives " << json.toStdString();
    }
    const QJsonObject page = Parsed(json)["pages"].toArray().at(0).toObject();
    for (const char* field : {"file", "baseText", "oddText"}) EXPECT_EQ(page[field].toString(), text) << field;
  }
}

TEST(PlayerJson, EachPageHasItsGridAndTheOddCellsBox) {
  const GridLayout layout{20, 24, 25, 21};
  const PlayerContent content{
      "t", {{"a.jpg", 512, 768, {"ぬ", "め"}, layout, CellPosition{6, 16}}, {"b.jpg", 512, 512, {"ぬ", "め"}, {}, {}}}};
  const QJsonArray pages = Parsed(PlayerJson(content))["pages"].toArray();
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
  // Column 16 of cells 20 wide, after a margin of 4, begins at x 324, and row 6 of height 24 at y
  // 148. The whole object is compared, so a further field fails.
  EXPECT_EQ(
      first["oddCell"].toObject(),
      (QJsonObject{{"row", 6}, {"column", 16}, {"x", 16 * 20 + 4}, {"y", 6 * 24 + 4}, {"width", 20}, {"height", 24}}));
  // A page without cells has no odd cell to find.
  EXPECT_TRUE(pages.at(1).toObject()["oddCell"].isNull());
}

}  // namespace
}  // namespace kestrune
