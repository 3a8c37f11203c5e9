/*
 * Arranges a JSON object's members for the record and map readers, as written or sorted by key.
 */
#include "util/record.hpp"

#include <algorithm>

namespace util::record::detail {

std::vector<std::pair<std::string_view, Value>> members_in_order(const Value& v, const Context& ctx) {
  auto members = v.members();
  if (ctx.order == Order::document) return members;
  // Stability keeps equal keys in document order, so b=1, a=2, b=3 gives a=2, b=3.
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<std::string_view, Value>> out;
  out.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;  // the last one counts
    out.push_back(members[i]);
  }
  return out;
}

}  // namespace util::record::detail
