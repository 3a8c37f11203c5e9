// A launch as a list of named steps. Each step names the stage a failure of it reports, what of
// the launch it needs and what it adds; one runner runs a list in order, times and logs every
// step alike, stops at the first failure or when the launch's stop token fires, and tells the
// phase observer (PlayPhases) where each timed phase ends. Play and the A/B benchmark are two
// lists of these steps (play_plan in play.cpp, the benchmark's in bench/runner.cpp).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "auth/account.hpp"
#include "core/result.hpp"
#include "core/task.hpp"
#include "drops/catalogue.hpp"
#include "instance/meta.hpp"
#include "launch/command_line.hpp"
#include "launch/game.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace instance {
class SetupSink;
}

namespace launch {

// Told the name of each step of a start as it ends ("instant path", "account folder",
// "details", "arguments", "AOT", "spawn"), when set; the launch benchmark times them.
struct PlayPhases {
  std::function<void(std::string_view phase)> mark;
};

// What of a launch is in place: a step needs some of these and adds some.
enum class Has : unsigned {
  nothing = 0,
  settings = 1u << 0,  // the snapshot of settings.json
  drop = 1u << 1,      // the drop id
  account = 1u << 2,   // the account with its tokens, and the snapshot as it sees it
  instance = 1u << 3,  // the drop's prepared instance
  game_dir = 1u << 4,  // the account's game folder
  version = 1u << 5,   // the version details
  command = 1u << 6,   // the command line
  process = 1u << 7,   // the started game
};
constexpr Has operator|(Has a, Has b) { return static_cast<Has>(static_cast<unsigned>(a) | static_cast<unsigned>(b)); }
constexpr bool overlaps(Has a, Has b) { return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0; }
constexpr bool holds(Has have, Has want) {
  return (static_cast<unsigned>(have) & static_cast<unsigned>(want)) == static_cast<unsigned>(want);
}

// The launch a plan builds.
struct Launch {
  Launch(lib::AppState& app, std::string drop, std::stop_token stop_token = {});

  lib::AppState& state;
  std::string drop_id;
  std::stop_token stop;
  std::uint64_t t0_unix_ms = 0;  // when the launch began
  Has has = Has::nothing;
  // The launch's one snapshot of settings.json; changes go through settings::update and come
  // back into it.
  settings::Settings settings;
  settings::Settings mine;  // `settings` as the account sees it
  std::shared_ptr<instance::SetupSink> sink;
  auth::Account account;
  instance::InstanceMeta meta;
  std::filesystem::path game_dir;
  piston::VersionJson version;
  LaunchCommand command;
  bool training = false;     // this start records the AOT training run
  std::optional<ExitNotifier> on_exit;  // handed to the game's watcher by the spawn step
  std::uint32_t pid = 0;
  // Where a failure happened: the stage of the step that failed.
  std::string stage = "setup";
};

struct Step {
  std::string_view name;   // in the log
  std::string_view stage;  // the "launch.failed" stage of a failure
  Has needs = Has::nothing;
  Has adds = Has::nothing;
  std::function<lib::Task<lib::Status>(Launch&)> run;
  std::string_view phase = {};  // told to PlayPhases when the step ends, when set
  bool alongside_next = false;  // runs together with the next step; both end before either is looked at
};
using Plan = std::vector<Step>;

// The same step ending a timed phase, or running alongside the step after it.
Step ending_phase(Step step, std::string_view phase);
Step alongside(Step step);

// The first step whose needs neither `given` nor an earlier step provides; null for a whole plan.
// Steps that run together do not see each other's additions.
const Step* unmet_step(const Plan& plan, Has given = Has::nothing);

// The first step that adds what a step it runs together with adds or needs: the two would write,
// or write and read, the same fields of the launch at once. Null when every group's steps keep to
// fields of their own.
const Step* clashing_step(const Plan& plan);

// Runs `plan` on `launch`: one failure (or a stop) ends it with that error, and launch.stage
// names the stage of the step it ended at. One log line tells each step's time.
lib::Task<lib::Status> run_plan(Launch& launch, const Plan& plan, std::string_view what);

// The steps both launches share.
namespace steps {
// Loads the snapshot of settings.json.
Step settings();
// Mirrors the newest game folder's carried cosmetic into the snapshot (cosmetic carry-over).
Step cosmetic_loadout();
// The account Play starts with (its tokens refreshed when due), stage "auth".
Step play_account();
// The active account with fresh tokens and profile, stage "auth".
Step fresh_account();
// The drop's instance, ready or prepared now (stage "setup").
Step instance_ready(const drops::ModCatalogue* catalogue);
Step account_folder();
Step cosmetics_file();
Step mod_menu();
Step vulkan_check();
Step renderer();
Step version_details();
Step arguments();
Step aot_cache();
Step game_properties();
Step spawn();
}  // namespace steps

}  // namespace launch
