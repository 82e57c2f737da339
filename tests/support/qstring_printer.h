#pragma once

#include <QString>
#include <ostream>

// Shows a QString in a failed check as its text rather than as raw UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
