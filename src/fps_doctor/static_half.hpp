// The static half of the doctor: everything it learns without the game's cooperation.
#pragma once
#include <cstdint>
#include <filesystem>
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

// The game of `game_dir`: a java/javaw executable, an argument containing "knotclient", and
// "--gamedir" followed by the game folder (quotes trimmed; letter case ignored).
std::optional<std::uint32_t> find_game_process(const std::vector<ProcessEntry>& processes,
                                               const std::filesystem::path& game_dir);

// Blocking; never fails. The requested drop id is the UI's (absent or unknown picks another).
StaticDiagnosis diagnose_static(const std::optional<std::string>& requested_drop);

}  // namespace fps_doctor
