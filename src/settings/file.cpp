#include "settings/file.hpp"

#include "commands/app_state.hpp"

#include <algorithm>
#include <mutex>
#include <string>

#include "paths/paths.hpp"
#include "settings/record_json.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"

namespace settings {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

std::string_view strip_bom(std::string_view bytes) {
  if (bytes.substr(0, bom.size()) == bom) bytes.remove_prefix(bom.size());
  return bytes;
}

bool only_white_space(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

fs::path settings_path() { return paths::data_dir() / "settings.json"; }

fs::path settings_backup_path() { return paths::data_dir() / "settings.json.bad"; }

lib::Result<Settings> parse_settings(std::string_view bytes) {
  // The parser would skip a byte-order mark itself; here only load() strips one.
  if (bytes.substr(0, bom.size()) == bom)
    return lib::fail(lib::CommandError::json("expected value at line 1 column 1"));
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(bytes));
  return read_settings(doc.root(), Source::file);
}

Settings load() {
  if (auto content = util::read_file(settings_path()); content.ok()) {
    if (auto parsed = parse_settings(strip_bom(*content)); parsed.ok()) return std::move(*parsed);
  }
  auto defaults = parse_settings("{}");
  if (!defaults.ok()) paths::fatal("empty settings must parse");
  return std::move(*defaults);
}

std::string pretty_text(const Settings& s) { return util::json::dump_pretty(to_json(s)); }

lib::Status save(const Settings& s) {
  fs::path path = settings_path();
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return lib::fail(util::io_error(ec));
  std::string text = pretty_text(s);

  // Keep a file that does not read as settings before it is replaced: it may be the player's
  // settings with one typo.
  if (auto current = util::read_file(path); current.ok()) {
    std::string_view body = strip_bom(*current);
    if (!only_white_space(body) && !parse_settings(body).ok())
      OSTREL_CHECK(util::write_file_atomic(settings_backup_path(), *current));
  }
  return util::write_file_atomic(path, text);
}

bool restore_curated_mod(Settings& s, std::string_view slug) {
  auto& removed = s.removed_mods;
  if (std::find(removed.begin(), removed.end(), slug) == removed.end()) return false;
  removed.erase(std::remove(removed.begin(), removed.end(), slug), removed.end());
  s.optional_mods.insert_or_assign(std::string(slug), true);
  return true;
}

lib::Result<Settings> update(lib::AppState& state, const Change& change, Save when) {
  std::lock_guard lock(state.settings_lock);
  Settings s = load();
  const std::string before = pretty_text(s);
  OSTREL_CHECK(change(s));
  // A change that changes nothing writes nothing: the file stays as it is, a hand-edited one that
  // does not read as settings included.
  if (when == Save::when_changed && pretty_text(s) == before) return s;
  OSTREL_CHECK(save(s));
  return s;
}

}  // namespace settings
