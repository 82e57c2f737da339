#pragma once

#include <QByteArray>

#include "player_page.h"

namespace kestrune {

// The player's index.html: markup, style, script and key all inline, so that
// it plays opened from a folder with no network. Texts appear as text only:
// escaped for HTML in the markup, for a script element in the key; a
// Content-Security-Policy lets the browser run only the script and style
// shipped here and load nothing but the pages beside it.
QByteArray PlayerDocument(const PlayerContent& content);

}  // namespace kestrune
