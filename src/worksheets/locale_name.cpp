/*
 * Finds the environment's locale name and splits it by text alone, without asking the C library,
 * so it also works for locales that are not installed.
 */
#include "locale_name.h"

#include <cstdlib>

namespace kestrune {

namespace {

QByteArray Variable(const char* name) {
  const char* value = std::getenv(name);  // read before any thread starts
  return value == nullptr ? QByteArray() : QByteArray(value);
}

// The name without its codeset and modifier.
QByteArray LanguageAndTerritory(const QByteArray& name) {
  // Cuts at whichever mark comes first: "de_DE.UTF-8@euro" and "de_DE@euro" both give "de_DE".
  qsizetype end = name.size();
  for (const char mark : {'.', '@'}) {
    const qsizetype at = name.indexOf(mark);
    if (at >= 0 && at < end) end = at;
  }
  return name.left(end);
}

}  // namespace

// A variable set to an empty string counts as unset, and the next one is tried.
QByteArray LocaleNameOf(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    QByteArray value = Variable(variable);
    if (!value.isEmpty()) return value;
  }
  return {};
}

// A name without an underscore, such as "C", is returned whole.
QByteArray LocaleLanguageCode(const QByteArray& name) {
  const QByteArray head = LanguageAndTerritory(name);
  const qsizetype underscore = head.indexOf('_');
  return underscore < 0 ? head : head.left(underscore);
}

QByteArray LocaleTerritory(const QByteArray& name) {
  const QByteArray head = LanguageAndTerritory(name);
  const qsizetype underscore = head.indexOf('_');
  return underscore < 0 ? QByteArray() : head.mid(underscore + 1);
}

}  // namespace kestrune
