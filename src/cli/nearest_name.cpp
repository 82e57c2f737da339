#include "nearest_name.h"

#include <algorithm>
#include <cstddef>

namespace kestrune {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // ASCII only, whatever the locale: the names are.
  std::ranges::transform(lower, lower.begin(),
                         [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// Edits from `a` to `b`: letters changed, left out, put in, or two
// neighbours swapped (the optimal string alignment distance).
std::size_t Edits(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The most edits a typed name of `letters` may be away: none for the
// shortest, which would be near almost anything.
std::size_t MostEdits(std::size_t letters) { return std::min<std::size_t>(2, letters / 3); }

}  // namespace

std::optional<std::string> NearestName(std::string_view typed, const std::vector<std::string>& names) {
  const std::string lower = Lower(typed);
  // The letters that tell names apart, without the dashes all long options share.
  const std::size_t letters = lower.size() - std::min(lower.find_first_not_of('-'), lower.size());
  if (letters < 2) return std::nullopt;
  const auto begun =
      std::ranges::count_if(names, [&](const std::string& name) { return Lower(name).starts_with(lower); });
  if (begun == 1) {
    return *std::ranges::find_if(names, [&](const std::string& name) { return Lower(name).starts_with(lower); });
  }
  std::optional<std::string> nearest;
  std::size_t fewest = MostEdits(letters) + 1;
  bool tied = false;
  for (const std::string& name : names) {
    const std::size_t edits = Edits(lower, Lower(name));
    if (edits < fewest) {
      fewest = edits;
      nearest = name;
      tied = false;
    } else if (edits == fewest && nearest) {
      tied = true;
    }
  }
  if (tied || fewest == 0) return std::nullopt;
  return nearest;
}

}  // namespace kestrune
