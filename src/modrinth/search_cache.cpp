/*
 * Holds search pages in a map, each with the time it was stored. A lookup merely treats a stale
 * page as missing; deleting it is left to the next store or clear. Each public method holds the
 * mutex for its whole body, and `fresh` relies on its callers holding it.
 */
#include "modrinth/search_cache.hpp"

#include <fmt/format.h>

namespace modrinth {

bool SearchCache::fresh(const Entry& e, Clock::time_point now) {
  // The cast cuts off fractions: an age of 299.9 s counts as 299 and is fresh, 300.0 s is not.
  auto age = std::chrono::duration_cast<std::chrono::seconds>(now - e.stored);
  return age < kSearchFreshFor;
}

std::optional<SearchResponse> SearchCache::lookup(const std::string& key, Clock::time_point now) const {
  std::lock_guard lock(m_);
  auto it = entries_.find(key);
  if (it == entries_.end() || !fresh(it->second, now)) return std::nullopt;
  return it->second.response;
}

void SearchCache::store(const std::string& key, Clock::time_point now, SearchResponse response) {
  std::lock_guard lock(m_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (fresh(it->second, now)) ++it;
    else it = entries_.erase(it);
  }
  // Runs after the sweep, so only fresh pages count. With 64 of them the map is emptied and ends
  // up holding just the new page, even if its key was already present.
  if (entries_.size() >= kSearchCacheCap) entries_.clear();
  entries_.insert_or_assign(key, Entry{now, std::move(response)});
}

// Counts stale pages too, until a store sweeps them.
std::size_t SearchCache::size() const {
  std::lock_guard lock(m_);
  return entries_.size();
}

void SearchCache::clear() {
  std::lock_guard lock(m_);
  entries_.clear();
}

std::string search_key(std::string_view game_version, std::string_view query, std::string_view index,
                       std::string_view category, std::uint32_t offset) {
  // The separator keeps neighbouring fields apart: without it, query "ab" with index "c" would
  // give the same key as "a" with "bc".
  return fmt::format("{}\x01{}\x01{}\x01{}\x01{}", game_version, query, index, category, offset);
}

}  // namespace modrinth
