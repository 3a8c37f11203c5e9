// The shared application state and the registry of games this process started.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/channel.hpp"
#include "commands/events.hpp"
#include "core/runtime.hpp"

namespace http {
class Client;
class Network;
}

namespace lib {

// Presence messages: 0 off, 1 on, 2 launcher idle, 3 a game runs.
using PresenceChannel = Channel<std::uint8_t>;

// A one-shot stop signal. Firing it after the receiver has gone is harmless.
class StopSignal {
 public:
  void fire() {
    std::function<void()> cb;
    {
      std::lock_guard lock(m_);
      if (fired_) return;
      fired_ = true;
      cb = std::move(on_fire_);
    }
    if (cb) cb();
  }
  bool fired() const {
    std::lock_guard lock(m_);
    return fired_;
  }
  // Runs `cb` when the signal fires (at once when it already has). Used by the game's watcher.
  void on_fire(std::function<void()> cb) {
    {
      std::lock_guard lock(m_);
      if (!fired_) {
        on_fire_ = std::move(cb);
        return;
      }
    }
    cb();
  }

 private:
  mutable std::mutex m_;
  bool fired_ = false;
  std::function<void()> on_fire_;
};

struct GameSession {
  std::uint64_t session;
  std::shared_ptr<StopSignal> stop;
};

class RunningGames {
 public:
  explicit RunningGames(std::shared_ptr<PresenceChannel> presence) : presence_(std::move(presence)) {}

  // Registers a started game; returns its session number and its stop signal.
  GameSession register_session(const std::string& drop_id);
  // Retires one session after its game ended; sends presence 2 and answers true when no game is
  // left.
  bool retire(const std::string& drop_id, std::uint64_t session);
  // Removes the drop's entry and fires each session's signal; false when nothing ran.
  bool signal_stop(const std::string& drop_id);
  bool any_running() const;
  bool is_running(const std::string& drop_id) const;
  // Under one lock: each running drop with the number of its sessions.
  std::unordered_map<std::string, std::size_t> session_counts() const;

 private:
  mutable std::mutex m_;
  std::unordered_map<std::string, std::vector<GameSession>> games_;
  std::shared_ptr<PresenceChannel> presence_;
  std::atomic<std::uint64_t> next_session_{1};
};

// Everything the process keeps while it runs: the runtime, the registry of running games, the
// event listeners, the locks of the stored files and each subsystem's own state. The shell keeps
// one; a test builds its own. Commands and background tasks get it handed to them.
struct AppState {
  std::shared_ptr<PresenceChannel> presence_sender;
  // What every outside call shares (clients, transfer threads, the fetch limit), and the
  // application's client on it; the network is the client's own.
  std::shared_ptr<http::Network> network;
  std::shared_ptr<http::Client> http_client;
  RunningGames running_games;
  // Set while an A/B benchmark runs: it owns the game folder's settings files until it ends, so
  // Play and the imports wait for it.
  std::atomic<bool> benchmark_running{false};
  Events events;
  // Held by every writer of settings.json from its load to its save.
  std::mutex settings_lock;
  // Held by every writer of the account store from its load to its save or deletion.
  std::mutex account_store_lock;

  AppState(std::shared_ptr<PresenceChannel> presence, std::shared_ptr<http::Client> client);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  void send_presence(std::uint8_t message) {
    if (presence_sender) presence_sender->send(message);
  }

  Runtime& runtime() { return *runtime_; }

  // The state object of one subsystem (its cache, its locks), made on first use and kept for
  // the life of this AppState. T must be default-constructible.
  template <typename T>
  T& subsystem() {
    std::lock_guard lock(subsystems_lock_);
    auto& slot = subsystems_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::mutex subsystems_lock_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> subsystems_;
  // Last, so that it is destroyed first: no task still runs when the rest goes.
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace lib
