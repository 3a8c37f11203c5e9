#include "lib/boot_tasks.hpp"

#include <chrono>
#include <optional>

#include "analytics/analytics.hpp"
#include "auth/auth.hpp"
#include "bench/backup.hpp"
#include "bench_tier/tier.hpp"
#include "http/session.hpp"
#include "http/test_config.hpp"
#include "launch/game.hpp"
#include "lib/leftover_temps.hpp"
#include "paths/paths.hpp"
#include "commands/app_state.hpp"
#include "commands/settings_restore.hpp"
#include "settle/settle.hpp"
#include "skin/library.hpp"
#include "store_ipc/store_link.hpp"

namespace lib {

using namespace std::chrono_literals;

namespace {

// A hardware tier the previous run left applied (it ended before undoing it) is undone first.
Task<void> replay_tier_undo() {
  auto done = co_await run_blocking([] { bench_tier::replay_pending_undo(); });
  (void)done;
}

// Settings files a benchmark left changed (the launcher ended during the run) are put back; the
// gate stays closed until then.
Task<void> restore_bench_settings(std::optional<SettingsRestoreGate::Hold> hold) {
  auto done = co_await run_blocking([] { bench::restore_pending_backup(bench::backup_journal_path(), paths::instances_dir()); });
  (void)done;
  if (hold) hold->release();
}

// Argument files a previous run left (it ended during a start) hold an account token: gone now,
// not at the next Play.
Task<void> sweep_argument_files(AppState& state) {
  auto done = co_await run_blocking([&state] { launch::sweep_argument_files(state); });
  (void)done;
}

// What a run killed mid-save left: the writers' temp files of earlier runs, and skin files the
// library's index never came to name (or no longer names).
Task<void> sweep_leftovers() {
  auto done = co_await run_blocking([] {
    sweep_leftover_temps(process_start());
    skin::drop_unlisted_files();
  });
  (void)done;
}

}  // namespace

Task<void> preread_after_start() {
  co_await sleep_for(3s);
  // Whatever the pre-read job returns, an abnormal end included, is dropped quietly.
  auto done = co_await run_blocking([] {
    try {
      settle::preread_files();
    } catch (...) {
    }
  });
  (void)done;
}

Task<void> analytics_upload_loop(AppState& state) {
  for (;;) {
    co_await sleep_for(60s);
    // The next wait starts only after the upload finished, so uploads never overlap.
    co_await analytics::analytics_flush(state.subsystem<analytics::Analytics>(),
                                        state.subsystem<http::ServiceSessionSlot>(), state.http_client);
  }
}

Task<void> token_prewarm(AppState& state) {
  for (;;) {
    co_await auth::token_prewarm_pass(state);
    co_await sleep_for(http::scaled(std::chrono::seconds(10'800)));
  }
}

Task<void> periodic_refresh(AppState& state) {
  for (;;) {
    co_await sleep_for(21'600s);
    settle::schedule_settle(state, "periodic refresh", 1s + 500'000'000ns);
  }
}

void spawn_settings_restore(AppState& state) {
  state.runtime().spawn(restore_bench_settings(state.subsystem<SettingsRestoreGate>().close()), "bench restore");
}

void spawn_boot_tasks(AppState& state) {
  Runtime& rt = state.runtime();
  rt.spawn(replay_tier_undo(), "tier undo");
  spawn_settings_restore(state);
  rt.spawn(sweep_argument_files(state), "argument files");
  rt.spawn(sweep_leftovers(), "leftover files");
  rt.spawn(token_prewarm(state), "token prewarm");
  rt.spawn(store_ipc::run_store_link_server(state), "store link");
  rt.spawn(preread_after_start(), "pre-read");
  settle::schedule_settle(state, "boot", 10s);
  rt.spawn(analytics_upload_loop(state), "analytics upload");
  rt.spawn(periodic_refresh(state), "periodic refresh");
}

}  // namespace lib
