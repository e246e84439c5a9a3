#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

// Lists from outside keep their first entries of distinct id: a repeated id counts once (its
// first copy stays), and nothing past `limit` is copied or kept.
namespace ostrel {

// The first `limit` records of `records` (any range) with distinct `key(record)`, in order.
template <typename Record, typename Range, typename Key>
std::vector<Record> firstDistinct(const Range& records, std::size_t limit, Key key) {
  std::vector<Record> kept;
  std::unordered_set<std::string> seen;
  for (const Record& record : records) {
    if (kept.size() >= limit) break;
    if (!seen.insert(std::string(key(record))).second) continue;
    kept.push_back(record);
  }
  return kept;
}

// The same in place.
template <typename Record, typename Key>
void keepFirstDistinct(std::vector<Record>& records, std::size_t limit, Key key) {
  std::unordered_set<std::string> seen;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < records.size() && kept < limit; ++i) {
    if (!seen.insert(std::string(key(records[i]))).second) continue;
    if (kept != i) records[kept] = std::move(records[i]);
    ++kept;
  }
  records.resize(kept);
}

}  // namespace ostrel
