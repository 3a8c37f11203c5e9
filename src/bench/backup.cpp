#include "bench/backup.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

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

// A process as the journal names it: pid, start time (clock ticks after boot) and the boot.
struct GameMark {
  std::int64_t pid = 0;
  std::uint64_t started = 0;
  std::string boot;
};

std::string read_small(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string boot_id() {
  std::string id = read_small("/proc/sys/kernel/random/boot_id");
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

// The start time of `pid` while it runs (field 22 of /proc/PID/stat); nothing once it has ended,
// a zombie included.
std::optional<std::uint64_t> process_started(std::int64_t pid) {
  std::string stat = read_small(fs::path("/proc") / std::to_string(pid) / "stat");
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  fields >> state;  // field 3
  if (state.empty() || state == "Z" || state == "X") return std::nullopt;
  std::string field;
  for (int i = 4; i <= 22 && fields >> field; ++i)
    if (i == 22) {
      try {
        return std::stoull(field);
      } catch (...) {
        return std::nullopt;
      }
    }
  return std::nullopt;
}

// Whether the journal's pid can be a side's game at all. A side's game is started by the launcher
// in a session of its own, so it is never the first process, nor this launcher, nor anything in
// the launcher's own process group: signalling such a pid (or its group: kill(-1) reaches every
// process it may) would hit what the journal never named.
bool may_be_side_game(pid_t pid) {
  if (pid <= 1 || pid == ::getpid() || pid == ::getpgrp()) return false;
  const pid_t group = ::getpgid(pid);
  return group > 1 && group != ::getpgrp();
}

// Ends the journalled game when that very process (pid, start time and boot) still runs; false
// when it would not end.
bool end_left_game(const GameMark& game) {
  auto same = [&] {
    auto started = process_started(game.pid);
    return started && *started == game.started;
  };
  if (game.pid <= 1 || game.pid > 0x7FFFFFFF || game.boot != boot_id() || !same()) return true;
  const pid_t pid = static_cast<pid_t>(game.pid);
  if (!may_be_side_game(pid)) {
    std::fprintf(stderr, "ostrel bench: the journal names pid %d, which is no side's game \u2014 nothing is signalled\n", pid);
    return true;
  }
  // The group is signalled only when the game itself leads it (it runs in a session of its own).
  const bool leads_group = ::getpgid(pid) == pid;
  for (int sig : {SIGTERM, SIGKILL}) {
    std::fprintf(stderr, "ostrel bench: a side's game (pid %d) outlived the last run — ending it\n", pid);
    ::kill(leads_group ? -pid : pid, sig);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (same() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!same()) return true;
  }
  return false;
}

std::string journal_text(const std::vector<SavedFile>& files, const std::optional<GameMark>& game = std::nullopt) {
  util::json::Json list = util::json::Json::array();
  for (const auto& f : files) {
    util::json::Json e = util::json::Json::object();
    e["path"] = f.path.string();
    e["content"] = f.content ? util::json::Json(util::base64_encode(*f.content)) : util::json::Json(nullptr);
    list.push_back(std::move(e));
  }
  util::json::Json root = util::json::Json::object();
  root["files"] = std::move(list);
  if (game) root["game"] = util::json::Json{{"pid", game->pid}, {"started", game->started}, {"boot", game->boot}};
  return util::json::dump_pretty(root);
}

struct Journal {
  std::vector<SavedFile> files;
  std::optional<GameMark> game;
};

std::optional<Journal> parse_journal(std::string_view text, const fs::path& root) {
  auto doc = util::json::Document::parse(text);
  if (!doc.ok() || !doc->root().is_object()) return std::nullopt;
  auto files = doc->root().find("files");
  if (!files || !files->is_array()) return std::nullopt;
  Journal out;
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
    out.files.push_back(std::move(f));
  }
  if (auto game = doc->root().find("game")) {
    auto pid = game->find("pid");
    auto started = game->find("started");
    auto boot = game->find("boot");
    auto whole = [](const std::optional<util::json::Value>& v) { return v && v->kind() == util::json::Kind::unsigned_int; };
    if (!whole(pid) || !whole(started) || !boot || !boot->is_string() || pid->as_u64() > 0x7FFFFFFF) return std::nullopt;
    out.game = GameMark{static_cast<std::int64_t>(pid->as_u64()), started->as_u64(), std::string(boot->as_string())};
  }
  return out;
}

void remove_journal(const fs::path& journal) {
  std::error_code ec;
  fs::remove(journal, ec);
}

// Removes the journal that was read as `text`; a journal that changed since (a run that began
// meanwhile wrote its own) is that run's and stays.
void remove_journal_read_as(const fs::path& journal, std::string_view text) {
  auto now = util::read_file(journal);
  if (now.ok() && *now == text) remove_journal(journal);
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

lib::Status SettingsBackup::note_game(std::uint32_t pid) {
  auto started = process_started(pid);
  if (!started) return {};  // already gone: nothing outlives the launcher
  return util::write_file_atomic(journal_, journal_text(files_, GameMark{pid, *started, boot_id()}), 0600);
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
  auto parsed = parse_journal(*text, root);
  if (!parsed) {
    std::fprintf(stderr, "ostrel: bench backup journal \u2014 not a settings backup, removed\n");
    remove_journal_read_as(journal, *text);
    return;
  }
  if (parsed->game && !end_left_game(*parsed->game)) {
    std::fprintf(stderr, "ostrel bench: the last run's game does not end \u2014 its settings are put back at a later start\n");
    return;
  }
  if (auto r = restore_settings(parsed->files); !r.ok()) {
    std::fprintf(stderr, "ostrel bench: %s\n", r.error().message.c_str());
    return;
  }
  remove_journal_read_as(journal, *text);
}

}  // namespace bench
