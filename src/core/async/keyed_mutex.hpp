// A family of coroutine mutexes named by text: tasks that lock the same name take turns, first
// come first served; different names never wait for each other. A name's entry exists only while
// someone holds or waits for it.
//
//   auto guard = co_await files.lock(path.string());   // released when guard goes
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/async/semaphore.hpp"

namespace lib::async {

class KeyedMutex {
  struct Entry {
    Mutex mutex;
    std::size_t users = 0;
  };
  struct State {
    std::mutex m;
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries;
  };

  // One user of a name's entry; the entry is dropped with its last user.
  class Use {
   public:
    Use(std::shared_ptr<State> state, std::string key) : state_(std::move(state)), key_(std::move(key)) {
      std::lock_guard lock(state_->m);
      auto& e = state_->entries[key_];
      if (!e) e = std::make_shared<Entry>();
      ++e->users;
      entry_ = e;
    }
    Use(Use&&) noexcept = default;
    Use& operator=(Use&&) = delete;
    ~Use() {
      if (!state_) return;
      std::lock_guard lock(state_->m);
      auto it = state_->entries.find(key_);
      if (it != state_->entries.end() && --it->second->users == 0) state_->entries.erase(it);
    }
    Entry& entry() const { return *entry_; }

   private:
    std::shared_ptr<State> state_;
    std::string key_;
    std::shared_ptr<Entry> entry_;
  };

 public:
  class Guard {
   public:
    Guard(Mutex::Guard held, Use use) : use_(std::move(use)), held_(std::move(held)) {}
    Guard(Guard&&) noexcept = default;
    bool owns() const { return held_.owns(); }

   private:
    Use use_;
    Mutex::Guard held_;  // released first, then the name's entry may go
  };

  KeyedMutex() : state_(std::make_shared<State>()) {}

  Task<Guard> lock(std::string key) {
    Use use(state_, std::move(key));
    Mutex::Guard held = co_await use.entry().mutex.lock();
    co_return Guard(std::move(held), std::move(use));
  }

  // Names held or waited for right now.
  std::size_t size() const {
    std::lock_guard lock(state_->m);
    return state_->entries.size();
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace lib::async
