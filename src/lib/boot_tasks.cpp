#include "lib/boot_tasks.hpp"

#include <chrono>

#include "lib/app_state.hpp"
#include "settle/settle.hpp"

namespace lib {

namespace {

using namespace std::chrono_literals;

// Subsystems that are not part of this build yet: each call returns at once and is replaced by
// the subsystem's own function as it lands.

// The accounts subsystem's lib::token_prewarm: refreshes the active account's token ahead of
// time, then waits 10,800 s, without end.
Task<void> token_prewarm_pending() { co_return; }

// The in-game mod subsystem's store_ipc::run_store_link_server: serves the loopback link for the
// in-game Buy button until the process ends.
Task<void> store_link_server_pending() { co_return; }

// The analytics subsystem's analytics::analytics_flush: uploads up to 100 queued events when the
// player agreed to usage statistics. Blocking work of its own runs on the blocking pool.
Task<void> analytics_flush_pending(AppState*) { co_return; }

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

Task<void> analytics_upload_loop() {
  for (;;) {
    co_await sleep_for(60s);
    // The next wait starts only after the upload finished, so uploads never overlap.
    if (AppState* state = app_state()) co_await analytics_flush_pending(state);
  }
}

Task<void> periodic_refresh() {
  for (;;) {
    co_await sleep_for(21'600s);
    settle::schedule_settle("periodic refresh", 1s + 500'000'000ns);
  }
}

void spawn_boot_tasks() {
  spawn(token_prewarm_pending(), "token prewarm");
  spawn(store_link_server_pending(), "store link");
  spawn(preread_after_start(), "pre-read");
  settle::schedule_settle("boot", 10s);
  spawn(analytics_upload_loop(), "analytics upload");
  spawn(periodic_refresh(), "periodic refresh");
}

}  // namespace lib
