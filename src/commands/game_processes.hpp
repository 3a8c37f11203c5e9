// The process ids of the games this launcher started and has not reaped yet, by drop: the one
// sure way to tell its own game (started as `java @FILE`, nothing of the game on its command line)
// from another Java program working in the same folder. Kept in the AppState.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lib {

class GameProcesses {
 public:
  void add(std::uint64_t session, std::string drop_id, std::uint32_t pid) {
    std::lock_guard lock(m_);
    games_[session] = {std::move(drop_id), pid};
  }
  // Once the game is reaped: its pid may be another program's from then on.
  void remove(std::uint64_t session) {
    std::lock_guard lock(m_);
    games_.erase(session);
  }
  std::vector<std::uint32_t> of(const std::string& drop_id) const {
    std::lock_guard lock(m_);
    std::vector<std::uint32_t> out;
    for (const auto& [session, game] : games_)
      if (game.first == drop_id) out.push_back(game.second);
    return out;
  }

 private:
  mutable std::mutex m_;
  std::unordered_map<std::uint64_t, std::pair<std::string, std::uint32_t>> games_;
};

}  // namespace lib
