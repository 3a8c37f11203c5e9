// Background "settle": after start-up and after changes, prepares the last-played drop without
// progress events so that the next Play takes the instant path, then warms the file cache with
// what the next start reads.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "instance/meta.hpp"
#include "core/async/semaphore.hpp"
#include "core/result.hpp"
#include "core/runtime.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace settle {

// The payload of "settle://state": {busy, drop_id, ok}.
struct SettleState {
  bool busy = false;
  std::string drop_id;
  std::optional<bool> ok;
};
std::string settle_state_json(const SettleState& state);

// What a run needs from the application; every member has a production default (make_host).
struct SettleHost {
  // True while a game runs or a Play is between its preparation and the game's registration.
  std::function<bool()> game_running;
  std::function<settings::Settings()> load_settings;
  // Prepares the drop silently (the pipeline with a silent sink and the application's client).
  std::function<lib::Task<lib::Result<instance::InstanceMeta>>(std::string drop_id, settings::Settings settings)> prepare;
  // The instant-path check for a drop at a Unix time.
  std::function<std::optional<instance::InstanceMeta>(const std::string& drop_id, const settings::Settings& settings,
                                                       std::int64_t now_unix)>
      check;
  std::function<void(const SettleState&)> emit;
  std::function<void()> preread;
  std::function<std::int64_t()> now_unix;
  std::function<lib::Task<void>(std::chrono::nanoseconds)> sleep;
  lib::async::Mutex* lock = nullptr;
  // Where scheduled runs start.
  asio::any_io_executor executor;
};

// A record younger than this (seconds) whose instant-path check passes is left alone.
inline constexpr std::uint64_t kSettledSeconds = 21'600;

class Settler {
 public:
  explicit Settler(SettleHost host) : host_(std::move(host)) {}

  // Starts one run after `delay`; a later request before the delay ends supersedes it.
  void schedule(std::string reason, std::chrono::nanoseconds delay);
  // The run itself (what schedule starts), for callers that want to await it.
  lib::Task<void> run(std::string reason, std::chrono::nanoseconds delay, std::uint64_t generation);
  std::uint64_t next_generation() { return ++generation_; }

  // Held by a Play from before its preparation until its game is registered, so that no settle
  // run prepares the drop in between.
  class PendingLaunch {
   public:
    explicit PendingLaunch(Settler& s) : s_(&s) { ++s_->pending_; }
    PendingLaunch(PendingLaunch&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    PendingLaunch(const PendingLaunch&) = delete;
    ~PendingLaunch() {
      if (s_) --s_->pending_;
    }

   private:
    Settler* s_;
  };
  PendingLaunch begin_launch() { return PendingLaunch(*this); }
  bool busy_with_game() const { return pending_.load() > 0 || (host_.game_running && host_.game_running()); }

 private:
  bool already_settled(const std::string& drop_id, const settings::Settings& settings) const;

  SettleHost host_;
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<int> pending_{0};
};

// The drop work without a fixed drop targets: last_played when it is a safe name (installed or
// not), else the installed drop with the greatest (last_setup_unix, name).
std::optional<std::string> choose_drop(const settings::Settings& settings);

// The production host over the application state.
SettleHost make_host(lib::AppState& state);
// The application's settler (built on first use from make_host()).
Settler& settler(lib::AppState& state);

// Schedules one settle run after `delay` ("boot", "mod toggle", "periodic refresh", ...).
// Returns at once, never fails.
void schedule_settle(lib::AppState& state, std::string reason, std::chrono::nanoseconds delay);

// Makes lib::request_settle on this state call schedule_settle (the mod commands below the
// settle ask through it).
void install_settle_request(lib::AppState& state);

// Budgets of the pre-read.
inline constexpr std::uint64_t kLaunchBudget = 2ull << 30;
inline constexpr std::uint64_t kWorldBudget = 1ull << 30;
inline constexpr std::size_t kChunk = 1 << 20;

// Reads a regular file (opened non-blocking, so a FIFO or device is skipped) in 1 MiB chunks
// until its end or `cap`; the bytes read. Never fails.
std::uint64_t warm_file(const std::filesystem::path& path, std::uint64_t cap);

struct PrereadTotals {
  std::uint64_t launch_bytes = 0;
  std::uint64_t world_bytes = 0;
};
// The launch list (class path, mods, AOT cache, runtime image and JVM library) then the newest
// world's files, within the budgets. `instances` and `java` are the data folder's folders.
PrereadTotals preread_drop(const instance::InstanceMeta& meta, const std::filesystem::path& instances,
                           const std::filesystem::path& java, std::uint64_t launch_budget = kLaunchBudget,
                           std::uint64_t world_cap = kWorldBudget);

// Picks the drop, reads through its launch and world files and logs the totals. Blocking: run
// it on the blocking pool.
void preread_files();

}  // namespace settle
