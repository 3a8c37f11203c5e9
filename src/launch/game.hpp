// Starting and supervising the game: the process start with its output piped to two readers,
// the session in RunningGames, and the watch task that sees the end, decides whether the game
// crashed and reports "game://exit".
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "core/task.hpp"
#include "instance/meta.hpp"
#include "launch/command_line.hpp"
#include "launch/session.hpp"
#include "settings/record.hpp"
#include "util/json.hpp"

namespace lib {
struct AppState;
class RunningGames;
}

namespace launch {

struct GameExit {
  std::string drop_id;
  std::optional<std::int32_t> code;  // the exit status, 128 + the signal for a signal's end
  bool killed = false;
  std::optional<std::string> crash_report;
};
util::json::Json game_exit_json(const GameExit& e);

// How a game started outside Play (a benchmark side) hears of its end, exactly once: with the
// GameExit, or with nothing when the watch ends without one (the game's end could not be waited
// for, or the watch was dropped before it reported). Empty for Play.
class ExitNotifier {
 public:
  using Notice = std::function<void(const std::optional<GameExit>&)>;
  ExitNotifier() = default;
  explicit ExitNotifier(Notice notice) : notice_(std::move(notice)) {}
  ExitNotifier(ExitNotifier&& other) noexcept : notice_(std::exchange(other.notice_, {})) {}
  ExitNotifier& operator=(ExitNotifier&&) = delete;
  ~ExitNotifier() { lost(); }

  explicit operator bool() const { return static_cast<bool>(notice_); }
  void report(const GameExit& exit) {
    if (auto n = std::exchange(notice_, {})) n(exit);
  }
  void lost() noexcept {
    try {
      if (auto n = std::exchange(notice_, {})) n(std::nullopt);
    } catch (...) {
    }
  }

 private:
  Notice notice_;
};

// The environment variables the game and the runtime's cache assembly never inherit: each one
// would put options of the player's shell into the game's JVM (the AOT one into its cache
// assembly step) or class path.
const std::vector<std::string>& dropped_java_variables();

// The game's environment: the launcher's, without dropped_java_variables() and without the
// LD_LIBRARY_PATH entries that hold a libjvm.so (the variable too when none is left): for such an
// entry the Java launcher starts itself again with the argument file expanded onto its command
// line. Entries are judged from the game's working folder `work_dir`.
std::vector<std::string> game_environment(const std::filesystem::path& work_dir);

// The program, arguments, folder and environment of the game; never logged (it holds the token).
struct GameProcess {
  std::filesystem::path program;
  std::vector<std::string> argv;
};
GameProcess game_process(const instance::InstanceMeta& meta, const LaunchCommand& command);

// The game's arguments reach its JVM through an argument file (`java @file`), so its command
// line, which every local user can read, holds no secret. The text gives back exactly `args`:
// one argument a line, each in double quotes, with backslash, double quote, line feed and
// carriage return written as the escapes the file's syntax reads.
std::string java_argument_file_text(const std::vector<std::string>& args);
// The private folder (0700) of the argument files, in the cache folder.
std::filesystem::path argument_file_dir();
// Writes one start's argument file (0600) and removes every file in the folder that no start of
// this launcher still holds (left by a launcher that died). Blocking. The caller releases it.
lib::Result<std::filesystem::path> write_argument_file(lib::AppState& state, const std::vector<std::string>& args);
void release_argument_file(lib::AppState& state, const std::filesystem::path& file);
// Removes the argument files no start of this launcher holds, such as those of a launcher that
// ended during a start; run once the launcher is up. Blocking.
void sweep_argument_files(lib::AppState& state);
// The longest an argument file outlives its start when none of the signs that it was read (the
// runtime loaded, a line of output, the game's end) comes.
inline constexpr std::chrono::seconds kArgumentFileLimit{300};

// Starts the game for this drop; its pid. Registers the session, starts both readers and the
// watch task. The state owns everything started here.
lib::Task<lib::Result<std::uint32_t>> spawn_game(lib::AppState& state, LaunchCommand command,
                                                 const instance::InstanceMeta& meta, std::filesystem::path game_dir,
                                                 const settings::Settings& settings, ExitNotifier notifier = {});

// Exit status to code: the exit code, or 128 + the signal number.
std::optional<std::int32_t> exit_code_of(int wait_status);
// The crashed and clean decisions from the crash flag, killed and the code.
struct ExitDecision {
  bool crashed = false;
  bool clean = false;
};
ExitDecision decide_exit(bool crash_seen, bool killed, const std::optional<std::int32_t>& code);

// The longest the watch waits, after the game's end, for its readers to take in what it wrote.
inline constexpr std::chrono::milliseconds kDrainLimit{2000};

// The recent output of every running game (its last lines, oldest first, game by game) as the
// entries of "game://log": a page that opens while a game runs shows what it wrote before.
util::json::Json running_game_log(lib::AppState& state);

// Fires the stop signal of every running session of the drop; false when none ran.
bool signal_stop(lib::RunningGames& games, const std::string& drop_id);

}  // namespace launch
