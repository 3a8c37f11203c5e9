// Shared by the settings tests: an isolated home for the whole program, and small helpers.
#pragma once
#include <filesystem>
#include <string>

#include "commands/app_state.hpp"
#include "commands/command.hpp"

namespace test_home {

// The home set before the data folder is first used (one per test program).
const std::filesystem::path& home();
// Empties the data folder.
void clear_data();
std::string read(const std::filesystem::path& p);
void write(const std::filesystem::path& p, const std::string& bytes);
std::string fixture(const std::string& name);
// Calls one command through the shell's handler and waits for its answer, with the AppState set
// by use_state (the program's test state by default).
lib::Outcome call(const std::string& name, const std::string& args = "{}");
void use_state(lib::AppState* state);

}  // namespace test_home
