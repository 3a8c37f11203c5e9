// The play command: a drop to a running game for the active account, through the steps of
// play_plan, every failure recorded as "launch.failed" with the stage it reached.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"
#include "core/task.hpp"
#include "drops/catalogue.hpp"
#include "launch/plan.hpp"

namespace launch {

// The environment variable the game reads the store link's token from.
inline constexpr const char* kStoreTokenVariable = "OSTREL_LAUNCHER_TOKEN";

// The mod catalogue Play plans from: the built-in one unless the state holds another (tools and
// tests that serve a catalogue of their own).
struct PlayCatalogue {
  const drops::ModCatalogue* catalogue = nullptr;
};
const drops::ModCatalogue* play_catalogue(lib::AppState& state);

// The steps of a Play, in order.
Plan play_plan(lib::AppState& state);

lib::Task<lib::CommandResult> play(lib::CommandContext ctx);
// This module's rows of the command table.
std::vector<lib::CommandRow> command_rows();

}  // namespace launch
