#pragma once

#include <QString>
#include <array>

// The words printed on worksheets, in the languages they are printed in.
// (What the tool says on the terminal is in batch_messages.h.)
namespace kestrune::sheet_texts {

inline constexpr char kCreator[] = "Kestrune";  // the PDF's creator

enum class Language { English, Japanese };

// The languages by the name --labels takes.
struct NamedLanguage {
  const char* name;
  Language language;
};
inline constexpr std::array<NamedLanguage, 2> kLanguages{{
    {"en", Language::English},
    {"ja", Language::Japanese},
}};

// The name --labels takes for `language`, which is also its language tag.
const char* NameOf(Language language);

// Japanese when the locale's messages are (LC_ALL, else LC_MESSAGES, else
// LANG, as the C library reads them, installed or not), English otherwise.
Language LocaleLanguage();

// The words of one language. Numbers are given from 0 and printed from 1,
// as people count.
struct Words {
  const char* defaultTitle;  // the heading when --title is not given
  const char* name;          // beside the line for the pupil's name
  const char* time;          // beside the line for the time taken
  const char* answers;       // the answer sheets' heading
  const char* noCells;       // a page too small for any cell
  QString (*puzzleNumber)(int index);
  QString (*row)(int row);
  QString (*column)(int column);
  QString (*pair)(const QString& base, const QString& odd);  // what a page shows
};

const Words& WordsOf(Language language);

}  // namespace kestrune::sheet_texts
