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
// en_US; A4 otherwise, for the C locale and for a locale that is not
// installed. Reads the C library's locale, which QCoreApplication sets from
// the environment (LC_ALL, LC_PAPER, LANG) when it starts.
const Paper& LocalePaper();

}  // namespace kestrune
