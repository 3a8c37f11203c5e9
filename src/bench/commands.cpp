/*
 * Answers the two read-only questions the benchmark panel asks: what a test would start from, and
 * what earlier tests found. Both command coroutines hand their disk work to the blocking pool,
 * then turn the result into a JSON reply or pass its error on. The options command first waits
 * until saved settings are back in place, because the scan reads those same files. The command
 * table joins these two commands with the runner's rows.
 */
#include "bench/commands.hpp"

#include <algorithm>
#include <system_error>

#include "auth/store.hpp"
#include "bench/config.hpp"
#include "bench/history.hpp"
#include "bench/runner.hpp"
#include "bench/settings_files.hpp"
#include "commands/app_state.hpp"
#include "commands/command.hpp"
#include "commands/settings_restore.hpp"
#include "core/runtime.hpp"
#include "core/user_error.hpp"
#include "fps_doctor/readers.hpp"
#include "instance/meta.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "settings/file.hpp"
#include "util/text.hpp"

namespace bench {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t default_measure_secs = 60;

template <typename T>
util::json::Json or_null(const std::optional<T>& v) {
  return v ? util::json::Json(*v) : util::json::Json(nullptr);
}

// Lists folders and zip files by name. A missing shaderpacks folder sets the error code in the
// constructor, so the loop never starts and the list is empty.
std::vector<std::string> shader_packs(const fs::path& game_dir) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(game_dir / "shaderpacks", ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // These names go into a JSON reply, which has to be UTF-8, so a name in another encoding is
    // left out.
    if (!util::valid_utf8(name)) continue;
    // A separate error code keeps one unreadable entry from ending the loop, which stops on the
    // outer one.
    std::error_code e;
    // Lowering the name first lets "Pack.ZIP" count as a zip.
    bool pack = fs::is_directory(it->path(), e) || util::ascii_lower(name).ends_with(".zip");
    if (pack && paths::is_safe_name(name)) out.push_back(name);
  }
  // Directory iteration has no specified order, so sorting keeps the list the same between scans.
  std::sort(out.begin(), out.end());
  return out;
}

lib::CommandError history_failure(const std::string& description) {
  return util::user_error("Benchmark history read failed: " + description, "bench history", description);
}

}  // namespace

lib::Task<lib::Result<std::vector<BenchReport>>> read_history_job(std::function<std::vector<BenchReport>()> read) {
  // The job catches what its read throws, so the reply can say what went wrong.
  auto job = [read = std::move(read)]() -> lib::Result<std::vector<BenchReport>> {
    try {
      return read();
    } catch (const std::exception& e) {
      // A read that throws "bad record" is reported as "Benchmark history read failed: the read
      // ended abnormally (bad record)".
      return lib::fail(history_failure(std::string("the read ended abnormally (") + e.what() + ")"));
    } catch (...) {
      return lib::fail(history_failure("the read ended abnormally"));
    }
  };
  co_return co_await lib::run_blocking_with("Benchmark history read failed: the read did not finish.", "bench history",
                                            std::move(job));
}

bool world_exists(const fs::path& game_dir, const std::string& world) {
  std::error_code ec;
  // With the error code overload, a path that can't be checked counts as no world instead of
  // throwing.
  return fs::exists(game_dir / "saves" / world / "level.dat", ec);
}

// Builds the full reply with its defaults first and fills it in afterwards, so every return
// carries the same keys.
util::json::Json scan_options(const std::optional<std::string>& drop_id, bool game_running) {
  using util::json::Json;
  Json current = Json::object();
  for (const char* k : {"vsync", "max_fps", "render_distance", "shaders", "shader_pack", "shadow_distance"})
    current[k] = nullptr;
  Json out = Json::object();
  out["drop_id"] = nullptr;
  out["game_running"] = game_running;
  out["shader_packs"] = Json::array();
  out["current"] = current;
  out["bench_world_exists"] = false;
  out["default_measure_secs"] = default_measure_secs;

  std::optional<std::string> drop = instance::pick_drop(drop_id, settings::load());
  // Without a drop the panel still gets null settings, an empty pack list and the default of 60
  // seconds.
  if (!drop) return out;
  // Stays empty when the store doesn't load, no account is active, or the active id matches none
  // of the stored accounts.
  std::optional<std::string> account;
  auto store = auth::store::load();
  if (store.ok() && store->active)
    for (const auto& a : store->accounts)
      if (a.profile.id == *store->active) account = a.profile.id;
  fs::path game_dir =
      paths::account_game_dir(*drop, account ? std::optional<std::string_view>(*account) : std::nullopt);
  std::error_code ec;
  // An account whose game folder doesn't exist yet is shown the drop's own folder, and everything
  // below reads from that one choice.
  if (!fs::is_directory(game_dir, ec)) game_dir = paths::instances_dir() / *drop;

  auto video = fps_doctor::read_options_txt(read_text_or_empty(game_dir / "options.txt"));
  auto iris = fps_doctor::read_iris_properties(read_text_or_empty(game_dir / "config" / "iris.properties"));
  out["drop_id"] = *drop;
  out["shader_packs"] = shader_packs(game_dir);
  out["current"]["vsync"] = or_null(video.enable_vsync);
  out["current"]["max_fps"] = or_null(video.max_fps);
  out["current"]["render_distance"] = or_null(video.render_distance);
  out["current"]["shaders"] = or_null(iris.enable_shaders);
  out["current"]["shader_pack"] = or_null(iris.shader_pack);
  out["current"]["shadow_distance"] = or_null(iris.max_shadow_render_distance);
  out["bench_world_exists"] = world_exists(game_dir, "ostrel-bench");
  return out;
}

}  // namespace bench

namespace bench::cmd {

lib::Task<lib::CommandResult> bench_ab_options(lib::CommandContext ctx) {
  std::optional<std::string> drop = ctx.args.opt_str("dropId");
  // The video settings it shows are the player's once a cut benchmark's are put back.
  co_await lib::settings_restored(*ctx.state);
  // Asked after the wait above, so a game that started or ended meanwhile is seen correctly. The
  // job gets the answer as a plain copy and needs no access to the shared state.
  bool running = ctx.state->running_games.any_running();
  // The job is a named local: a lambda made inside the awaited expression is destroyed twice by
  // this compiler's coroutines.
  auto scan = [drop, running] { return bench::scan_options(drop, running); };
  auto reply = co_await lib::run_blocking_with("Couldn't read the benchmark setup \u2014 try again.", "benchmark scan",
                                               std::move(scan));
  if (!reply.ok()) co_return lib::fail(std::move(reply).error());
  co_return lib::Reply(std::move(*reply));
}

lib::Task<lib::CommandResult> bench_ab_history(lib::CommandContext) {
  auto list = co_await bench::read_history_job(&bench::deserialize_bench_report);
  if (!list.ok()) co_return lib::fail(std::move(list).error());
  // Starting from an array makes an empty history answer with an empty list.
  util::json::Json a = util::json::Json::array();
  for (const auto& r : *list) a.push_back(bench::report_json(r));
  co_return lib::Reply(std::move(a));
}

}  // namespace bench::cmd

namespace bench {

lib::RecordRead read_record_bench_config(const util::json::Value& v) { return lib::typed_record(read_config(v)); }

std::vector<lib::CommandRow> command_rows() {
  std::vector<lib::CommandRow> rows = {
      {.name = "bench_ab_options", .args = {{.key = "dropId", .type = lib::ArgType::opt_string}},
       .body = lib::TaskBody{&cmd::bench_ab_options}},
      {.name = "bench_ab_history", .body = lib::TaskBody{&cmd::bench_ab_history}},
  };
  for (auto& row : runner_command_rows()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace bench
