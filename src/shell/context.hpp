// The application context: everything the shell is built from, made once at start-up on a thread
// of its own with an 8 MiB stack while start-up waits.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "assets/provider.hpp"
#include "shell/acl.hpp"
#include "shell/config.hpp"
#include "shell/icon.hpp"

namespace shell {

struct PackageInfo {
  std::string name;
  int major = 0, minor = 0, patch = 0;  // the version, no pre-release or build part
  std::string authors;
  std::string description;
  std::string package_name;
};

struct Context {
  Config config;
  std::unique_ptr<const assets::Provider> assets;
  const IconPixels* default_icon = nullptr;  // referenced, not copied
  PackageInfo package;
  Acl permissions;
};

// Where the context thread leaves its outcome: the context, or the builder's failure.
struct ContextSlot {
  std::mutex lock;
  std::optional<Context> context;
  std::optional<std::string> failure;
};

// The stack the context is built on.
inline constexpr std::size_t context_stack_bytes = 8 * 1024 * 1024;

}  // namespace shell

namespace lib {

// Builds the application context around the asset provider. Throws when a built-in value does
// not parse (the version as a semantic version, the development address as a URL).
shell::Context build_context(assets::Provider assets);

// The context thread's body: builds the context and stores the outcome in the slot.
void context_thread_main(assets::Provider assets, std::shared_ptr<shell::ContextSlot> slot);

// Starts the context thread with an 8 MiB stack and waits for it. Ends the process with
// "unable to create thread with 8MiB stack" when the thread cannot be made.
std::shared_ptr<shell::ContextSlot> build_context_on_own_thread(assets::Provider assets);

}  // namespace lib
