/*
 * Turns the pages and their plans into one compact JSON object, the key that PlayerDocument puts
 * into the player's markup. PlayerJson calls PageJson for each page in order, which asks
 * OddCellJson and CircleJson for the answer, and then escapes the finished text as a whole.
 */
#include "player_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <utility>

#include "puzzle/answer_mark.h"

namespace kestrune {

namespace {

// A plan without an odd cell gives null, so the page's oddCell member is still present.
QJsonValue OddCellJson(const PuzzlePlan& plan) {
  const std::optional<CellPosition> odd = plan.OddCell();
  if (!odd) return QJsonValue::Null;
  const CellOrigin origin = plan.layout.Origin(odd->row, odd->column);
  return QJsonObject{
      {"row", odd->row}, {"column", odd->column},          {"x", origin.x},
      {"y", origin.y},   {"width", plan.layout.cellWidth}, {"height", plan.layout.rowHeight},
  };
}

// The answer pages' circle, so that the player draws the same one.
QJsonValue CircleJson(const PuzzlePlan& plan) {
  const std::optional<QRectF> circle = AnswerMarkCircle(plan);
  if (!circle) return QJsonValue::Null;
  return QJsonObject{{"x", circle->x()},
                     {"y", circle->y()},
                     {"width", circle->width()},
                     {"height", circle->height()},
                     {"line", AnswerMarkLineWidth(plan)}};
}

QJsonObject PageJson(const PlayerPage& page) {
  return QJsonObject{
      {"file", page.file},
      {"width", page.width},
      {"height", page.height},
      {"baseText", page.texts.baseText},
      {"oddText", page.texts.oddText},
      {"columns", page.plan.layout.columnCount},
      {"rows", page.plan.layout.rowCount},
      {"cellWidth", page.plan.layout.cellWidth},
      {"rowHeight", page.plan.layout.rowHeight},
      {"margin", GridLayout::kMargin},
      {"oddCell", OddCellJson(page.plan)},
      {"circle", CircleJson(page.plan)},
  };
}

}  // namespace

// PlayerDocument also hashes these bytes for its digest, so a change to the members or their
// formatting changes the digest of the same pages.
QByteArray PlayerJson(const PlayerContent& content) {
  QJsonArray pages;
  for (const PlayerPage& page : content.pages) pages.append(PageJson(page));
  QByteArray json =
      QJsonDocument(QJsonObject{{"lang", content.language}, {"pages", pages}}).toJson(QJsonDocument::Compact);
  // These can only stand inside strings, where a \u escape means the same.
  const std::pair<const char*, const char*> escapes[] = {
      {"<", "\\u003c"}, {">", "\\u003e"}, {"&", "\\u0026"}, {"\u2028", "\\u2028"}, {"\u2029", "\\u2029"},
  };
  for (const auto& [character, escape] : escapes) json.replace(character, escape);
  return json;
}

}  // namespace kestrune
