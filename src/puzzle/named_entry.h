#pragma once

#include <QLatin1String>
#include <QString>
#include <algorithm>

namespace kestrune {

// The entry of `table` whose `name` (a C string) is `name`, case aside; null
// for none. The tables of built-in choices are looked up by the names options
// take, and every choice takes its name in any case, by one rule.
template <typename Table>
const typename Table::value_type* FindNamed(const Table& table, const QString& name) {
  const auto found = std::ranges::find_if(table, [&](const typename Table::value_type& entry) {
    return name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0;
  });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace kestrune
