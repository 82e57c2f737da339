#include "paper.h"

#include <langinfo.h>

#include <QSizeF>
#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "locale_name.h"
#include "puzzle/named_entry.h"

namespace kestrune {

namespace {

struct Millimetres {
  int width = 0;
  int height = 0;
  bool operator==(const Millimetres&) const = default;
};

// glibc gives the paper of the C library's locale in whole millimetres, as
// the item's value in place of a string.
Millimetres LocalePaperSize() {
  return {static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH))),
          static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)))};
}

// The territories whose locales glibc's locale data gives letter paper
// (their LC_PAPER copies en_US's or en_CA's); every other territory's is A4.
constexpr std::array<std::string_view, 14> kLetterTerritories{
    "BO", "CA", "CL", "CO", "CR", "GT", "MX", "NI", "PA", "PH", "PR", "SV", "US", "VE",
};

// Whether the C library's paper is that of the locale the environment names:
// false when that locale is not installed and the C library fell back to C.
bool LocaleInstalled(const QByteArray& named) {
  const char* inEffect = std::setlocale(LC_PAPER, nullptr);
  return named.isEmpty() || (inEffect != nullptr && named == inEffect);
}

Millimetres RoundedSize(QPageSize::PageSizeId id) {
  const QSizeF size = QPageSize::size(id, QPageSize::Millimeter);
  return {static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height()))};
}

}  // namespace

const Paper* PaperNamed(const QString& name) { return FindNamed(kPapers, name); }

const Paper& LocalePaper() {
  const QByteArray named = LocaleNameOf("LC_PAPER");
  if (!LocaleInstalled(named)) {
    const bool letter =
        std::ranges::find(kLetterTerritories, std::string_view(LocaleTerritory(named))) != kLetterTerritories.end();
    return *PaperNamed(QString::fromLatin1(letter ? "letter" : "a4"));
  }
  const Millimetres size = LocalePaperSize();
  for (const Paper& paper : kPapers) {
    if (RoundedSize(paper.size) == size) return paper;
  }
  return kPapers[0];
}

}  // namespace kestrune
