// The launcher's background work after start: the setup hook the shell calls once, on the main
// thread, as its event loop starts. The tasks hold the shell's AppState and run on its runtime.
#pragma once
#include "core/task.hpp"

namespace lib {
struct AppState;
}

namespace lib {

// Starts, in this order and detached on the shared runtime: the undo of a hardware tier a
// previous run left applied, the restore of a benchmark's settings, the sweep of game argument
// files a previous run left, the sweep of the temp files and unlisted skin files a killed run
// left, the token prewarm, the store link, the pre-read 3 s after start,
// the "boot" settle 10 s after start, the analytics upload every 60 s and the settle refresh
// every 6 hours. Returns at once; never fails; logs nothing.
void spawn_boot_tasks(AppState& state);

// Closes the settings-restore gate and starts the restore of a benchmark's settings journal, which
// opens it again once it is done (the first of the boot tasks that touch files).
void spawn_settings_restore(AppState& state);

// Task bodies.
Task<void> preread_after_start();
Task<void> analytics_upload_loop(AppState& state);
Task<void> periodic_refresh();
// The token prewarm: a pass at once, then one every 10,800 s while no game runs. Never ends.
Task<void> token_prewarm(AppState& state);

}  // namespace lib
