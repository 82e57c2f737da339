#pragma once

#include <QByteArray>

#include "player_page.h"

namespace kestrune {

// The player's key as JSON: its words' language, and for every page its file, size,
// texts, grid, the odd cell's box and the answer circle round it. Every character that could end or
// change the script element it is put in (<, >, &, U+2028, U+2029) is
// written as a \u escape.
QByteArray PlayerJson(const PlayerContent& content);

}  // namespace kestrune
