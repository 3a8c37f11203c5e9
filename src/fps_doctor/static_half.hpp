// The static half of the doctor: everything it learns without the game's cooperation.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fps_doctor/finding.hpp"
#include "fps_doctor/rules.hpp"
#include "instance/meta.hpp"

namespace fps_doctor {

struct StaticDiagnosis {
  std::vector<Finding> findings;
  std::optional<std::string> drop_id;
  std::optional<instance::InstanceMeta> meta;
  std::optional<std::uint32_t> game_pid;
};

// One running process as the listing gives it.
struct ProcessEntry {
  std::uint32_t pid = 0;
  std::optional<std::string> exe;  // the executable's path, when it can be read
  std::vector<std::string> args;   // the whole command line, program name first
  std::optional<std::string> cwd;  // the working folder, when it can be read
};

// The processes under <proc> (/proc): pid, executable and command line.
std::vector<ProcessEntry> list_processes(const std::filesystem::path& proc = "/proc");

// The game of `game_dir`: a java/javaw executable with an argument containing "knotclient" and
// "--gamedir" followed by the game folder (quotes trimmed; letter case ignored), or one of
// `own_games` (the pids of the games this launcher started for the drop, whose arguments are in a
// file) working in the game folder. The working folder alone never makes a process the game.
std::optional<std::uint32_t> find_game_process(const std::vector<ProcessEntry>& processes,
                                               const std::filesystem::path& game_dir,
                                               const std::vector<std::uint32_t>& own_games = {});

// Blocking; never fails. The requested drop id is the UI's (absent or unknown picks another);
// `own_games` gives the pids of the launcher's running games of a drop.
StaticDiagnosis diagnose_static(const std::optional<std::string>& requested_drop,
                                const std::function<std::vector<std::uint32_t>(const std::string&)>& own_games = {});

}  // namespace fps_doctor
