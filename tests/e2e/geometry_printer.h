#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <ostream>

// Shows the window's geometry in a failed check as numbers rather than bytes.
inline void PrintTo(const QPoint& point, std::ostream* out) { *out << point.x() << "," << point.y(); }
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " × " << size.height(); }
inline void PrintTo(const QMargins& margins, std::ostream* out) {
  *out << "left " << margins.left() << ", top " << margins.top() << ", right " << margins.right() << ", bottom "
       << margins.bottom();
}
