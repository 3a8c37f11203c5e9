// Shared by the account tests: an isolated home (data folder and key folder) for the whole test
// program, file helpers, and calls of commands through the dispatcher.
#pragma once
#include <filesystem>
#include <string>

#include "auth/store.hpp"
#include "commands/command.hpp"

namespace test_home {

const std::filesystem::path& home();
// Removes the data folder (the store and its backup); the key stays.
void clear_data();
std::string read(const std::filesystem::path& p);
void write(const std::filesystem::path& p, const std::string& bytes);

// A stored account with readable stand-in tokens.
auth::Account account(const std::string& id, const std::string& name, std::uint64_t expires_at = 4'000'000'000);
// Saves a store (the test fails when it cannot be saved).
void save(const auth::store::OnDisk& s);
auth::store::OnDisk load();

}  // namespace test_home
