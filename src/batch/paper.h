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

// The paper of the environment's LC_PAPER (through LC_ALL, LC_PAPER, LANG):
// letter where the locale's paper is letter, such as en_US; A4 otherwise, for
// the C locale and for a locale that is not installed.
const Paper& LocalePaper();

}  // namespace kestrune
