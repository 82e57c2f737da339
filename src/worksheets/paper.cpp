#include "paper.h"

#include <langinfo.h>

#include <QSizeF>
#include <cmath>
#include <cstdint>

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

Millimetres RoundedSize(QPageSize::PageSizeId id) {
  const QSizeF size = QPageSize::size(id, QPageSize::Millimeter);
  return {static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height()))};
}

}  // namespace

const Paper* PaperNamed(const QString& name) { return FindNamed(kPapers, name); }

const Paper& LocalePaper() {
  const Millimetres size = LocalePaperSize();
  for (const Paper& paper : kPapers) {
    if (RoundedSize(paper.size) == size) return paper;
  }
  return kPapers[0];
}

}  // namespace kestrune
