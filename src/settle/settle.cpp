/*
 * Prepares one chosen drop in the background, ahead of a launch. schedule() numbers a request and
 * spawns run(), which waits out the delay, leaves if the request is outdated, a game is busy or
 * the drop is already settled, and otherwise prepares under the shared lock and then pre-reads the
 * files. The Settler reaches the application through the callbacks that make_host() fills in, and
 * each AppState gets one Settler on first use. Since run() is a coroutine, its file checks go to
 * the blocking pool.
 */
#include "settle/settle.hpp"

#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

#include <nlohmann/json.hpp>

#include "prepare/prepare.hpp"
#include "prepare/sink.hpp"
#include "instance/text.hpp"
#include "commands/app_state.hpp"
#include "commands/events.hpp"
#include "commands/settle_request.hpp"
#include "commands/settings_restore.hpp"
#include "paths/drop_id.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "settings/file.hpp"

namespace settle {

namespace fs = std::filesystem;

namespace {

util::json::Json state_json(const SettleState& s) {
  util::json::Json j;
  j["busy"] = s.busy;
  j["drop_id"] = s.drop_id;
  // Three states: null in the event that opens a run, then true or false in the one that closes
  // it.
  j["ok"] = s.ok ? util::json::Json(*s.ok) : util::json::Json(nullptr);
  return j;
}

}  // namespace

std::string settle_state_json(const SettleState& s) { return state_json(s).dump(); }

// A last_played with a safe name wins without a look at whether that drop is installed. Otherwise
// the latest setup wins, and equal times go to the greater name: (100, "a") loses to (100, "b").
// Folders without a readable record are passed over.
std::optional<std::string> choose_drop(const settings::Settings& settings) {
  if (settings.last_played && paths::is_safe_name(*settings.last_played)) return settings.last_played;
  std::error_code ec;
  fs::directory_iterator it(paths::instances_dir(), ec), end;
  if (ec) return std::nullopt;
  std::optional<std::pair<std::uint64_t, std::string>> best;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    auto meta = instance::load_instance_meta(name);
    if (!meta) continue;
    std::pair<std::uint64_t, std::string> key{meta->last_setup_unix, name};
    if (!best || key > *best) best = std::move(key);
  }
  if (!best) return std::nullopt;
  return best->second;
}

// True means "leave it alone", which covers more than a finished setup. It loads records from
// disk, so run() calls it on the blocking pool.
bool Settler::already_settled(const std::string& drop_id, const settings::Settings& settings) const {
  if (!instance::load_instance_meta(drop_id)) return true;  // never installed here: not ours to set up
  const std::int64_t now = host_.now_unix();
  auto ready = host_.check(drop_id, settings, now);
  if (!ready) return false;
  // A clock set before 1970 cannot be converted to the unsigned time below, so a ready drop counts
  // as settled.
  if (now < 0) return true;
  std::uint64_t n = static_cast<std::uint64_t>(now);
  // After the clock is set back, the last setup can lie in the future, and a plain subtraction
  // would wrap to a huge age. With now 1000 and setup 1200, the age is 0.
  std::uint64_t age = n > ready->last_setup_unix ? n - ready->last_setup_unix : 0;
  return age <= kSettledSeconds;
}

// The number is taken before the spawn, so the order of the calls decides which request is the
// latest, not the order in which the tasks start.
void Settler::schedule(std::string reason, std::chrono::nanoseconds delay) {
  std::uint64_t generation = next_generation();
  lib::spawn(host_.executor, run(std::move(reason), delay, generation), "settle");
}

// The parameters are taken by value because the coroutine outlives the call that spawned it. It
// uses host_ and generation_ after its waits, so the Settler must outlive its runs.
lib::Task<void> Settler::run(std::string reason, std::chrono::nanoseconds delay, std::uint64_t generation) {
  co_await host_.sleep(delay);
  if (generation_.load() != generation) co_return;  // a later request supersedes this one
  if (busy_with_game()) co_return;
  // A copy, because the job is moved into the pool and host_ needs its own callback for later
  // runs.
  auto load = host_.load_settings;
  auto loaded = co_await lib::run_blocking(std::move(load));
  if (!loaded.ok()) co_return;
  settings::Settings settings = std::move(*loaded);
  auto drop = choose_drop(settings);
  if (!drop) co_return;
  const std::string drop_id = *drop;
  auto check = [this, drop_id, settings] { return already_settled(drop_id, settings); };
  auto settled = co_await lib::run_blocking(check);
  // A check that could not be completed also ends the run.
  if (!settled.ok() || *settled) co_return;

  // The check above ran without the lock, so a settled drop does not queue here. The wait can be
  // long enough for a game to start, hence the second busy test.
  lib::async::Mutex::Guard guard = co_await host_.lock->lock();
  if (busy_with_game()) co_return;
  // A Play (or another run) may have prepared the drop while this run waited.
  auto recheck = check;
  auto still = co_await lib::run_blocking(std::move(recheck));
  if (!still.ok() || *still) co_return;

  const auto started = std::chrono::steady_clock::now();
  std::fprintf(stderr, "ostrel: settling %s in the background (%s)\n", drop_id.c_str(), reason.c_str());
  // The early exits all lie above this event, so listeners see "busy" only for a run that goes on
  // to prepare. Success and a returned failure both reach the closing event.
  host_.emit({true, drop_id, std::nullopt});
  auto prepared = co_await host_.prepare(drop_id, settings);
  if (!prepared.ok()) {
    std::fprintf(stderr, "ostrel: background settle of %s failed (%s) — Play will retry\n", drop_id.c_str(),
                 lib::fmt_command_error(prepared.error()).c_str());
  } else {
    float secs = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "ostrel: %s settled in %.1fs — next Play takes the instant path\n", drop_id.c_str(), secs);
  }
  host_.emit({false, drop_id, prepared.ok()});
  // The pre-read only reads; a Play need not wait behind it.
  guard.release();
  if (prepared.ok()) {
    auto preread = host_.preread;
    (void)co_await lib::run_blocking(std::move(preread));
  }
}

// The callbacks keep a raw pointer to the application state, which must outlive the host and the
// Settler that owns it.
SettleHost make_host(lib::AppState& app) {
  lib::AppState* state = &app;
  SettleHost h;
  h.game_running = [state] { return state->running_games.any_running(); };
  h.load_settings = [] { return settings::load(); };
  // The captured pointer lives in the closure, not in the coroutine frame, so h.prepare must stay
  // alive until its task ends. The parameters are held in the frame.
  h.prepare = [state](std::string drop_id, settings::Settings settings) -> lib::Task<lib::Result<instance::InstanceMeta>> {
    std::optional<paths::DropId> id = paths::DropId::check(drop_id);
    if (!id) co_return lib::fail(lib::CommandError::state("Invalid version id: " + drop_id));
    // The preparation writes into the game folders: after a cut benchmark's settings are back.
    co_await lib::settings_restored(*state);
    auto marker_job = [drop_id]() -> std::optional<std::string> {
      auto record = instance::load_instance_meta(drop_id);
      return record ? record->assets_complete_sha1 : std::nullopt;
    };
    auto marker = co_await lib::run_blocking(std::move(marker_job));
    // A missing record or a failed job means no marker, and the preparation goes ahead without
    // one.
    std::optional<std::string> assets_marker = marker.ok() ? std::move(*marker) : std::nullopt;
    co_return co_await instance::prepare_instance(*state, std::make_shared<instance::SilentSink>(), state->http_client,
                                                  std::move(*id), std::move(settings), nullptr, std::nullopt,
                                                  std::move(assets_marker));
  };
  h.check = [](const std::string& drop_id, const settings::Settings& settings, std::int64_t now) {
    return instance::check_deps_state(drop_id, settings, now);
  };
  h.emit = [state](const SettleState& s) {
    // An exception from here would end run() before it prepares anything, so a failed event is
    // dropped.
    try {
      state->events.emit("settle://state", state_json(s));
    } catch (...) {
    }
  };
  h.preread = [] { preread_files(); };
  h.now_unix = [] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
  h.sleep = [](std::chrono::nanoseconds d) { return lib::sleep_for(d); };
  // Shared by address: only preparations that take this same mutex exclude each other.
  h.lock = &instance::prepare_lock(app);
  h.executor = app.runtime().executor();
  return h;
}

namespace {
struct SettlerSlot {
  std::once_flag made;
  std::unique_ptr<Settler> settler;
};
}  // namespace

Settler& settler(lib::AppState& state) {
  SettlerSlot& slot = state.subsystem<SettlerSlot>();
  // Concurrent first callers wait for one construction. If it throws, the flag stays unset and the
  // next call tries again.
  std::call_once(slot.made, [&] { slot.settler = std::make_unique<Settler>(make_host(state)); });
  return *slot.settler;
}

void schedule_settle(lib::AppState& state, std::string reason, std::chrono::nanoseconds delay) {
  settler(state).schedule(std::move(reason), delay);
}

// Hands over only the function; the Settler is made when a first request reaches settler().
void install_settle_request(lib::AppState& state) { state.subsystem<lib::SettleRequest>().install(&schedule_settle); }

}  // namespace settle
