// The game's Java command line: the version description the pipeline saved, the instance record,
// the account's settings and identity become the JVM arguments, the main class and the game
// arguments. Nothing here touches the disk beyond reading the version description.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.hpp"
#include "instance/meta.hpp"
#include "piston/arguments.hpp"
#include "piston/version_json.hpp"
#include "platform/identity.hpp"
#include "settings/record.hpp"

namespace launch {

inline constexpr std::string_view kLauncherName = "Ostrel";
inline constexpr std::string_view kLauncherVersion = "0.2.0";

using Vars = std::unordered_map<std::string, std::string>;

struct LaunchCommand {
  std::vector<std::string> jvm_args;
  std::string main_class;
  std::vector<std::string> game_args;
  // "NAME=value" entries added to the game's environment (values that must not be on the
  // command line, which every local user can read).
  std::vector<std::string> environment;
  // Texts a crash report must never hold (the access token, the store-link token).
  std::vector<std::string> secrets;
  // Logical processors the game may run on (bit n = processor n), set before it starts: a
  // benchmark side simulating a weaker tier. Absent for Play: no restriction.
  std::optional<std::uint64_t> cpu_affinity;
  // The AOT fingerprint of a start that records a training run (it holds the drop's training
  // claim until its run is assembled); empty for every other start.
  std::string aot_training;
};

struct Identity {
  std::string name;
  std::string id;
  std::string access_token;
};

// What the machine says, fixed by the caller in tests.
struct MachineFacts {
  std::uint64_t total_memory_mib = 0;  // 0: unknown
  unsigned logical_processors = 0;     // 0: unknown
  const platform::Identity* machine = &platform::this_machine();
};
MachineFacts this_machine_facts();

// Every "${name}" whose name is in `vars` replaced by its value; unknown names and an unclosed
// "${" stay as written; inserted values are not scanned again.
std::string substitute_vars(std::string_view text, const Vars& vars);
// Appends the words of one argument: a plain word after substitution; a conditional one only
// when its rules allow with no feature on.
void append_rule_args(std::vector<std::string>& out, const piston::Argument& arg, const Vars& vars,
                      const platform::Identity& machine);

// Reads <cache>/<version>.json.
lib::Result<piston::VersionJson> check_version_details(std::string_view version_id);

// The heap in MiB: the setting when present, else from the machine's memory.
std::uint32_t heap_mib(const std::optional<std::uint32_t>& memory_mib, std::uint64_t total_memory_mib);
// A memory setting the game can start with: at least 512 MiB, and below the machine's memory
// (which is kept free of the rest by leaving it 1 GiB or a quarter, whichever is less). Absent
// stays absent.
std::optional<std::uint32_t> bounded_memory(const std::optional<std::uint32_t>& memory_mib,
                                            std::uint64_t total_memory_mib);

LaunchCommand build_launch_command(const piston::VersionJson& version, const instance::InstanceMeta& meta,
                                   const settings::Settings& settings, const Identity& who,
                                   const std::filesystem::path& game_dir, const MachineFacts& facts = this_machine_facts());

// The system properties the in-game mod reads for its own development and test switches;
// arguments from records that set them are dropped before the launcher adds its own.
bool is_private_mod_property(std::string_view arg);
void strip_private_mod_properties(std::vector<std::string>& jvm_args);

// A path as text, anything that is not valid UTF-8 replaced by U+FFFD.
std::string display_text(const std::filesystem::path& p);

}  // namespace launch
