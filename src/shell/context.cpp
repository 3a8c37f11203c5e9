/*
 * Builds the start-up context on a dedicated thread and hands the outcome back in a shared slot.
 * build_context_on_own_thread creates the slot, starts the thread and joins it before returning.
 * On that thread context_thread_main stores either the finished context or a failure text, because
 * an exception leaving the thread's entry function would end the process.
 */
#include "shell/context.hpp"

#include <pthread.h>

#include <cstring>
#include <regex>
#include <stdexcept>

#include <fmt/format.h>

#include "paths/paths.hpp"

namespace lib {

namespace {

struct Semver {
  int major, minor, patch;
};

Semver parse_semver(const std::string& text) {
  // The whole text must match: "1.2.3" passes, while "1.02.3" and "1.2.3-beta" throw. A number too
  // large for int makes std::stoi throw as well.
  static const std::regex re(R"((0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))");
  std::smatch m;
  if (!std::regex_match(text, m, re)) throw std::runtime_error(fmt::format("invalid version `{}`", text));
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
}

void check_url(const std::string& text) {
  static const std::regex re(R"(https?://[A-Za-z0-9.-]+(:\d{1,5})?(/.*)?)");
  if (!std::regex_match(text, re)) throw std::runtime_error(fmt::format("invalid development address `{}`", text));
}

struct ThreadStart {
  assets::Provider assets;
  std::shared_ptr<shell::ContextSlot> slot;
};

void* context_thread_entry(void* arg) {
  // Takes over the heap object passed through the void pointer, so it is freed when the thread
  // ends.
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
  context_thread_main(std::move(start->assets), std::move(start->slot));
  return nullptr;
}

}  // namespace

shell::Context build_context(assets::Provider assets) {
  shell::Context c;
  c.config = shell::built_in_config();
  check_url(c.config.dev_url);
  Semver v = parse_semver(c.config.version);
  c.assets = std::make_unique<const assets::Provider>(std::move(assets));
  c.default_icon = &shell::default_icon();
  c.package.name = c.config.product_name;
  c.package.major = v.major;
  c.package.minor = v.minor;
  c.package.patch = v.patch;
  c.package.authors = "The Ostrel developers";
  c.package.description = "Ostrel \u2014 a launcher for Minecraft: Java Edition";
  c.package.package_name = "ostrel";
  c.permissions = shell::Acl::built_in();
  return c;
}

void context_thread_main(assets::Provider assets, std::shared_ptr<shell::ContextSlot> slot) {
  try {
    shell::Context c = build_context(std::move(assets));
    // Locked only after the build has succeeded. If the build throws, no lock is held, and the
    // handlers below can take it themselves.
    std::lock_guard lock(slot->lock);
    slot->context = std::move(c);
  } catch (const std::exception& e) {
    std::lock_guard lock(slot->lock);
    slot->failure = e.what();
  } catch (...) {
    std::lock_guard lock(slot->lock);
    slot->failure = "unknown failure";
  }
}

std::shared_ptr<shell::ContextSlot> build_context_on_own_thread(assets::Provider assets) {
  auto slot = std::make_shared<shell::ContextSlot>();
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The stack size has to be in the attributes before the thread is created; it cannot be changed
  // afterwards.
  pthread_attr_setstacksize(&attr, shell::context_stack_bytes);
  auto* start = new ThreadStart{std::move(assets), slot};
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, context_thread_entry, start);
  pthread_attr_destroy(&attr);
  // The entry function never ran, so the start object still belongs to this function.
  // pthread_create returns its error number instead of setting errno, hence strerror(rc).
  if (rc != 0) {
    delete start;
    paths::fatal(fmt::format("unable to create thread with 8MiB stack: {}", std::strerror(rc)));
  }
  pthread_join(thread, nullptr);
  return slot;
}

}  // namespace lib
