// skins_sync_account: fills the library from the account's profile skins, the official
// launcher's custom skins and, when the player allowed it, a skin-history service; repeats
// already in the library are removed first.
#pragma once
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "core/result.hpp"
#include "core/task.hpp"
#include "http/client.hpp"
#include "util/json.hpp"

namespace skin {

inline constexpr std::string_view HISTORY_ORIGIN = "https://api.crafty.gg";
inline constexpr std::uint64_t MAX_HISTORY_BYTES = 4'194'304;
inline constexpr std::uint64_t MAX_LAUNCHER_SKINS_BYTES = 32u << 20;

struct SkinSyncResult {
  std::uint32_t added = 0;
  std::uint32_t found = 0;
};
util::json::Json sync_result_json(const SkinSyncResult& r);

// The profile ids whose skin history this run has asked for already (one AppState's).
struct HistoryRequests {
  std::mutex lock;
  std::set<std::string> ids;
  // Adds the id; false when it was there already.
  bool first_request(const std::string& id);
};

// The history service's id form: dashes removed, lower-cased, 32 hex digits; nothing else.
std::optional<std::string> history_id(std::string_view profile_id);

lib::Task<lib::Result<SkinSyncResult>> sync_account_skins(std::shared_ptr<http::Client> client,
                                                          HistoryRequests& requested, std::string profile_id,
                                                          std::string token, bool history);

}  // namespace skin
