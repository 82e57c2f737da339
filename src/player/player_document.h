#pragma once

#include <QByteArray>

#include "player_page.h"

namespace kestrune {

// The player's document: markup, style, script and key all inline, so that
// it plays opened from a folder with no network; self-contained, the pages'
// pictures too. Texts appear as text only: escaped for HTML in the markup,
// for a script element in the key; a Content-Security-Policy lets the browser
// run only the script and style shipped here and load no picture but the
// pages' (those inside, or for a folder 'self', which is what file:// allows).
QByteArray PlayerDocument(const PlayerContent& content);

}  // namespace kestrune
