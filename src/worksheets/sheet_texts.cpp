/*
 * Holds the printed words of each language as constant tables and picks between them. The locale
 * or a caller settles the Language, and WordsOf turns it into a table that lasts as long as the
 * program, so callers may keep the reference.
 */
#include "sheet_texts.h"

#include "locale_name.h"

namespace kestrune::sheet_texts {

namespace {

// Lambdas without captures convert to the plain function pointers in Words. The pair puts the odd
// text first here, but the base text first in Japanese.
constexpr Words kEnglish{
    "Find the odd one out",
    "Name",
    "Time",
    "Answers",
    "no cells",
    [](int index) { return QStringLiteral("No. %1").arg(index + 1); },
    [](int row) { return QStringLiteral("row %1").arg(row + 1); },
    [](int column) { return QStringLiteral("column %1").arg(column + 1); },
    [](const QString& base, const QString& odd) { return QStringLiteral("%1 among %2").arg(odd, base); },
};

constexpr Words kJapanese{
    "なかまはずれをさがそう",
    "なまえ",
    "じかん",
    "こたえ",
    "マスなし",
    [](int index) { return QStringLiteral("第%1問").arg(index + 1); },
    [](int row) { return QStringLiteral("%1行目").arg(row + 1); },
    [](int column) { return QStringLiteral("%1列目").arg(column + 1); },
    [](const QString& base, const QString& odd) { return QStringLiteral("%1の中の%2").arg(base, odd); },
};

}  // namespace

Language LocaleLanguage() {
  return LocaleLanguageCode(LocaleNameOf("LC_MESSAGES")) == "ja" ? Language::Japanese : Language::English;
}

const char* NameOf(Language language) {
  for (const NamedLanguage& entry : kLanguages) {
    if (entry.language == language) return entry.name;
  }
  // A language not in the list falls back to the first entry, "en".
  return kLanguages[0].name;
}

const Words& WordsOf(Language language) { return language == Language::Japanese ? kJapanese : kEnglish; }

}  // namespace kestrune::sheet_texts
