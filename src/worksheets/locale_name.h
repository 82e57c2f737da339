#pragma once

#include <QByteArray>

namespace kestrune {

// The locale the environment names for a category, as setlocale(category, "")
// reads it: LC_ALL, else the category's variable (such as "LC_PAPER"), else
// LANG; empty when none is set. Read whether or not the locale is installed.
QByteArray LocaleNameOf(const char* categoryVariable);

// The parts of a locale name language[_TERRITORY][.codeset][@modifier]: "ja"
// and "JP" of "ja_JP.UTF-8"; empty where the name has none.
QByteArray LocaleLanguageCode(const QByteArray& name);
QByteArray LocaleTerritory(const QByteArray& name);

}  // namespace kestrune
