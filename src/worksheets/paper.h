#pragma once

#include <QPageSize>
#include <QString>
#include <array>

namespace kestrune {

// The papers worksheets are printed on, by the name --paper takes; the first
// is the one for every locale that does not ask for another.
struct Paper {
  const char* name;
  QPageSize::PageSizeId size;
};

inline constexpr std::array<Paper, 2> kPapers{{
    {"a4", QPageSize::A4},
    {"letter", QPageSize::Letter},
}};

// The paper named (case aside), or null.
const Paper* PaperNamed(const QString& name);

// The paper of the locale's LC_PAPER: letter where it is letter, such as
// en_US; A4 otherwise and for the C locale. Reads the C library's locale,
// which QCoreApplication sets from the environment (LC_ALL, LC_PAPER, LANG)
// when it starts; for a locale the environment names but the system has not
// installed, the paper of its name's territory, as the C library's locale
// data gives it.
const Paper& LocalePaper();

}  // namespace kestrune
