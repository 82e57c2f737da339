#pragma once

#include <QImage>

namespace kestrune::test {

// Every pixel pure white (a null image counts as white).
bool IsAllWhite(const QImage& image);

}  // namespace kestrune::test
