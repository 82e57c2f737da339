#pragma once

#include <gtest/gtest.h>

#include <QFont>

#include "puzzle/font_families.h"
#include "puzzle/page_font.h"

namespace kestrune::test {

// IPA Mincho, the printed-looking font the set-up installs, at `pixels`.
inline QFont Mincho(int pixels = 24) {
  EXPECT_TRUE(IsFontFamilyResolved("IPAMincho")) << "fonts-ipafont-mincho is missing";
  return PageFont(PageFontChoice{"IPAMincho", pixels}, 96);
}

}  // namespace kestrune::test
