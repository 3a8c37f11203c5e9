// The body of the thread "discord-presence": follows the presence messages (0 off, 1 on,
// 2 in the launcher, 3 in a game) and shows "In the launcher" while wanted.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "commands/app_state.hpp"
#include "presence/ipc.hpp"

namespace presence {

enum class PresenceMessage : std::uint8_t { Off = 0, On = 1, InLauncher = 2, InGame = 3 };

struct WorkerOptions {
  IpcOptions ipc;  // an empty client id takes the built-in application id
  // The wait for a message after which a connection is tried again.
  std::chrono::milliseconds retry{60000};
};

// The worker loop; returns when every sender of the channel has gone (the channel is closed).
void run_discord_presence(std::shared_ptr<lib::PresenceChannel> receiver, bool enabled);
void run_discord_presence(std::shared_ptr<lib::PresenceChannel> receiver, bool enabled, WorkerOptions options);

// The built-in Discord application id.
const char* application_id();

}  // namespace presence
