#pragma once

#include <QLatin1String>
#include <QString>
#include <algorithm>

namespace kestrune {

// The entry of `table` whose `name` (a C string) is `name`; null for none.
// The tables of built-in choices are looked up by the names options take.
template <typename Table>
const typename Table::value_type* FindNamed(const Table& table, const QString& name) {
  const auto found = std::ranges::find_if(
      table, [&name](const typename Table::value_type& entry) { return name == QLatin1String(entry.name); });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace kestrune
