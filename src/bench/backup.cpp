#include "bench/backup.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "bench/settings_files.hpp"
#include "core/user_error.hpp"
#include "instance/meta.hpp"
#include "paths/paths.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"

namespace bench {

namespace fs = std::filesystem;

namespace {

constexpr const char* backup_refusal = "Couldn't back up your settings before the test \u2014 nothing was changed.";
constexpr const char* restore_refusal =
    "The benchmark couldn't put all your settings back \u2014 check your video settings before you play.";

std::string journal_text(const std::vector<SavedFile>& files) {
  util::json::Json list = util::json::Json::array();
  for (const auto& f : files) {
    util::json::Json e = util::json::Json::object();
    e["path"] = f.path.string();
    e["content"] = f.content ? util::json::Json(util::base64_encode(*f.content)) : util::json::Json(nullptr);
    list.push_back(std::move(e));
  }
  util::json::Json root = util::json::Json::object();
  root["files"] = std::move(list);
  return util::json::dump_pretty(root);
}

std::optional<std::vector<SavedFile>> parse_journal(std::string_view text, const fs::path& root) {
  auto doc = util::json::Document::parse(text);
  if (!doc.ok() || !doc->root().is_object()) return std::nullopt;
  auto files = doc->root().find("files");
  if (!files || !files->is_array()) return std::nullopt;
  std::vector<SavedFile> out;
  for (const auto& e : files->elements()) {
    auto path = e.find("path");
    auto content = e.find("content");
    if (!path || !path->is_string() || !content) return std::nullopt;
    fs::path p(std::string(path->as_string()));
    // Only files inside the folder the launcher keeps its games in are ever put back.
    if (!p.is_absolute() || !instance::path_inside(p.string(), root.string())) return std::nullopt;
    SavedFile f{p, std::nullopt};
    if (content->is_string()) {
      f.content = util::base64_decode(content->as_string());
      if (!f.content) return std::nullopt;
    } else if (!content->is_null()) {
      return std::nullopt;
    }
    out.push_back(std::move(f));
  }
  return out;
}

void remove_journal(const fs::path& journal) {
  std::error_code ec;
  fs::remove(journal, ec);
}

}  // namespace

fs::path backup_journal_path() { return paths::data_dir() / "bench-settings-backup.json"; }

std::vector<fs::path> collect_settings_files(const fs::path& game_dir) {
  std::vector<fs::path> out = {game_dir / "options.txt",
                               game_dir / "config" / "iris.properties",
                               game_dir / "config" / "ostrel" / "features.json",
                               game_dir / "config" / "sodium-options.json",
                               game_dir / "config" / "dynamic_fps.json",
                               game_dir / "config" / "DistantHorizons.toml"};
  std::vector<std::string> names;
  shader_settings_files(game_dir, names);
  if (auto player = newest_account_dir(game_dir)) shader_settings_files(*player, names);
  std::stable_sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const auto& n : names) out.push_back(game_dir / "shaderpacks" / n);
  return out;
}

lib::Result<SettingsBackup> backup_settings(const std::vector<fs::path>& paths, const fs::path& journal) {
  std::vector<SavedFile> files;
  files.reserve(paths.size());
  for (const auto& p : paths) {
    std::error_code ec;
    bool present = fs::exists(p, ec);
    if (ec) return lib::fail(util::user_error(backup_refusal, fmt::format("bench backup {}", p.string()), ec.message()));
    if (!present) {
      files.push_back({p, std::nullopt});
      continue;
    }
    auto bytes = util::read_file(p);
    if (!bytes.ok())
      return lib::fail(util::user_error(backup_refusal, fmt::format("bench backup {}", p.string()), bytes.error().message));
    files.push_back({p, std::move(*bytes)});
  }
  // The journal is in place before any file changes; without it the run does not start.
  if (auto w = util::write_file_atomic(journal, journal_text(files), 0600); !w.ok())
    return lib::fail(util::user_error(backup_refusal, "bench backup journal", w.error().message));
  return SettingsBackup(std::move(files), journal);
}

lib::Status restore_settings(const std::vector<SavedFile>& files) {
  std::optional<std::string> first_failure;
  for (const auto& f : files) {
    std::string detail;
    if (!f.content) {
      std::error_code ec;
      fs::remove(f.path, ec);
      if (ec && ec != std::errc::no_such_file_or_directory) detail = ec.message();
    } else if (auto w = util::write_file_atomic(f.path, *f.content); !w.ok()) {
      detail = w.error().message;
    }
    if (!detail.empty() && !first_failure) first_failure = fmt::format("{} ({})", f.path.string(), detail);
  }
  if (!first_failure) return {};
  return lib::fail(util::user_error(restore_refusal, "bench restore", *first_failure));
}

SettingsBackup::SettingsBackup(SettingsBackup&& other) noexcept
    : files_(std::move(other.files_)), journal_(std::move(other.journal_)), restored_(other.restored_) {
  other.moved_ = true;
}

lib::Status SettingsBackup::final_restore() {
  if (restored_) return {};
  restored_ = true;
  OSTREL_CHECK(restore_settings(files_));
  remove_journal(journal_);
  return {};
}

SettingsBackup::~SettingsBackup() {
  if (moved_ || restored_) return;
  restored_ = true;
  if (auto r = restore_settings(files_); !r.ok()) {
    std::fprintf(stderr, "ostrel bench: %s\n", r.error().message.c_str());
    return;  // the journal stays, so the next start tries again
  }
  remove_journal(journal_);
}

void restore_pending_backup(const fs::path& journal, const fs::path& root) {
  std::error_code ec;
  if (!fs::exists(journal, ec)) return;
  auto text = util::read_file(journal);
  if (!text.ok()) return;
  auto files = parse_journal(*text, root);
  if (!files) {
    std::fprintf(stderr, "ostrel: bench backup journal \u2014 not a settings backup, removed\n");
    remove_journal(journal);
    return;
  }
  if (auto r = restore_settings(*files); !r.ok()) {
    std::fprintf(stderr, "ostrel bench: %s\n", r.error().message.c_str());
    return;
  }
  remove_journal(journal);
}

}  // namespace bench
