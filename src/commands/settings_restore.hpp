// The start-up restore of a benchmark's settings files (a launcher that ended during a run left
// its journal behind) owns the game folders' settings files until it is done. It closes this gate
// before any command can arrive; everything that reads or writes those files (a benchmark, Play,
// settle, the imports, the readers of the video settings) waits at the gate first, so none of
// them sees a side's leftovers or writes something the restore would then put over. A subsystem
// of the AppState.
#pragma once
#include <cstddef>
#include <optional>

#include "commands/app_state.hpp"
#include "core/async/semaphore.hpp"
#include "core/task.hpp"

namespace lib {

class SettingsRestoreGate {
 public:
  using Hold = async::Mutex::Guard;

  // Closes the gate for as long as the returned hold lives; nothing when it is closed already.
  std::optional<Hold> close() { return m_.try_lock(); }

  // Returns at once while the gate is open, else once the hold has gone.
  Task<void> pass() {
    if (!m_.held()) co_return;
    Hold passed = co_await m_.lock();
    passed.release();
  }

  bool closed() const { return m_.held(); }
  // Callers held at the gate right now (for tests and diagnostics).
  std::size_t waiting() const { return m_.waiting(); }

 private:
  async::Mutex m_;
};

// Waits until the start-up restore of the benchmark's settings is done.
inline Task<void> settings_restored(AppState& state) { co_await state.subsystem<SettingsRestoreGate>().pass(); }

}  // namespace lib
