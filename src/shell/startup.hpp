// The process entry and start-up: the single-instance hand-over first, then the data folder,
// settings, usage statistics, the shared state, the background threads and the application
// context, then the window's event loop (or the headless bridge when there is no display).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "shell/app_shell.hpp"

namespace lib {

// The executable's entry. Returns the process's exit status.
int main(int argc, char** argv);
// Start-up and the event loop, in their fixed order; returns when the application ends.
int run(const std::vector<std::string>& args);
// A later launch reached this process: window "main" is brought back from the minimised state
// and focused; the launch's arguments and working folder are not used.
void on_second_instance(shell::AppShell& app, const std::vector<std::string>& args, const std::string& cwd);

}  // namespace lib

namespace shell {

// The folder of the single-instance lock and the bridge file: $XDG_RUNTIME_DIR/ostrel, else
// "ostrel-run" in the user's data home. Not the data folder.
std::filesystem::path runtime_dir();

}  // namespace shell
