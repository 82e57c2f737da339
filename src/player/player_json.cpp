/*
 * Turns the pages into one compact JSON object whose "pages" array keeps their order. Each page
 * becomes an object with its odd cell nested in it, and the escaping for a script element comes
 * last, on the finished text.
 */
#include "player_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <utility>

namespace kestrune {

namespace {

// A page without an odd cell gets an explicit null, so the key is there on every page.
QJsonValue OddCellJson(const PlayerPage& page) {
  if (!page.oddCell) return QJsonValue::Null;
  const CellOrigin origin = page.layout.Origin(page.oddCell->row, page.oddCell->column);
  return QJsonObject{
      {"row", page.oddCell->row},       {"column", page.oddCell->column},  {"x", origin.x}, {"y", origin.y},
      {"width", page.layout.cellWidth}, {"height", page.layout.rowHeight},
  };
}

QJsonObject PageJson(const PlayerPage& page) {
  return QJsonObject{
      {"file", page.file},
      {"width", page.width},
      {"height", page.height},
      {"baseText", page.texts.baseText},
      {"oddText", page.texts.oddText},
      {"columns", page.layout.columnCount},
      {"rows", page.layout.rowCount},
      {"cellWidth", page.layout.cellWidth},
      {"rowHeight", page.layout.rowHeight},
      {"margin", GridLayout::kMargin},
      {"oddCell", OddCellJson(page)},
  };
}

}  // namespace

QByteArray PlayerJson(const PlayerContent& content) {
  QJsonArray pages;
  for (const PlayerPage& page : content.pages) pages.append(PageJson(page));
  QByteArray json = QJsonDocument(QJsonObject{{"pages", pages}}).toJson(QJsonDocument::Compact);
  // These can only stand inside strings, where a \u escape means the same.
  const std::pair<const char*, const char*> escapes[] = {
      {"<", "\\u003c"}, {">", "\\u003e"}, {"&", "\\u0026"}, {"\u2028", "\\u2028"}, {"\u2029", "\\u2029"},
  };
  for (const auto& [character, escape] : escapes) json.replace(character, escape);
  return json;
}

}  // namespace kestrune
