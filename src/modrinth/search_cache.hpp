// The short-lived memory of search pages: a repeated search within 300 s is answered without a
// request. Bounded at 64 entries by clearing it whole. One per process, guarded by its mutex,
// which is never held while a request is under way.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "modrinth/records.hpp"

namespace modrinth {

inline constexpr std::chrono::seconds kSearchFreshFor{300};
inline constexpr std::size_t kSearchCacheCap = 64;

class SearchCache {
 public:
  using Clock = std::chrono::steady_clock;

  // A copy of the stored page while it is fresh (its age in whole seconds below 300).
  std::optional<SearchResponse> lookup(const std::string& key, Clock::time_point now) const;
  // After a successful search: sweeps stale entries, clears everything when 64 or more remain,
  // then stores the page under the key.
  void store(const std::string& key, Clock::time_point now, SearchResponse response);
  std::size_t size() const;
  void clear();

 private:
  struct Entry {
    Clock::time_point stored;
    SearchResponse response;
  };
  static bool fresh(const Entry& e, Clock::time_point now);
  mutable std::mutex m_;
  std::map<std::string, Entry> entries_;
};

// The key of one search: game version, query, index, category (empty when none), offset, joined
// by U+0001.
std::string search_key(std::string_view game_version, std::string_view query, std::string_view index,
                       std::string_view category, std::uint32_t offset);

}  // namespace modrinth
