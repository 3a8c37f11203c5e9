#include "cosmetics/cosmetics.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "commands/app_state.hpp"
#include "paths/paths.hpp"
#include "settings/effects.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace cosmetics {

namespace fs = std::filesystem;

namespace {

// The file is a few KiB; the cap keeps a stray huge file from being loaded.
constexpr std::uint64_t kExistingCap = 4 * 1024 * 1024;

// A player id as the mod reads it: dashed and lower case when it is a UUID in any spelling (the
// settings may hold the undashed form the profile service gives); anything else as it stands.
std::string friend_key(const std::string& id) {
  std::string hex;
  for (char c : id)
    if (c != '-') hex += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
  if (hex.size() != 32 || hex.find_first_not_of("0123456789abcdef") != std::string::npos) return id;
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

}  // namespace

fs::path cosmetics_path(const fs::path& game_dir) { return game_dir / "config" / "ostrel" / "cosmetics.json"; }

std::string cosmetics_text(const std::optional<std::string>& existing, const settings::Settings& settings) {
  nlohmann::json old;  // null: no usable file
  if (existing) {
    old = nlohmann::json::parse(*existing, nullptr, false);
    if (old.is_discarded()) old = nullptr;
  }
  nlohmann::json out = nlohmann::json::object();  // std::map underneath: keys sorted at every level
  if (old.is_object() && old.contains("loadout") && old["loadout"].is_object()) {
    // The game's own loadout wins, with the stamp of when the mod set it (the launcher never
    // changes the loadout itself, so its stamp is never newer).
    out["loadout"] = old["loadout"];
    if (old.contains("loadoutSetAt") && old["loadoutSetAt"].is_number_integer()) out["loadoutSetAt"] = old["loadoutSetAt"];
  } else {
    out["loadout"] = nlohmann::json::object();
    for (const auto& [slot, piece] : settings.cosmetics) out["loadout"][slot] = piece;
  }
  out["options"] = old.is_object() && old.contains("options") ? old["options"] : nlohmann::json::object();
  nlohmann::json friends = nlohmann::json::object();
  for (const auto& [friend_id, loadout] : settings.cosmetic_friends) {
    nlohmann::json l = nlohmann::json::object();
    for (const auto& [slot, piece] : loadout) l[slot] = piece;
    friends[friend_key(friend_id)] = std::move(l);
  }
  out["friends"] = std::move(friends);
  out["schema"] = 1;
  return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

lib::Status write_cosmetics_file(const fs::path& game_dir, const settings::Settings& settings) {
  const fs::path file = cosmetics_path(game_dir);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return lib::fail(util::io_error(ec));
  return util::write_file_atomic(file, cosmetics_text(util::read_regular_file(file, kExistingCap), settings));
}

std::vector<fs::path> game_dirs(const fs::path& instances_dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(instances_dir, ec), end;
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code dec;
    if (!it->is_directory(dec)) continue;
    for (fs::path& d : paths::list_account_dirs(it->path())) out.push_back(std::move(d));
    out.push_back(it->path());
  }
  return out;
}

void write_all_cosmetics_files(const fs::path& instances_dir, const settings::Settings& settings) {
  for (const fs::path& dir : game_dirs(instances_dir)) (void)write_cosmetics_file(dir, settings);
}

void follow_saved_settings(lib::AppState& state) {
  state.subsystem<settings::SavedObservers>().add(
      [](const settings::Settings& saved) { write_all_cosmetics_files(paths::instances_dir(), saved); });
}

}  // namespace cosmetics
