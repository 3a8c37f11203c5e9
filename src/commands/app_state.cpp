#include "commands/app_state.hpp"

#include <algorithm>

#include "http/network.hpp"

namespace lib {

// Members are initialized in declaration order, so `network` reads `client` before `http_client`
// moves it away. A null client leaves both null.
AppState::AppState(std::shared_ptr<PresenceChannel> presence, std::shared_ptr<http::Client> client)
    : presence_sender(presence),
      network(client ? client->network().shared_from_this() : nullptr),
      http_client(std::move(client)),
      running_games(presence),
      runtime_(std::make_unique<Runtime>()) {}

GameSession RunningGames::register_session(const std::string& drop_id) {
  GameSession s{next_session_.fetch_add(1), std::make_shared<StopSignal>()};
  std::lock_guard lock(m_);
  games_[drop_id].push_back(s);
  return s;
}

bool RunningGames::retire(const std::string& drop_id, std::uint64_t session) {
  std::lock_guard lock(m_);
  auto it = games_.find(drop_id);
  if (it != games_.end()) {
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const GameSession& g) { return g.session == session; }),
               list.end());
    // Dropping empty lists keeps the rule that an entry in games_ means a running game, on which
    // any_running and is_running rely.
    if (list.empty()) games_.erase(it);
  }
  // Also reached for a session that signal_stop already removed, so its later retire can still
  // report that no game is left.
  if (!games_.empty()) return false;
  if (presence_) presence_->send(2);
  return true;
}

bool RunningGames::signal_stop(const std::string& drop_id) {
  std::lock_guard lock(m_);
  auto it = games_.find(drop_id);
  if (it == games_.end()) return false;
  std::vector<GameSession> list = std::move(it->second);
  games_.erase(it);
  if (list.empty()) return false;
  // Fired with m_ held: a callback set through on_fire runs on this thread and must not call back
  // into this registry.
  for (auto& g : list) g.stop->fire();
  return true;
}

bool RunningGames::any_running() const {
  std::lock_guard lock(m_);
  return !games_.empty();
}

bool RunningGames::is_running(const std::string& drop_id) const {
  std::lock_guard lock(m_);
  return games_.count(drop_id) > 0;
}

std::unordered_map<std::string, std::size_t> RunningGames::session_counts() const {
  std::lock_guard lock(m_);
  std::unordered_map<std::string, std::size_t> out;
  for (const auto& [k, v] : games_) out.emplace(k, v.size());
  return out;
}

}  // namespace lib
