// Shared by the launch tests: the events a state emitted, waited for without a timing claim
// (the limit only keeps a broken build from hanging), and a runtime folder whose bin/java is a
// given program.
#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "commands/app_state.hpp"
#include "jre/installer.hpp"
#include "support/wait.hpp"
#include "util/json.hpp"

namespace launch_test {

struct Event {
  std::string name;
  util::json::Json payload;
};

class Events {
 public:
  explicit Events(lib::AppState& state) : state_(state) {
    id_ = state.events.add_listener([this](const std::string& name, const util::json::Json& payload) {
      std::lock_guard lock(m_);
      all_.push_back({name, payload});
      cv_.notify_all();
    });
  }
  ~Events() { state_.events.remove_listener(id_); }

  std::vector<Event> all() {
    std::lock_guard lock(m_);
    return all_;
  }
  std::vector<Event> named(const std::string& name) {
    std::vector<Event> out;
    for (auto& e : all())
      if (e.name == name) out.push_back(e);
    return out;
  }
  // The first event of that name whose payload passes `match`; null payload when none came.
  util::json::Json wait_for(const std::string& name, std::function<bool(const util::json::Json&)> match = {}) {
    std::unique_lock lock(m_);
    util::json::Json found;
    cv_.wait_for(lock, support::kEventCeiling, [&] {
      for (const auto& e : all_)
        if (e.name == name && (!match || match(e.payload))) {
          found = e.payload;
          return true;
        }
      return false;
    });
    return found;
  }
  // Waits until `n` events of that name came.
  void wait_for_count(const std::string& name, std::size_t n) {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, support::kEventCeiling, [&] {
      std::size_t c = 0;
      for (const auto& e : all_) c += e.name == name;
      return c >= n;
    });
  }
  // The lines of every "game://log" batch, in order.
  std::vector<std::string> lines(const std::string& stream = "") {
    std::vector<std::string> out;
    for (const auto& e : named("game://log"))
      for (const auto& entry : e.payload)
        if (stream.empty() || entry["stream"] == stream) out.push_back(entry["line"].get<std::string>());
    return out;
  }

 private:
  lib::AppState& state_;
  std::uint64_t id_ = 0;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Event> all_;
};

// Makes <data>/java/<component>/bin/java the given program (a link), with a release file.
inline void install_runtime(const std::string& component, const std::filesystem::path& program,
                            const std::string& release_version = "25.0.3") {
  namespace fs = std::filesystem;
  fs::path dir = jre::runtime_dir(component);
  fs::create_directories(dir / "bin");
  std::error_code ec;
  fs::remove(dir / "bin" / "java", ec);
  fs::create_symlink(program, dir / "bin" / "java");
  std::ofstream(dir / "release") << "JAVA_VERSION=\"" << release_version << "\"\n";
}

}  // namespace launch_test
