/*
 * Brings the game folders and the launcher's settings into step. The cosmetic step goes from disk
 * to settings: it walks the folders from list_game_dirs and keeps the loadout of the newest file.
 * The mod menu and renderer steps go the other way, each rewriting one file in the folder it is
 * given through an atomic write. The two Vulkan functions rely on offers_vulkan and change nothing
 * for a drop it turns down. No state is kept between calls.
 */
#include "launch/prep.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <nlohmann/json.hpp>

#include "commands/app_state.hpp"
#include "core/user_error.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "settings/file.hpp"
#include "util/fs.hpp"

namespace launch {

namespace fs = std::filesystem;

// A missing or unreadable instances folder sets the error code and gives an empty list; an error
// midway ends the walk with what was found so far.
std::vector<fs::path> list_game_dirs() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(paths::instances_dir(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // is_directory follows links, so the link test is needed to keep a linked folder out.
    if (it->is_symlink(kind) || !it->is_directory(kind)) continue;
    for (const auto& a : paths::list_account_dirs(it->path())) out.push_back(a);
    out.push_back(it->path());
  }
  return out;
}

// A file that is unreadable, is not JSON or has no loadout object is passed over. A valid loadout
// without the carried cosmetic still counts: if it is the newest, its empty map clears the slots
// in the settings. With no valid file at all the settings stay as they are.
void carry_cosmetic_loadout(lib::AppState& state, settings::Settings& s) {
  std::optional<std::map<std::string, std::string>> best;
  fs::file_time_type best_time{};
  for (const auto& dir : list_game_dirs()) {
    const fs::path file = dir / "config" / "ostrel" / "cosmetics.json";
    auto text = util::read_file(file);
    if (!text.ok()) continue;
    auto v = nlohmann::json::parse(*text, nullptr, false);
    if (!v.is_object() || !v.contains("loadout") || !v["loadout"].is_object()) continue;
    std::map<std::string, std::string> slots;
    for (auto it = v["loadout"].begin(); it != v["loadout"].end(); ++it)
      if (it.value().is_string() && it.value().get<std::string>() == kCarriedCosmetic) slots[it.key()] = std::string(kCarriedCosmetic);
    std::error_code ec;
    auto t = fs::last_write_time(file, ec);
    if (ec) t = fs::file_time_type{};
    // Strictly newer wins, so of two files with equal times the one listed first is kept.
    if (!best || t > best_time) best = std::move(slots), best_time = t;
  }
  if (!best || *best == s.cosmetics) return;
  // Into settings.json as it is now: a change saved since `s` was loaded stays.
  auto saved = settings::update(state, [&](settings::Settings& stored) -> lib::Status {
    stored.cosmetics = *best;
    return {};
  });
  // If the save fails, the caller's record still gets the slots, so this start uses them.
  if (saved.ok()) s = std::move(*saved);
  else s.cosmetics = *best;
}

// Other keys of an existing object are kept. Text that does not parse is replaced by a fresh
// object, while valid JSON of another kind, such as an array, is left alone.
void write_modmenu_config(const fs::path& game_dir) {
  const fs::path file = game_dir / "config" / "modmenu.json";
  nlohmann::json v = nlohmann::json::object();
  if (auto text = util::read_file(file); text.ok()) {
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_discarded()) {
      if (!parsed.is_object()) return;
      v = parsed;
    }
  }
  auto is_false = [&](const char* k) { return v.contains(k) && v[k].is_boolean() && !v[k].get<bool>(); };
  // Both switches are already off, so the file is not written again.
  if (is_false("update_checker") && is_false("button_update_badge")) return;
  v["update_checker"] = false;
  v["button_update_badge"] = false;
  (void)util::write_file_atomic(file, v.dump(2));
}

// Compares the parts as numbers, not text: "26.10" passes because 10 >= 2, "26.1.3" and a bare
// "26" do not, and "27" passes on its major part alone. A part with any other character, as in
// "26.2-rc", is no number and gives false.
bool offers_vulkan(std::string_view drop_id) {
  auto number = [](std::string_view part) -> std::optional<unsigned long> {
    // Nine digits at most, so the value fits even a 32-bit unsigned long.
    if (part.empty() || part.size() > 9) return std::nullopt;
    unsigned long v = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    return v;
  };
  std::size_t dot = drop_id.find('.');
  auto major = number(drop_id.substr(0, dot));
  if (!major) return false;
  if (*major != 26) return *major > 26;
  if (dot == std::string_view::npos) return false;
  std::string_view rest = drop_id.substr(dot + 1);
  auto minor = number(rest.substr(0, rest.find('.')));
  return minor && *minor >= 2;
}

// A missing mods folder ends the loop at once and passes. Names are lowercased first, so
// "Voxy-1.jar" matches, and several matching jars are named once in the message.
lib::Status check_vulkan_mods(std::string_view drop_id, bool prefer_vulkan) {
  if (!prefer_vulkan || !offers_vulkan(drop_id)) return {};
  std::vector<std::string> offending;
  std::error_code ec;
  for (fs::directory_iterator it(paths::instances_dir() / drop_id / "mods", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.starts_with("voxy") && name.ends_with(".jar") &&
        std::find(offending.begin(), offending.end(), "Voxy") == offending.end())
      offending.push_back("Voxy");
  }
  if (offending.empty()) return {};
  std::string names;
  for (std::size_t i = 0; i < offending.size(); ++i) names += (i ? " and " : "") + offending[i];
  return lib::fail(lib::CommandError::state(fmt::format(
      "{} needs OpenGL and crashes when Vulkan is on. Turn Vulkan off in Settings, or remove it from the mods folder for {}.",
      names, drop_id)));
}

// Takes out every backend line and appends one new line at the end, keeping the other lines in
// order. Without the Vulkan preference the file is rewritten only if it named vulkan before; any
// other backend choice stays untouched.
lib::Status read_renderer_preference(const fs::path& game_dir, std::string_view drop_id, bool prefer_vulkan) {
  if (!paths::is_safe_name(drop_id)) return lib::fail(lib::CommandError::state("Ostrel can't use that drop name."));
  if (!offers_vulkan(drop_id)) return {};
  const fs::path file = game_dir / "options.txt";
  auto text = util::read_file(file);
  // Only a file that is not there starts empty; one that cannot be read is left as it is, never
  // replaced by the one backend line.
  std::error_code missing;
  if (!text.ok() && (fs::exists(file, missing) || missing)) return {};
  std::string body = text.ok() ? *text : std::string();
  std::vector<std::string> lines;
  bool had_vulkan = false;
  for (std::size_t pos = 0; pos < body.size();) {
    std::size_t lf = body.find('\n', pos);
    std::string line = body.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
    // The CR is dropped here because the write below ends every line with CRLF; keeping it would
    // double it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = lf == std::string::npos ? body.size() : lf + 1;
    if (line.starts_with("preferredGraphicsBackend:")) {
      had_vulkan = had_vulkan || line.find("vulkan") != std::string::npos;
      continue;
    }
    lines.push_back(line);
  }
  const char* value = nullptr;
  if (prefer_vulkan) value = "vulkan";
  else if (had_vulkan) value = "default";
  if (!value) return {};
  lines.push_back(fmt::format("preferredGraphicsBackend:\"{}\"", value));
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  util::log_line(fmt::format("ostrel: renderer preference for {} = {}", drop_id, value));
  return util::write_file_atomic(file, out);
}

}  // namespace launch
